#include "settings/store/SettingsStore.h"

#include "platform/FileLock.h"
#include "platform/SecretBox.h"
#include "settings/store/IniDocument.h"
#include "settings/store/IniText.h"
#include "settings/store/StoreError.h"
#include "widgets/IntegerText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Writers hold the lock for one read-change-replace of the file, one disk flush; waiting
// longer than this means something is wrong, and the user gets an error instead of a frozen window.
constexpr int lockWaitMs = 5000;

// The last file parsed in this thread. The file is read in full for every operation, but finding
// its sections and values is what costs time in a file of megabytes, and the loader reads dozens of
// values in a row: the same bytes are not parsed again.
thread_local std::optional<IniDocument> lastParsed;

IniDocument parsed(QByteArray data)
{
    if (!lastParsed || lastParsed->data() != data)
        lastParsed.emplace(std::move(data));
    return *lastParsed;
}

// The file as it is now: empty when it does not exist yet, nothing when it cannot be read.
std::optional<IniDocument> readDocument(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return IniDocument();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parsed(std::move(data));
}

// One read-change-replace of the file by one writer at a time, across processes. The lock is
// held on the settings file itself (a lock file of its own would cost a disk flush); the file is
// replaced on every write, and the lock follows the name to the new file. The new file is flushed
// to disk before it replaces the old one, so a failure leaves the old file as it was.
class FileEdit
{
public:
    explicit FileEdit(const QString& path) : m_path(path), m_lock(path) {}
    FileEdit(const FileEdit&) = delete;
    FileEdit& operator=(const FileEdit&) = delete;

    // False when the lock cannot be had or the file cannot be read or written.
    bool begin()
    {
        const QFileInfo info(m_path);
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        if (info.exists() && !info.isWritable())
            return false;
        if (!m_lock.acquire(lockWaitMs))
            return false;
        m_document = readDocument(m_path);
        return m_document.has_value();
    }

    IniDocument& document() { return *m_document; }

    bool commit()
    {
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_document->data()) != m_document->data().size() ||
            !file.commit())
            return false;
        lastParsed = m_document;
        return true;
    }

private:
    QString m_path;
    FileLock m_lock;
    std::optional<IniDocument> m_document;
};

} // namespace

SettingsStore::SettingsStore() : SettingsStore(defaultFilePath(), defaultKeyFilePath()) {}

SettingsStore::SettingsStore(QString filePath, QString keyFile)
    : m_filePath(std::move(filePath)), m_keyFile(std::move(keyFile))
{}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Trv.ini");
}

QString SettingsStore::defaultKeyFilePath()
{
    return SecretBox::defaultKeyFilePath();
}

bool SettingsStore::isProtected(const QString& section, const QString& name)
{
    for (const Settings::Entry& entry : Settings::table()) {
        if (entry.isProtected && name.compare(QLatin1StringView(entry.name), Qt::CaseInsensitive) == 0 &&
            section.compare(Settings::sectionName(entry.section), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString SettingsStore::ReadValue(const QString& section, const QString& name,
                                 const QString& defaultValue) const
{
    const std::optional<IniDocument> document = readDocument(m_filePath);
    if (!document)
        throw StoreError::cannotRead(name);
    const std::optional<QByteArray> raw = document->rawValue(section, name);
    if (!raw)
        return defaultValue;
    const IniText::DecodedValue value = IniText::decodeValue(*raw);
    if (value.kind == IniText::DecodedValue::Kind::OtherType)
        throw StoreError::wrongType(name);
    // A password found as plain text (the installer writes an empty one) is read as it is.
    if (isProtected(section, name) && SecretBox::isSealed(value.text)) {
        QString problem;
        const std::optional<QString> clear = SecretBox(m_keyFile).open(value.text, &problem);
        if (!clear)
            throw StoreError::cannotReadValue(name).because(problem);
        return *clear;
    }
    return value.text;
}

bool SettingsStore::HasValue(const QString& section, const QString& name) const
{
    const std::optional<IniDocument> document = readDocument(m_filePath);
    if (!document)
        throw StoreError::cannotRead(name);
    return document->rawValue(section, name).has_value();
}

bool SettingsStore::holds(const QString& section, const QString& name, const QString& value) const
{
    const std::optional<IniDocument> document = readDocument(m_filePath);
    if (!document)
        return false;
    const std::optional<QByteArray> raw = document->rawValue(section, name);
    if (!raw)
        return false;
    const IniText::DecodedValue stored = IniText::decodeValue(*raw);
    if (stored.kind == IniText::DecodedValue::Kind::OtherType)
        return false;
    if (isProtected(section, name) && SecretBox::isSealed(stored.text))
        return SecretBox(m_keyFile).open(stored.text) == value;
    return !isProtected(section, name) && stored.text == value;
}

void SettingsStore::WriteValue(const QString& section, const QString& name, const QString& value)
{
    // Controls write back what they were just loaded with; rewriting an unchanged value would cost
    // a disk flush each and give a password a new sealed form for nothing.
    if (holds(section, name, value))
        return;
    QString stored = value;
    if (isProtected(section, name)) {
        QString problem;
        const std::optional<QString> sealed = SecretBox(m_keyFile).seal(value, &problem);
        if (!sealed)
            throw StoreError::cannotWrite(name).because(problem);
        stored = *sealed;
    }

    FileEdit edit(m_filePath);
    if (!edit.begin()) {
        const std::optional<IniDocument> current = readDocument(m_filePath);
        throw current && current->hasSection(section) ? StoreError::cannotWrite(name)
                                                      : StoreError::cannotCreateSection(section);
    }
    const bool sectionExisted = edit.document().hasSection(section);
    edit.document().setRawValue(section, name, IniText::encodeText(stored));
    if (!edit.commit())
        throw sectionExisted ? StoreError::cannotWrite(name) : StoreError::cannotCreateSection(section);
}

qint32 SettingsStore::ReadInt(const QString& section, const QString& name, qint32 defaultValue) const
{
    // An absent value and a text that is no integer both give the default.
    return parseInteger(ReadValue(section, name, QString())).value_or(defaultValue);
}

void SettingsStore::WriteInt(const QString& section, const QString& name, qint32 value)
{
    WriteValue(section, name, QString::number(value));
}

bool SettingsStore::ReadFlag(const QString& section, const QString& name, bool defaultValue) const
{
    return ReadInt(section, name, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteFlag(const QString& section, const QString& name, bool value)
{
    WriteValue(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::DeleteSection(const QString& section)
{
    const std::optional<IniDocument> current = readDocument(m_filePath);
    if (current && !current->hasSection(section))
        return;
    FileEdit edit(m_filePath);
    if (!edit.begin())
        throw StoreError::cannotWrite(section);
    if (!edit.document().removeSection(section))
        return;
    if (!edit.commit())
        throw StoreError::cannotWrite(section);
}

QString SettingsStore::ReadValue(Settings::Key key, const QString& defaultValue) const
{
    return ReadValue(Settings::sectionName(key), Settings::name(key), defaultValue);
}

QString SettingsStore::ReadValue(Settings::Key key) const
{
    Q_ASSERT(Settings::entry(key).defaultValue);
    return ReadValue(key, Settings::defaultText(key));
}

bool SettingsStore::HasValue(Settings::Key key) const
{
    return HasValue(Settings::sectionName(key), Settings::name(key));
}

void SettingsStore::WriteValue(Settings::Key key, const QString& value)
{
    WriteValue(Settings::sectionName(key), Settings::name(key), value);
}

qint32 SettingsStore::ReadInt(Settings::Key key, qint32 defaultValue) const
{
    Q_ASSERT(Settings::entry(key).kind == Settings::Kind::Integer);
    return ReadInt(Settings::sectionName(key), Settings::name(key), defaultValue);
}

qint32 SettingsStore::ReadInt(Settings::Key key) const
{
    Q_ASSERT(Settings::entry(key).defaultValue);
    return ReadInt(key, Settings::defaultText(key).toInt());
}

void SettingsStore::WriteInt(Settings::Key key, qint32 value)
{
    Q_ASSERT(Settings::entry(key).kind == Settings::Kind::Integer);
    WriteInt(Settings::sectionName(key), Settings::name(key), value);
}

bool SettingsStore::ReadFlag(Settings::Key key, bool defaultValue) const
{
    Q_ASSERT(Settings::entry(key).kind == Settings::Kind::Flag);
    return ReadFlag(Settings::sectionName(key), Settings::name(key), defaultValue);
}

bool SettingsStore::ReadFlag(Settings::Key key) const
{
    Q_ASSERT(Settings::entry(key).defaultValue);
    return ReadFlag(key, Settings::defaultText(key) != QLatin1String("0"));
}

void SettingsStore::WriteFlag(Settings::Key key, bool value)
{
    Q_ASSERT(Settings::entry(key).kind == Settings::Kind::Flag);
    WriteFlag(Settings::sectionName(key), Settings::name(key), value);
}

void SettingsStore::DeleteSection(Settings::Section section)
{
    DeleteSection(Settings::sectionName(section));
}
