// The keystroke text syntax: any text is read or refused without harm, a refused text gives no
// keys, and any text made literal types exactly its own characters.

#include "FuzzInput.h"
#include "console/core/KeystrokeText.h"

namespace {

// Pairs valid surrogates into one code point and keeps a lone surrogate as its own unit, matching
// how the parser walks the text.
QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points.append(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            points.append(c.unicode());
        }
    }
    return points;
}

// Uses the same test as the parser's refusal of control characters, so the two decide alike.
bool hasControl(const QList<char32_t>& points)
{
    for (char32_t c : points) {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

void check(const QString& text)
{
    const KeystrokeParse parsed = KeystrokeText::parse(text);
    FUZZ_CHECK(parsed.ok() || parsed.keys.isEmpty(), text);
    // Each key uses up at least one UTF-16 unit, so a parse can never yield more keys than the
    // text has units.
    FUZZ_CHECK(parsed.keys.size() <= text.size(), text);

    const QList<char32_t> points = codePoints(text);
    const KeystrokeParse literal = KeystrokeText::parse(KeystrokeText::literal(text));
    // The literal form does not escape control characters, and braces around one are refused too,
    // so its parse must fail.
    if (hasControl(points)) {
        FUZZ_CHECK(!literal.ok(), text);
        return;
    }
    FUZZ_CHECK(literal.ok(), text + QLatin1String(": ") + literal.error);
    FUZZ_CHECK(literal.keys.size() == points.size(), text);
    for (qsizetype i = 0; i < points.size(); ++i)
        FUZZ_CHECK(literal.keys[i] == KeyStroke::character(points[i]), text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check(QString::fromUtf8(FuzzInput::bytes(data, size)));
    check(FuzzInput::utf16(data, size));
    return 0;
}
