#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text forms of the settings file, the INI dialect that QSettings reads and writes, so either
// can read what the other wrote.
namespace IniText {

// A section or value name as it appears in the file ("%XX" and "%UXXXX" for other characters).
QByteArray escapeName(const QString& name);
QString unescapeName(QByteArrayView escaped);

// The bytes after "=" that hold the text exactly, whatever characters it has.
QByteArray encodeText(const QString& text);

struct DecodedValue
{
    enum class Kind
    {
        Text,      // an ordinary text
        List,      // an unquoted comma made it a list; `text` is the value as the file shows it
        OtherType, // a typed value such as @ByteArray(...) or @Rect(...)
    };
    Kind kind;
    QString text;
};
DecodedValue decodeValue(QByteArrayView raw);

} // namespace IniText
