/*
 * Converts raw terminal output into display lines. TerminalLineReader is a small state machine
 * that skips escape sequences and keeps a cursor over the current line, so carriage-return redraws
 * overwrite text instead of appending it. Its decoder, escape state, line and cursor persist
 * across feed() calls, so a sequence or UTF-8 character split between chunks is still read whole.
 * The free functions then strip colour codes and prompt remnants from a finished line.
 */
#include "platform/ConsoleOutputText.h"

namespace {

constexpr char16_t kEscape = 0x1b;
constexpr char16_t kBell = 0x07;
// A line that never ends is cut here, so a runaway writer cannot grow it without bound.
constexpr qsizetype kMaxLineLength = 4096;

} // namespace

QStringList TerminalLineReader::feed(const QByteArray& bytes)
{
    QStringList lines;
    const QString text = m_decoder.decode(bytes);
    for (const QChar c : text) {
        switch (m_state) {
        // After an escape only '[' or ']' opens a longer sequence; any other character ends a
        // two-character escape and is dropped.
        case State::Escape:
            if (c == QLatin1Char('['))
                m_state = State::Csi;
            else if (c == QLatin1Char(']'))
                m_state = State::Osc;
            else
                m_state = State::Text;
            continue;
        case State::Csi:
            // Parameters and intermediates run up to a final byte in @..~.
            if (c.unicode() >= 0x40 && c.unicode() <= 0x7e)
                m_state = State::Text;
            continue;
        // This sequence ends at a bell, or at an escape followed by a backslash; an escape
        // followed by anything else goes back into it.
        case State::Osc:
            if (c == kBell)
                m_state = State::Text;
            else if (c == kEscape)
                m_state = State::OscEscape;
            continue;
        case State::OscEscape:
            m_state = c == QLatin1Char('\\') ? State::Text : State::Osc;
            continue;
        case State::Text:
            break;
        }
        // Other control characters are dropped, and a tab becomes one space rather than a jump to
        // a tab stop.
        if (c == kEscape) {
            m_state = State::Escape;
        } else if (c == QLatin1Char('\n')) {
            lines << m_line;
            m_line.clear();
            m_cursor = 0;
        } else if (c == QLatin1Char('\r')) {
            // Only the cursor moves: "abc\rX" leaves "Xbc".
            m_cursor = 0;
        } else if (c == QLatin1Char('\b')) {
            if (m_cursor > 0)
                --m_cursor;
        } else if (c == QLatin1Char('\t')) {
            put(QLatin1Char(' '));
        } else if (c.unicode() >= 0x20 && c.unicode() != 0x7f) {
            put(c);
        }
        // For example, 5000 printable characters with no newline give one 4096-character line, and
        // the rest starts a new one.
        if (m_line.size() >= kMaxLineLength) {
            lines << m_line;
            m_line.clear();
            m_cursor = 0;
        }
    }
    return lines;
}

// Overwrites at the cursor after a carriage return or backspace, and appends at the end.
void TerminalLineReader::put(QChar c)
{
    if (m_cursor < m_line.size())
        m_line[m_cursor] = c;
    else
        m_line.append(c);
    ++m_cursor;
}

QString StripColourCodes(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    // Only ASCII digits count: "^3Hi" gives "Hi", while "^x" and a final "^" are kept.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('^') && i + 1 < text.size() && text.at(i + 1).isDigit() &&
            text.at(i + 1).unicode() < 0x80) {
            ++i;
            continue;
        }
        plain.append(text.at(i));
    }
    return plain;
}

QString ShownConsoleLine(const QString& line)
{
    QString shown = StripColourCodes(line);
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    // The console writes its prompt "]" at the start of the next line before erasing it for output.
    if (shown == QLatin1String("]"))
        shown.clear();
    return shown;
}
