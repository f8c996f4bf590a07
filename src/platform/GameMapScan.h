#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Where a map's picture is: an entry of a .pk3 archive.
struct Levelshot
{
    QString archive;
    QString entry;
};

struct UnreadableArchive
{
    QString path;
    QString reason;
};

// The maps found in the game's data.
struct GameMaps
{
    QStringList names;                    // plain names, each once, sorted without regard to case
    QHash<QString, Levelshot> levelshots; // by map name in lower case
    QList<UnreadableArchive> unreadable;  // archives skipped because they could not be read
    QStringList skippedNames;             // map names skipped because they are not plain
};

// Reads the map names of the .pk3 archives in the given folders (links to archives count) and of
// the maps/*.bsp files below them; only the archives' directories are read. For a picture, a
// later folder wins over an earlier one and, within a folder, a later archive in name order over
// an earlier one, as the game itself searches. Folders that do not exist are passed over.
GameMaps ScanGameMaps(const QStringList& folders);
