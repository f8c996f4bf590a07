#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringList>

// Turns what a server writes to its terminal into lines of plain text: carriage returns and
// backspaces act on the line as a terminal would (the console redraws its input prompt that way),
// escape sequences are dropped, and bytes are read as UTF-8 across chunk boundaries.
class TerminalLineReader
{
public:
    // The lines completed by these bytes, without their line ends.
    QStringList feed(const QByteArray& bytes);
    // The line still being written.
    const QString& pendingLine() const { return m_line; }

private:
    enum class State
    {
        Text,
        Escape,
        Csi,
        Osc,
        OscEscape,
    };

    void put(QChar c);

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    State m_state = State::Text;
    QString m_line;
    qsizetype m_cursor = 0;
};

// The game's colour codes (^ followed by a digit) taken out; every other character kept.
QString StripColourCodes(const QString& text);

// A console line as it is shown: colour codes out, trailing blanks off. Lines that only hold the
// console's empty input prompt give an empty text.
QString ShownConsoleLine(const QString& line);
