#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The game's .pk3 files are zip archives. Each call opens the archive afresh and closes it again,
// so nothing is held open between calls and calls may run on any thread.
namespace Pk3Archive {

// Entries larger than this are not read: no picture of the game is near it, and a damaged or
// hostile archive must not make the program allocate what its directory claims.
constexpr qint64 kMaxEntryBytes = 32 * 1024 * 1024;

// The names of the archive's entries, from its central directory alone. False with the reason
// when the file cannot be opened or is no intact zip archive.
bool entryNames(const QString& archivePath, QStringList* names, QString* error);

// One entry's contents, uncompressed; empty with the reason when it cannot be read.
QByteArray readEntry(const QString& archivePath, const QString& entryName, QString* error);

} // namespace Pk3Archive
