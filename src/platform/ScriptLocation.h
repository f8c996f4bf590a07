#pragma once

#include <QString>

// Where the server script goes so that the engine reads it.
struct ScriptPlace
{
    QString scriptPath;
    // The program's own server home when the script goes there, to be passed as fs_homepath;
    // empty when the script goes into the Quake directory.
    QString homePath;
    // Why no place could be chosen; empty when scriptPath is set.
    QString error;
};

// The script goes into the Quake directory's baseq3 folder when this user can write it; otherwise
// into a home folder of the program's own (a system-wide game is not the user's to write).
class ScriptLocation
{
public:
    static const QString kScriptName;

    // $XDG_DATA_HOME/Trv/server
    static QString defaultHome();

    explicit ScriptLocation(QString ownHome = defaultHome());

    // gameFolder is the folder of the home that the engine searches first: a plain folder name.
    ScriptPlace placeFor(const QString& quakeDir, const QString& gameFolder) const;

    // Creates the folders of a home place, owner-only. Returns an error text, empty on success.
    static QString prepare(const ScriptPlace& place);

    const QString& ownHome() const { return m_ownHome; }

private:
    QString m_ownHome;
};
