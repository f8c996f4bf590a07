/*
 * Converts names and values between the settings file's INI text, in the QSettings conventions,
 * and the program's strings. Names escape '/' as a backslash and other characters outside letters,
 * digits, '_', '-' and '.' as %XX or %UXXXX. encodeText escapes control characters, quotes and
 * backslashes, and quotes any text that could otherwise read differently. decodeValue unescapes
 * the value, then sorts it into text, list or another typed form.
 */
#include "settings/store/IniText.h"

#include <QStringList>

namespace {

bool isHexDigit(uint c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

bool isPlainNameChar(uint c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

QByteArray hexUpper(uint value, int digits)
{
    // Upper-case hex, zero-padded on the left to at least the given digits: 0xE9 with 2 gives
    // "E9", and 0x3B1 with 4 gives "03B1".
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

void chopTrailingBlanks(QString& text, qsizetype limit)
{
    // Blanks and tabs are removed from the end but never below limit, so characters that came from
    // escapes or quotes keep their trailing blanks.
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

// Reads an escaped value the way QSettings does. Returns true when an unquoted comma made it a list.
bool unescapeValue(QByteArrayView raw, QString& text)
{
    static constexpr char simpleEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool currentQuoted = false;
    qsizetype i = 0;
    const qsizetype size = raw.size();
    auto skipSpaces = [&] {
        while (i < size && (raw.at(i) == ' ' || raw.at(i) == '\t'))
            ++i;
    };

    skipSpaces();
    // The final trim stops at chopLimit, which each escape or closing quote moves to the text's
    // current end. An escaped tab at the end therefore survives, while plain trailing blanks go.
    qsizetype chopLimit = 0;
    while (i < size) {
        const char c = raw.at(i);
        if (c == '\\') {
            ++i;
            if (i >= size)
                break;
            const char e = raw.at(i++);
            bool simple = false;
            for (const auto& pair : simpleEscapes) {
                if (e == pair[0]) {
                    text += QLatin1Char(pair[1]);
                    chopLimit = text.size();
                    simple = true;
                    break;
                }
            }
            if (simple)
                continue;
            // \x reads any number of hex digits, and an octal escape any number of octal digits
            // after its first. The value is cut to 16 bits: \x41 and \101 both give 'A'.
            if (e == 'x' || octValue(e) >= 0) {
                const bool hex = e == 'x';
                uint value = hex ? 0 : uint(octValue(e));
                int digits = hex ? 0 : 1;
                while (i < size) {
                    const int d = hex ? hexValue(raw.at(i)) : octValue(raw.at(i));
                    if (d < 0)
                        break;
                    value = (value << (hex ? 4 : 3)) + uint(d);
                    ++digits;
                    ++i;
                }
                if (digits > 0)
                    text += QChar(char16_t(value));
                chopLimit = text.size();
                continue;
            }
            // A backslash before a line break joins the lines: the break, and a following break of
            // the other kind, add nothing. Any other unknown escaped character is dropped along
            // with its backslash.
            if (e == '\n' || e == '\r') {
                if (i < size && (raw.at(i) == '\n' || raw.at(i) == '\r') && raw.at(i) != e)
                    ++i;
            }
            chopLimit = text.size();
            continue;
        }
        // Quotes are removed and toggle quoting. Blanks after a closing quote are skipped, and any
        // quote in the current item turns off the final trailing-blank trim.
        if (c == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                chopLimit = text.size();
            }
            continue;
        }
        // An unquoted comma marks a list and restarts the text, so text ends up holding only the
        // last item.
        if (c == ',' && !inQuotes) {
            isList = true;
            text.clear();
            currentQuoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
            continue;
        }
        // Plain bytes are taken in runs up to the next backslash, quote or comma and decoded as
        // UTF-8 together, so a multi-byte character is not split.
        qsizetype j = i + 1;
        while (j < size && raw.at(j) != '\\' && raw.at(j) != '"' && raw.at(j) != ',')
            ++j;
        text += QString::fromUtf8(raw.sliced(i, j - i));
        i = j;
    }
    if (!currentQuoted)
        chopTrailingBlanks(text, chopLimit);
    return isList;
}

} // namespace

namespace IniText {

QByteArray escapeName(const QString& name)
{
    QByteArray result;
    for (QChar qc : name) {
        const uint c = qc.unicode();
        if (c == '/')
            result += '\\';
        else if (isPlainNameChar(c))
            result += char(c);
        else if (c <= 0xFF)
            result += '%' + hexUpper(c, 2);
        else
            result += "%U" + hexUpper(c, 4);
    }
    return result;
}

QString unescapeName(QByteArrayView escaped)
{
    // The bytes are decoded as UTF-8 first, so a name written with raw non-ASCII characters still
    // reads as text.
    const QString decoded = QString::fromUtf8(escaped);
    QString result;
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar c = decoded.at(i);
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == decoded.size() - 1) {
            result += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        // %U takes four hex digits and a plain % takes two.
        if (decoded.at(first) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        // If too few characters are left or a digit is not hex, the '%' is kept literally and
        // reading goes on from the next character, so "%zz" stays "%zz".
        const ushort code = first + digits <= decoded.size()
                                ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

QByteArray encodeText(const QString& original)
{
    // A leading "@" marks a typed value, so a text starting with one gets a second; a NUL can
    // only be kept inside @String().
    QString text = original;
    if (text.contains(QChar(u'\0')))
        text = QStringLiteral("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');

    QByteArray result;
    bool needsQuotes = false;
    // After \0 or a \x escape, a following hex digit is written as its own \x escape so that it
    // cannot join the escape before it. The same holds for the digits after it, so NUL then "ab"
    // becomes \0\x61\x62.
    bool escapeNextIfHexDigit = false;
    QString plainRun;
    auto flushPlain = [&] {
        result += plainRun.toUtf8();
        plainRun.clear();
    };
    for (QChar qc : text) {
        const uint c = qc.unicode();
        // A value holding ';', ',' or '=' is quoted, so that on reading a comma in it does not
        // make a list.
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeNextIfHexDigit && isHexDigit(c)) {
            flushPlain();
            result += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHexDigit = false;
        const char* escape = nullptr;
        switch (c) {
        case '\a':
            escape = "\\a";
            break;
        case '\b':
            escape = "\\b";
            break;
        case '\f':
            escape = "\\f";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '\v':
            escape = "\\v";
            break;
        case '"':
            escape = "\\\"";
            break;
        case '\\':
            escape = "\\\\";
            break;
        default:
            break;
        }
        if (escape) {
            flushPlain();
            result += escape;
        } else if (c == 0) {
            flushPlain();
            result += "\\0";
            escapeNextIfHexDigit = true;
        } else if (c <= 0x1F) {
            flushPlain();
            result += "\\x" + QByteArray::number(c, 16);
            escapeNextIfHexDigit = true;
        } else {
            plainRun += qc;
        }
    }
    flushPlain();
    // A leading or trailing space is kept by quoting, because the reader drops unquoted edge
    // blanks: " a" is written as "\" a\"".
    if (needsQuotes || (!result.isEmpty() && (result.front() == ' ' || result.back() == ' ')))
        result = '"' + result + '"';
    return result;
}

DecodedValue decodeValue(QByteArrayView raw)
{
    QString text;
    // A list is shown as its raw bytes with edge blanks and tabs removed, since text holds only
    // the last item.
    if (unescapeValue(raw, text)) {
        QString shown = QString::fromUtf8(raw);
        while (!shown.isEmpty() && (shown.front() == u' ' || shown.front() == u'\t'))
            shown.remove(0, 1);
        chopTrailingBlanks(shown, 0);
        return {DecodedValue::Kind::List, shown};
    }
    // Typed forms count only with a closing ')'. @String(...) gives its content, and the other
    // listed forms give OtherType with no text. A leading "@@" loses one '@', and any other text
    // starting with '@' is kept as it is.
    if (text.startsWith(u'@')) {
        if (text.endsWith(u')')) {
            static const QStringList typedForms = {QStringLiteral("@ByteArray("), QStringLiteral("@Variant("),
                                                   QStringLiteral("@DateTime("),  QStringLiteral("@Rect("),
                                                   QStringLiteral("@Size("),      QStringLiteral("@Point("),
                                                   QStringLiteral("@Invalid(")};
            if (text.startsWith(QLatin1String("@String(")))
                return {DecodedValue::Kind::Text, text.sliced(8).chopped(1)};
            for (const QString& form : typedForms) {
                if (text.startsWith(form))
                    return {DecodedValue::Kind::OtherType, QString()};
            }
        }
        if (text.startsWith(QLatin1String("@@")))
            return {DecodedValue::Kind::Text, text.sliced(1)};
    }
    return {DecodedValue::Kind::Text, text};
}

} // namespace IniText
