#pragma once

#include <QString>

#include <functional>

class QLineEdit;

// Why a text may not be typed into a field; empty when it may.
using TypingProblem = std::function<QString(const QString& text)>;

// Refuses every edit by the user that would leave the field holding a text with a problem: the
// field keeps its earlier text, nothing is stored, and a message box gives the reason. A text the
// program sets (a loaded value) is taken as it is. Checks set on the field before stay in force.
void refuseTyping(QLineEdit* field, const QString& setting, TypingProblem problem);
