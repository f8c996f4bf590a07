/*
 * Writes loaded values into controls. Line edits, spin fields and check boxes use their ordinary
 * setters, so their change signals fire when the value differs; combo boxes and lists are changed
 * under a QSignalBlocker. A radio button is switched off by briefly lifting both group and auto
 * exclusivity.
 */
#include "widgets/LoadInto.h"

#include "widgets/SpinField.h"
#include "widgets/TypingLimit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

void LoadInto::text(QLineEdit* field, const QString& value)
{
    // Returning early on equal text also skips the typing-limit switch below.
    if (field->text() == value)
        return;
    // A typing limit must not cut a longer stored value: keep it for typing only.
    if (field->maxLength() < value.size()) {
        limitTyping(field, field->maxLength());
        field->setMaxLength(32767);
    }
    field->setText(value);
}

void LoadInto::spin(SpinField* field, int value)
{
    field->setValue(value);
}

void LoadInto::check(QCheckBox* box, bool on)
{
    box->setChecked(on);
}

void LoadInto::radio(QRadioButton* button, bool on)
{
    if (on) {
        button->setChecked(true);
        return;
    }
    if (!button->isChecked())
        return;
    // Switching a button off leaves its group with none on, which exclusive groups refuse.
    QButtonGroup* group = button->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (group)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    // Both exclusivity settings go back to the states read above, even though the button is now
    // off.
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (group)
        group->setExclusive(groupExclusive);
}

void LoadInto::comboText(QComboBox* box, const QString& text)
{
    const QSignalBlocker quiet(box);
    box->setCurrentText(text);
}

void LoadInto::comboIndex(QComboBox* box, int index)
{
    const QSignalBlocker quiet(box);
    const QString typed = box->currentText();
    // Any index outside -1 to count-1 becomes -1, no item.
    box->setCurrentIndex(index >= -1 && index < box->count() ? index : -1);
    // No item picked leaves what was typed: an editable box would clear its text.
    if (box->currentIndex() == -1 && box->isEditable())
        box->setEditText(typed);
}

void LoadInto::appendChoices(QComboBox* box, const QStringList& choices)
{
    const QSignalBlocker quiet(box);
    const QString text = box->currentText();
    // Adding items can change the current item; restoring the earlier text keeps what the box
    // showed.
    box->addItems(choices);
    box->setCurrentText(text);
}

void LoadInto::listItems(QListWidget* list, const QStringList& items)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
}

void LoadInto::ticks(QListWidget* list, const QList<bool>& ticked)
{
    const QSignalBlocker quiet(list);
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(row < ticked.size() && ticked[row] ? Qt::Checked : Qt::Unchecked);
}
