#include "lpb/core/RtfDocument.h"

namespace {
// Every character is kept: control characters and Latin-1 letters as code-page escapes, anything
// beyond as a Unicode escape with a "?" for readers that lack them.
void appendEscaped(QByteArray& out, const QString& text)
{
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == '\\' || code == '{' || code == '}') {
            out += '\\';
            out += char(code);
        } else if (code == '\t') {
            out += "\\tab ";
        } else if (code < 0x20 || code == 0x7F || (code >= 0xA0 && code <= 0xFF)) {
            out += "\\'" + QByteArray::number(code, 16).rightJustified(2, '0');
        } else if (code < 0x80) {
            out += char(code);
        } else {
            out += "\\u" + QByteArray::number(qint16(code)) + '?';
        }
    }
}
} // namespace

QByteArray RtfDocument(const QStringList& lines, const QString& fontName, int pointSize)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\froman\\fcharset0 ";
    appendEscaped(out, fontName);
    out += ";}}\r\n\\viewkind4\\pard\\f0\\fs" + QByteArray::number(pointSize * 2) + ' ';
    for (const QString& line : lines) {
        appendEscaped(out, line);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}
