/*
 * Converts keystroke text into a list of key strokes and back. "@", "^" and "~" hold Alt, Ctrl or
 * Shift for the next key. "{x}" types the single character x. "{NAME}" types a named key from the
 * table below. Any other character types itself. parse walks the text one code point at a time and
 * gathers modifiers until a key uses them. On any error it returns no keys and an error text.
 * literal braces each syntax character so that parse gives it back as a plain character, and
 * keyName looks up the table in reverse.
 */
#include "console/core/KeystrokeText.h"

#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace {

// This table serves both keyByName and keyName. Names match without regard to case, so "{enter}"
// and "{Enter}" both give Enter.
constexpr std::array<std::pair<NamedKey, const char*>, 24> kKeyNames{{
    {NamedKey::F1, "F1"},          {NamedKey::F2, "F2"},
    {NamedKey::F3, "F3"},          {NamedKey::F4, "F4"},
    {NamedKey::F5, "F5"},          {NamedKey::F6, "F6"},
    {NamedKey::F7, "F7"},          {NamedKey::F8, "F8"},
    {NamedKey::F9, "F9"},          {NamedKey::F10, "F10"},
    {NamedKey::F11, "F11"},        {NamedKey::F12, "F12"},
    {NamedKey::Insert, "INSERT"},  {NamedKey::Delete, "DELETE"},
    {NamedKey::Home, "HOME"},      {NamedKey::End, "END"},
    {NamedKey::PageUp, "PGUP"},    {NamedKey::PageDown, "PGDN"},
    {NamedKey::Tab, "TAB"},        {NamedKey::Enter, "ENTER"},
    {NamedKey::Backspace, "BKSP"}, {NamedKey::PrintScreen, "PRTSC"},
    {NamedKey::Shift, "SHIFT"},    {NamedKey::Escape, "ESCAPE"},
}};

std::optional<NamedKey> keyByName(QStringView name)
{
    for (const auto& [key, text] : kKeyNames) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return key;
    }
    return std::nullopt;
}

std::optional<KeyStroke::Modifier> modifierOf(char32_t c)
{
    switch (c) {
    case U'@':
        return KeyStroke::AltHeld;
    case U'^':
        return KeyStroke::CtrlHeld;
    case U'~':
        return KeyStroke::ShiftHeld;
    default:
        return std::nullopt;
    }
}

bool isSyntaxCharacter(char32_t c)
{
    return modifierOf(c).has_value() || c == U'{' || c == U'}';
}

// Control characters have no key of their own in the syntax; a line break would end the command early.
bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7f;
}

// The code point at `index` and how many UTF-16 units it takes.
std::pair<char32_t, int> codePointAt(const QString& text, int index)
{
    const QChar first = text.at(index);
    if (first.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(first, text.at(index + 1)), 2};
    return {first.unicode(), 1};
}

QString describe(char32_t c)
{
    // For example, a tab gives "U+0009" and DEL gives "U+007F".
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

KeystrokeParse KeystrokeText::parse(const QString& text)
{
    KeystrokeParse result;
    // Modifiers add up until a key uses them, so "^@x" types x with both Ctrl and Alt held.
    KeyStroke::Modifiers held;
    int i = 0;
    // Each error clears any keys collected so far, so a refused text never yields a partial list.
    auto fail = [&result](const QString& error) {
        result.keys.clear();
        result.error = error;
        return result;
    };
    while (i < text.size()) {
        const auto [c, width] = codePointAt(text, i);
        if (const auto modifier = modifierOf(c)) {
            held |= *modifier;
            i += width;
            continue;
        }
        if (c == U'{') {
            const int inner = i + 1;
            // "{x}" types x itself, whatever x is; this also covers "{{}" and "{}}".
            if (inner < text.size()) {
                const auto [enclosed, enclosedWidth] = codePointAt(text, inner);
                const int close = inner + enclosedWidth;
                // The single-character form needs exactly one code point followed by '}'. That
                // makes "{{}" type '{' and "{}}" type '}', and a bare "{}" falls through to the
                // name lookup with an empty name.
                if (close < text.size() && text.at(close) == QLatin1Char('}')) {
                    // Braces cannot bring in a control character either.
                    if (isControl(enclosed))
                        return fail(
                            QStringLiteral("The character %1 cannot be typed.").arg(describe(enclosed)));
                    result.keys << KeyStroke::character(enclosed, held);
                    held = KeyStroke::NoModifier;
                    i = close + 1;
                    continue;
                }
            }
            const int close = text.indexOf(QLatin1Char('}'), inner);
            // The span is counted from the '{' to the '}'. A name that runs longer is reported as
            // unclosed, quoting at most kMaxBraceSpan + 1 units from the brace.
            if (close < 0 || close - i > kMaxBraceSpan)
                return fail(QStringLiteral("The key name at \"%1\" is not closed.")
                                .arg(text.mid(i, kMaxBraceSpan + 1)));
            const QStringView name = QStringView(text).mid(inner, close - inner);
            const auto key = keyByName(name);
            if (!key)
                return fail(QStringLiteral("\"{%1}\" is not a key name.").arg(name));
            result.keys << KeyStroke::named(*key, held);
            held = KeyStroke::NoModifier;
            i = close + 1;
            continue;
        }
        if (isControl(c))
            return fail(QStringLiteral("The character %1 cannot be typed.").arg(describe(c)));
        result.keys << KeyStroke::character(c, held);
        held = KeyStroke::NoModifier;
        i += width;
    }
    // A modifier with no key after it is refused rather than dropped.
    if (held != KeyStroke::NoModifier)
        return fail(QStringLiteral("The text ends with \"@\", \"^\" or \"~\" and no key to hold it for."));
    return result;
}

QString KeystrokeText::literal(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() * 2);
    // This loop works on UTF-16 units. Every syntax character is ASCII, so surrogate halves pass
    // through unchanged. For example, "a{b" becomes "a{{}b", and control characters are left as
    // they are, so parse still refuses them.
    for (const QChar c : text) {
        if (isSyntaxCharacter(c.unicode())) {
            escaped += QLatin1Char('{');
            escaped += c;
            escaped += QLatin1Char('}');
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString KeystrokeText::keyName(NamedKey key)
{
    for (const auto& [named, text] : kKeyNames) {
        if (named == key)
            return QLatin1String(text);
    }
    // A key that has no entry in the table gets an empty name.
    return {};
}
