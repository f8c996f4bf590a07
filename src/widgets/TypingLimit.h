#pragma once

class QLineEdit;

// Limits how many characters the user can type into a field without cutting a longer text that
// the program puts there (QLineEdit::setMaxLength would cut it, losing a stored value).
void limitTyping(QLineEdit* field, int maxCharacters);
