/*
 * Writes the new contents under a hidden temporary name in the target's own folder, forces them to
 * disk and renames that file over the target. A failure at any step therefore leaves the target's
 * old entry as it was, and the temporary file is removed when it goes out of scope.
 */
#include "platform/PrivateFile.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool PrivateFile::replace(const QString& path, const QByteArray& bytes, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo target(path);
    // A symbolic link to a folder is let through, because the rename replaces the link itself and
    // not the folder it points to.
    if (target.isDir() && !target.isSymLink())
        return fail(QStringLiteral("It is a folder."));

    // QTemporaryFile creates its file exclusively (never through a link) with mode 0600.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!file.open())
        return fail(file.errorString());
    // The contents are forced to disk before the rename, so the name never points at data that is
    // still only in memory.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return fail(file.errorString());
    // rename(2) replaces the directory entry itself: a link there is not followed.
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (::rename(from.constData(), to.constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // After the rename the temporary name no longer exists, so auto-removal is turned off.
    file.setAutoRemove(false);
    return true;
}
