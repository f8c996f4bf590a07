/*
 * Holds the file's raw bytes and an index of sections and entries that parse() rebuilds after
 * every change. readLine cuts the bytes into logical lines, and parse groups them into sections
 * with byte positions for each entry. Lookups take the last matching entry across all sections of
 * that name. Every edit splices m_data and parses again, so stored positions and pointers hold
 * only until the next edit.
 */
#include "settings/store/IniDocument.h"

#include "settings/store/IniText.h"

namespace {

struct LogicalLine
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1; // position of the first "=" outside quotes, or -1
};

bool isLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The next logical line from pos: leading blanks and empty lines skipped, a quoted or escaped line
// break continues the line, a ";" at its start makes it a comment. False at the end of the data.
bool readLine(const QByteArray& data, qsizetype& pos, LogicalLine& line)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    qsizetype start = pos;
    while (start < size && isLineSpace(data.at(start)))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char c = data.at(i++);
        if (c == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                // Stepping back leaves pos on the line break, which the next call's leading skip
                // passes over. A break inside quotes stays part of the line.
                --i;
                break;
            }
        } else if (c == '\\') {
            // A backslash takes the next byte with it, so an escaped '=', quote or line break
            // neither counts nor ends the line. An escaped \r\n or \n\r pair is taken whole.
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && i == start + 1) {
            while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
                ++i;
            break;
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

// A name that escapes to "general" in any case gets a leading '%', because parse reads a bare
// [General] as the root section. For example, a section named General is written as [%General].
QByteArray sectionHeader(const QString& section)
{
    QByteArray escaped = IniText::escapeName(section);
    if (escaped.compare("general", Qt::CaseInsensitive) == 0)
        escaped.prepend('%');
    return '[' + escaped + ']';
}

} // namespace

IniDocument::IniDocument(QByteArray data) : m_data(std::move(data))
{
    parse();
}

void IniDocument::parse()
{
    m_sections.clear();
    // The byte order mark stays in m_data but not in the body, so a file holding only the mark
    // counts as empty when setRawValue appends a section.
    m_bodyStart = m_data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    Section current;
    current.headerStart = m_bodyStart;
    current.contentEnd = m_bodyStart;
    qsizetype pos = m_bodyStart;
    LogicalLine line;
    while (readLine(m_data, pos, line)) {
        const QByteArrayView text = QByteArrayView(m_data).sliced(line.start, line.length);
        if (text.startsWith('[')) {
            current.end = line.start;
            m_sections.append(current);
            current = Section();
            current.headerStart = line.start;
            current.contentEnd = line.start + line.length;
            // A header without ']' takes the rest of its line as the name; text after ']' is
            // ignored, so "[Net] x" names Net.
            qsizetype close = text.indexOf(']');
            if (close < 0)
                close = text.size();
            const QByteArrayView header = text.first(close).sliced(1).trimmed();
            // [General] in any case is the root, which no lookup by name matches. [%General] names
            // a section literally called General, with its case kept.
            if (header.compare("general", Qt::CaseInsensitive) == 0) {
                current.isRoot = true;
            } else {
                current.isRoot = false;
                current.name = header.compare("%general", Qt::CaseInsensitive) == 0
                                   ? QString::fromLatin1(header.sliced(1))
                                   : IniText::unescapeName(header);
            }
            continue;
        }
        // Every non-header line, comments included, moves contentEnd, so an appended value goes
        // after the section's last comment.
        current.contentEnd = line.start + line.length;
        if (line.equals >= 0) {
            Entry entry;
            entry.start = line.start;
            entry.keyEnd = line.equals;
            entry.end = line.start + line.length;
            // The key is trimmed before unescaping, so "  Port = 80" gives the name Port, with
            // keyEnd on the '='.
            entry.name = IniText::unescapeName(
                QByteArrayView(m_data).sliced(line.start, line.equals - line.start).trimmed());
            current.entries.append(entry);
        }
    }
    current.end = m_data.size();
    m_sections.append(current);
}

QList<const IniDocument::Section*> IniDocument::matchingSections(const QString& section) const
{
    QList<const Section*> found;
    for (const Section& s : m_sections) {
        // Root sections are skipped, so values before the first header or under [General] are
        // never found by name, not even by an empty one.
        if (!s.isRoot && s.name.compare(section, Qt::CaseInsensitive) == 0)
            found.append(&s);
    }
    return found;
}

const IniDocument::Entry* IniDocument::lastEntry(const QString& section, const QString& name) const
{
    const Entry* found = nullptr;
    // Sections and entries are scanned in file order and the last match is kept, so a duplicate
    // key later in the file wins.
    for (const Section* s : matchingSections(section)) {
        for (const Entry& e : s->entries) {
            if (e.name.compare(name, Qt::CaseInsensitive) == 0)
                found = &e;
        }
    }
    return found;
}

bool IniDocument::hasSection(const QString& section) const
{
    return !matchingSections(section).isEmpty();
}

std::optional<QByteArray> IniDocument::rawValue(const QString& section, const QString& name) const
{
    const Entry* entry = lastEntry(section, name);
    if (!entry)
        return std::nullopt;
    return m_data.mid(entry->keyEnd + 1, entry->end - entry->keyEnd - 1);
}

void IniDocument::setRawValue(const QString& section, const QString& name, const QByteArray& encoded)
{
    if (const Entry* entry = lastEntry(section, name)) {
        replace(entry->keyEnd + 1, entry->end, encoded);
        return;
    }
    const QByteArray line = IniText::escapeName(name) + '=' + encoded;
    const QList<const Section*> sections = matchingSections(section);
    if (!sections.isEmpty()) {
        // A new value goes right after the last same-named section's last non-blank line, which
        // leaves blank lines before the next header where they are.
        const qsizetype at = sections.last()->contentEnd;
        replace(at, at, '\n' + line);
        return;
    }
    QByteArray block;
    // A new section is appended after one blank line, with a line break added first if the data
    // lacks one. For example, "a=1" becomes "a=1\n\n[S]\nk=v\n".
    if (m_data.size() > m_bodyStart) {
        if (!m_data.endsWith('\n'))
            block += '\n';
        block += '\n';
    }
    block += sectionHeader(section) + '\n' + line + '\n';
    replace(m_data.size(), m_data.size(), block);
}

bool IniDocument::removeSection(const QString& section)
{
    QList<const Section*> sections = matchingSections(section);
    if (sections.isEmpty())
        return false;
    // From the last to the first, so earlier positions stay valid.
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (const Section* s : sections)
        spans.prepend({s->headerStart, s->end});
    for (const auto& [from, to] : spans)
        m_data.remove(from, to - from);
    parse();
    return true;
}

void IniDocument::replace(qsizetype from, qsizetype to, const QByteArray& bytes)
{
    // The whole data is parsed again, so every Entry or Section pointer taken earlier is invalid
    // afterwards.
    m_data.replace(from, to - from, bytes);
    parse();
}
