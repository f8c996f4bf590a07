// The stored-integer rule, against a plain reading of the rule written here on its own, and every
// 32-bit value written in decimal and hex reading back as itself.

#include "FuzzInput.h"
#include "widgets/IntegerText.h"

#include <cstring>
#include <optional>

namespace {

// Reads the stored-integer rule directly from the text, so that parseInteger can be checked
// against it: a "0x" or "0X" prefix at the very start becomes "$", leading spaces are skipped, and
// then either a hex or a signed decimal form must fill the rest of the text.
std::optional<qint32> reference(const QString& stored)
{
    QString text = stored;
    // The size test needs a digit after the prefix. A bare "0x" stays as it is and is refused
    // later, because 'x' is not a decimal digit; a "0x" after spaces is not rewritten at all.
    if (text.size() > 2 && text[0] == QLatin1Char('0') &&
        (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        const QString digits = text.mid(i + 1);
        if (digits.isEmpty())
            return std::nullopt;
        for (QChar c : digits) {
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                  (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                  (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
                return std::nullopt;
        }
        // Leading zeros do not count toward the eight-digit limit, so "$000000001" is still 1.
        QString significant = digits;
        while (significant.size() > 1 && significant[0] == QLatin1Char('0'))
            significant.remove(0, 1);
        if (significant.size() > 8)
            return std::nullopt;
        // Eight hex digits fill 32 bits, and the unsigned value wraps into qint32: "$ffffffff"
        // reads 4294967295 and gives -1.
        return qint32(significant.toUInt(nullptr, 16));
    }
    QString rest = text.mid(i);
    bool negative = false;
    if (!rest.isEmpty() && (rest[0] == QLatin1Char('+') || rest[0] == QLatin1Char('-'))) {
        negative = rest[0] == QLatin1Char('-');
        rest.remove(0, 1);
    }
    if (rest.isEmpty())
        return std::nullopt;
    for (QChar c : rest) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    while (rest.size() > 1 && rest[0] == QLatin1Char('0'))
        rest.remove(0, 1);
    // Capping at ten digits keeps toLongLong far from qint64 overflow; the range test below then
    // refuses, for example, "2147483648", while "-2147483648" is accepted.
    if (rest.size() > 10)
        return std::nullopt;
    const qint64 magnitude = rest.toLongLong();
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return qint32(value);
}

QString shown(const std::optional<qint32>& value)
{
    return value ? QString::number(*value) : QStringLiteral("no integer");
}

void compare(const QString& text)
{
    const std::optional<qint32> got = parseInteger(text);
    const std::optional<qint32> expected = reference(text);
    FUZZ_CHECK(got == expected, QLatin1Char('"') + text + QLatin1String("\": ") + shown(got) +
                                    QLatin1String(", expected ") + shown(expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In Latin-1 each byte is one character. The UTF-16 reading below pairs the bytes into units
    // and drops an odd last byte.
    compare(QString::fromLatin1(FuzzInput::bytes(data, size)));
    compare(FuzzInput::utf16(data, size));

    if (size >= 4) {
        qint32 value;
        // The first four bytes, in host byte order, give an arbitrary 32-bit value. For -1, hex is
        // "ffffffff", and "$ffffffff", "0xFFFFFFFF" and "  $ffffffff" must all read back as -1.
        std::memcpy(&value, data, sizeof value);
        const QString decimal = QString::number(value);
        FUZZ_CHECK(parseInteger(decimal) == value, decimal);
        const QString hex = QString::number(quint32(value), 16);
        for (const QString& form :
             {QLatin1Char('$') + hex, QLatin1String("0x") + hex.toUpper(), QLatin1String("  $") + hex})
            FUZZ_CHECK(parseInteger(form) == value, form);
    }
    return 0;
}
