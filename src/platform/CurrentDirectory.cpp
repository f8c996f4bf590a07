/*
 * Enters a directory through chdir and, when that fails, reports the path together with the
 * system's reason for errno.
 */
#include "platform/CurrentDirectory.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

bool CurrentDirectory::change(const QString& path, QString* error)
{
    if (::chdir(QFile::encodeName(path).constData()) == 0)
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, qt_error_string(errno));
    return false;
}
