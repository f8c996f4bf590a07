#pragma once

#include "settings/store/SettingsTable.h"

class QCheckBox;
class QLineEdit;
class SettingReads;
class SpinField;

// A page loading one stored value into one of its controls, the way an edit would. A value the
// file lacks leaves the control as it is.
namespace StoredControls {
void loadText(SettingReads& reads, QLineEdit* field, Settings::Key key);
void loadSpin(SettingReads& reads, SpinField* field, Settings::Key key);
void loadCheck(SettingReads& reads, QCheckBox* box, Settings::Key key);
} // namespace StoredControls
