/*
 * Copies a file in 64 KiB chunks into a QSaveFile, which publishes the destination only on commit,
 * and separately grants execute rights wherever read rights exist. Each failure message names the
 * path that failed and carries Qt's error text.
 */
#include "platform/FileCopy.h"

#include <QFile>
#include <QSaveFile>

bool FileCopy::copyReplacing(const QString& source, const QString& destination, QString* error)
{
    // Every failure goes through fail, which fills *error only when the caller gave a place for it
    // and always returns false.
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(source, input.errorString()));
    // Returning before commit leaves the unfinished QSaveFile to be discarded, so an existing
    // destination is not touched.
    QSaveFile output(destination);
    if (!output.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(destination, output.errorString()));
    constexpr qint64 chunk = 1 << 16;
    while (!input.atEnd()) {
        const QByteArray data = input.read(chunk);
        // An empty read counts as an error only when the device reports one; otherwise the loop
        // ends through atEnd.
        if (data.isEmpty() && input.error() != QFileDevice::NoError)
            return fail(QStringLiteral("%1: %2").arg(source, input.errorString()));
        if (output.write(data) != data.size())
            return fail(QStringLiteral("%1: %2").arg(destination, output.errorString()));
    }
    // commit is the one step that puts the new copy in place; a failed write or read above never
    // reaches it.
    if (!output.commit())
        return fail(QStringLiteral("%1: %2").arg(destination, output.errorString()));
    return true;
}

bool FileCopy::makeExecutable(const QString& path)
{
    QFile file(path);
    QFileDevice::Permissions permissions = file.permissions();
    // Example: rw-r----- becomes rwxr-x---; "other" has no read right, so it gets no execute right
    // either.
    if (permissions & QFileDevice::ReadOwner)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (permissions & QFileDevice::ReadGroup)
        permissions |= QFileDevice::ExeGroup;
    if (permissions & QFileDevice::ReadOther)
        permissions |= QFileDevice::ExeOther;
    return file.setPermissions(permissions);
}
