#pragma once

#include <QString>

namespace installer {

// The folder the files to install are taken from.
struct InstallSource
{
    QString folder;
    // False when the installer's own folder held no server manager and the starting folder is
    // used instead; the window then says which folder that is.
    bool ownFolder = true;

    // The installer's own folder, unless that holds no data00.vrk: a file another user left in
    // whatever folder the installer happens to be started from must never be installed in its place.
    static InstallSource find(const QString& ownFolder, const QString& startingFolder);
};

} // namespace installer
