/*
 * Parses text into a signed 32-bit integer. A leading "0x" is first rewritten as "$" and blanks
 * are skipped; then "$" selects hex parsing, and anything else selects decimal parsing with an
 * optional sign. Each parser checks its bound after every digit, so its 64-bit accumulator never
 * overflows.
 */
#include "widgets/IntegerText.h"

namespace {

// Returns 0 to 15 for 0-9, a-f or A-F, and -1 for any other character.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// "$" and hex digits to the end. The digits may not exceed 32 bits, and those 32 bits are read as a
// two's-complement number, so "$FFFFFFFF" is -1 and "$80000000" the smallest integer.
std::optional<qint32> parseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + quint64(d);
        // The check after each digit stops at the ninth significant digit, long before the 64-bit
        // value could overflow; leading zeros add nothing, so "$000000001" still passes.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // Reinterprets the 32 bits: 0xFFFFFFFF as quint32 then qint32 gives -1.
    return qint32(quint32(value));
}

std::optional<qint32> parseDecimal(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // A negative number may reach 2147483648, one past the positive limit, so "-2147483648" parses
    // and the negation below yields the smallest int.
    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

} // namespace

std::optional<qint32> parseInteger(const QString& text)
{
    QString normalized = text;
    // Only a "0x" at the very start, before any blanks, is rewritten. A bare "0x" (size 2) is left
    // alone and then fails as decimal on the "x".
    if (normalized.size() > 2 && normalized.at(0) == u'0' &&
        (normalized.at(1) == u'x' || normalized.at(1) == u'X'))
        normalized.replace(0, 2, u'$');

    QStringView rest(normalized);
    while (!rest.isEmpty() && rest.front() == u' ')
        rest = rest.sliced(1);

    if (!rest.isEmpty() && rest.front() == u'$')
        return parseHex(rest.sliced(1));
    return parseDecimal(rest);
}
