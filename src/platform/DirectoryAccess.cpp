/*
 * Checks, without changing directory, whether a path could become the working folder: it must
 * exist, be a directory and be searchable, and each failure is given as strerror's text.
 */
#include "platform/DirectoryAccess.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

QString DirectoryAccess::enterError(const QString& path)
{
    // The system refuses to enter an empty path the same way.
    if (path.isEmpty())
        return systemText(ENOENT);
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return systemText(errno);
    // stat follows links, so a link to a directory passes this test.
    if (!S_ISDIR(info.st_mode))
        return systemText(ENOTDIR);
    // X_OK on a directory is the search right that entering it needs; any refusal comes back as
    // errno's text.
    if (::access(name.constData(), X_OK) != 0)
        return systemText(errno);
    return {};
}
