/*
 * Picks the folder to install from: the installer's own folder when it holds data00.vrk, otherwise
 * the starting folder, with ownFolder still true when the two are the same folder.
 */
#include "installer/InstallSource.h"

#include <QDir>
#include <QFileInfo>

namespace installer {

InstallSource InstallSource::find(const QString& ownFolder, const QString& startingFolder)
{
    const QString own = QDir(ownFolder).absolutePath();
    const QString starting = QDir(startingFolder).absolutePath();
    if (QFileInfo::exists(own + QStringLiteral("/data00.vrk")))
        return {own, true};
    return {starting, QDir(own) == QDir(starting)};
}

} // namespace installer
