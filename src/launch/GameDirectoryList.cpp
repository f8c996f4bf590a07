/*
 * Lists the game directory choices for a folder. It remembers the last folder listed, so an empty
 * Quake directory lists that folder again.
 */
#include "launch/GameDirectoryList.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

GameDirectoryList::GameDirectoryList() : m_current(QDir::currentPath()) {}

QStringList GameDirectoryList::choicesFor(const QString& quakeDirectory)
{
    const QString wanted = quakeDirectory.isEmpty() ? m_current : QDir(quakeDirectory).absolutePath();
    const QFileInfo info(wanted);
    if (!info.isDir() || !info.isReadable())
        throw std::runtime_error(
            QStringLiteral("I/O error: cannot list the directory %1").arg(wanted).toStdString());
    const QDir directory(wanted);
    // Updated only after the check above passes, so a folder that cannot be listed keeps the
    // previous one.
    m_current = QDir::cleanPath(directory.absolutePath());

    // The list a directory tree shows: the root, each folder down the path, then the subfolders.
    QStringList entries{QDir::rootPath()};
    entries += m_current.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList subfolders =
        directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    entries += subfolders;
    // For /home/u/quake3 the entries are "/", "home", "u", "quake3" and then the subfolders;
    // dropping the first two leaves "u", "quake3" and the subfolders.
    return entries.mid(2);
}
