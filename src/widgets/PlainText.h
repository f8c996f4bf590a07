#pragma once

#include <QString>

class QWidget;

// Qt guesses rich text from a text that looks like markup. Text that comes from outside (file and
// folder names, settings values, anything a peer sent) must show as the characters it holds.
namespace PlainText {

// Every label under root that would guess its format shows plain text from now on. A label built
// as rich text on purpose says so itself (Qt::RichText) and is left alone.
void fixLabels(QWidget* root);

// A tool tip always guesses; this one shows text as it is, blanks and line breaks included.
QString toolTip(const QString& text);

} // namespace PlainText
