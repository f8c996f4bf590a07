#pragma once

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class SpinField;

// Putting a loaded value into a control the way a user edit would: fields, spin fields, check
// boxes and a radio button switched on run their change handlers when the value differs; combo
// boxes, lists and the bot ticks are set quietly.
namespace LoadInto {
void text(QLineEdit* field, const QString& value);
void spin(SpinField* field, int value);
void check(QCheckBox* box, bool on);
void radio(QRadioButton* button, bool on);
void comboText(QComboBox* box, const QString& text);
void comboIndex(QComboBox* box, int index);
void appendChoices(QComboBox* box, const QStringList& choices);
void listItems(QListWidget* list, const QStringList& items);
void ticks(QListWidget* list, const QList<bool>& ticked);
} // namespace LoadInto
