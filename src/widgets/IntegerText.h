#pragma once

#include <QString>
#include <optional>

// Reads a text as a signed 32-bit integer: leading blanks, then "$" or "0x" and hex digits, or an
// optional sign and decimal digits, up to the end of the text. Anything else is no integer.
std::optional<qint32> parseInteger(const QString& text);
