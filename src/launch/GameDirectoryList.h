#pragma once

#include <QString>
#include <QStringList>

// The game directory choices offered for a Quake directory: the folders of its path from the
// second below the root onward, then its own subfolders sorted by name without regard to case.
// With an empty Quake directory the folder listed last time is used again (at first the folder
// the program started in).
class GameDirectoryList
{
public:
    GameDirectoryList();

    // Throws std::runtime_error when the folder cannot be listed.
    QStringList choicesFor(const QString& quakeDirectory);

    const QString& currentDirectory() const { return m_current; }

private:
    QString m_current;
};
