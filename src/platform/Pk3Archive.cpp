#include "platform/Pk3Archive.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace Pk3Archive {

namespace {

struct Discard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct Close
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, Discard>;

QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

Archive openArchive(const QString& archivePath, QString* error)
{
    int code = 0;
    // Read-only, and without the consistency check that would read every local header.
    Archive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code));
    if (!archive)
        setError(error, openError(code));
    return archive;
}

} // namespace

bool entryNames(const QString& archivePath, QStringList* names, QString* error)
{
    const Archive archive = openArchive(archivePath, error);
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    names->clear();
    names->reserve(count);
    for (zip_int64_t index = 0; index < count; ++index) {
        // Names are UTF-8 or, in old archives, code page 437; libzip hands both over as UTF-8.
        if (const char* name =
                zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS))
            names->append(QString::fromUtf8(name));
    }
    return true;
}

QByteArray readEntry(const QString& archivePath, const QString& entryName, QString* error)
{
    const Archive archive = openArchive(archivePath, error);
    if (!archive)
        return {};
    const QByteArray name = entryName.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), name.constData(), ZIP_FL_ENC_GUESS, &stat) != 0) {
        setError(error, QString::fromLocal8Bit(zip_strerror(archive.get())));
        return {};
    }
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > static_cast<zip_uint64_t>(kMaxEntryBytes)) {
        setError(error, QStringLiteral("The entry is too large"));
        return {};
    }
    const std::unique_ptr<zip_file_t, Close> file(zip_fopen_index(archive.get(), stat.index, 0));
    if (!file) {
        setError(error, QString::fromLocal8Bit(zip_strerror(archive.get())));
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file.get(), bytes.data(), stat.size);
    // A short read is a damaged entry; so is a check sum that does not match, which shows when
    // the reading runs into the entry's end.
    char beyond = 0;
    if (read != static_cast<zip_int64_t>(stat.size) || zip_fread(file.get(), &beyond, 1) != 0) {
        setError(error, QString::fromLocal8Bit(zip_file_strerror(file.get())));
        return {};
    }
    return bytes;
}

} // namespace Pk3Archive
