/*
 * Loads one stored value per call into a text field, spin field or check box, with each read going
 * through SettingReads::value.
 */
#include "settings/pages/StoredControls.h"

#include "settings/store/SettingReads.h"
#include "widgets/LoadInto.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QLineEdit>

void StoredControls::loadText(SettingReads& reads, QLineEdit* field, Settings::Key key)
{
    // The field's current text is the default, so a value the file lacks reloads what the control
    // already shows.
    reads.value(
        [&](const SettingsStore& store) { LoadInto::text(field, store.ReadValue(key, field->text())); });
}

void StoredControls::loadSpin(SettingReads& reads, SpinField* field, Settings::Key key)
{
    reads.value(
        [&](const SettingsStore& store) { LoadInto::spin(field, store.ReadInt(key, field->value())); });
}

void StoredControls::loadCheck(SettingReads& reads, QCheckBox* box, Settings::Key key)
{
    reads.value(
        [&](const SettingsStore& store) { LoadInto::check(box, store.ReadFlag(key, box->isChecked())); });
}
