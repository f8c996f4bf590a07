#pragma once

#include <QString>
#include <QStringList>

// What a Quake directory offers the launch: the engine that runs it and the game its data is for.
struct GameInstall
{
    // Empty when no engine was found.
    QString engine;
    // The engine is the system's, not the Quake directory's own: it must be told where the data is.
    bool systemEngine = false;
    // "baseq3", or "baseoa" for a directory that holds only OpenArena's data.
    QString baseGame;
};

// Finds the engine and the game of a Quake directory: the directory's own engine first, else the
// system's ioquake3 engine.
class GameInstallFinder
{
public:
    static const QString kSystemEngine;

    // systemEngines are tried in order, then "ioq3ded" in searchPath (the PATH when empty).
    explicit GameInstallFinder(QStringList systemEngines = {kSystemEngine}, QStringList searchPath = {});

    GameInstall find(const QString& quakeDir) const;

    // The engine in quakeDir: "quake3.exe" when it is a Linux program, else the first engine binary
    // found there. Empty when there is none.
    static QString ownEngine(const QString& quakeDir);
    static QString baseGame(const QString& quakeDir);

private:
    QString systemEngine() const;

    QStringList m_systemEngines;
    QStringList m_searchPath;
};
