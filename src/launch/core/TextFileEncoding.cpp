/*
 * Turns lines into single-byte text with CR LF after every line, mapping each code point directly,
 * through the table, or to "?".
 */
#include "launch/core/TextFileEncoding.h"

#include <array>

namespace {

// The characters Windows-1252 puts at 0x80 to 0x9F; 0 marks the five unused places.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeCharacter(char32_t c)
{
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // Entry i stands for byte 0x80 + i, so a match at index 3 gives 0x83; zero entries never
        // match.
        if (kHighControls[i] != 0 && kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray EncodeTextFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        for (const char32_t c : line.toUcs4())
            bytes += encodeCharacter(c);
        bytes += "\r\n";
    }
    return bytes;
}
