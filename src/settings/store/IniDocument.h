#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The bytes of a settings file, with its sections and values found and changed in place: an edit
// touches only the line it concerns, so comments, order and values written by hand stay as they
// are. Section and value names match without regard to case; an existing spelling is kept.
class IniDocument
{
public:
    explicit IniDocument(QByteArray data = {});

    const QByteArray& data() const { return m_data; }

    bool hasSection(const QString& section) const;
    // The bytes after "=" of the value, or nothing when the section or the value is absent.
    std::optional<QByteArray> rawValue(const QString& section, const QString& name) const;
    // Stores already-encoded bytes as the value, adding the value or the section when absent.
    void setRawValue(const QString& section, const QString& name, const QByteArray& encoded);
    // Removes every section of that name; false when there was none.
    bool removeSection(const QString& section);

private:
    struct Entry
    {
        qsizetype start = 0;  // first byte of the line
        qsizetype keyEnd = 0; // the "=" sign
        qsizetype end = 0;    // after the line's last byte, before its line break
        QString name;
    };
    struct Section
    {
        QString name; // empty for the values before the first header and in [General]
        bool isRoot = true;
        qsizetype headerStart = 0;
        qsizetype contentEnd = 0; // after the last non-blank line of the section
        qsizetype end = 0;        // where the next section's header begins
        QList<Entry> entries;
    };

    void parse();
    QList<const Section*> matchingSections(const QString& section) const;
    const Entry* lastEntry(const QString& section, const QString& name) const;
    void replace(qsizetype from, qsizetype to, const QByteArray& bytes);

    QByteArray m_data;
    qsizetype m_bodyStart = 0; // after a UTF-8 byte order mark
    QList<Section> m_sections;
};
