#pragma once

#include "platform/GameInstall.h"
#include "platform/ScriptLocation.h"

#include <QString>
#include <QStringList>

// How one launch runs: which engine, where the script goes, and what the engine must be told
// beyond the command line for both to meet.
struct LaunchPlan
{
    GameInstall install;
    ScriptPlace script;
    QStringList additions;
};

class LaunchPlanner
{
public:
    explicit LaunchPlanner(GameInstallFinder finder = GameInstallFinder(),
                           ScriptLocation location = ScriptLocation());

    // gameDir is the game directory as the command line names it (fs_game).
    LaunchPlan plan(const QString& quakeDir, const QString& gameDir) const;

private:
    GameInstallFinder m_finder;
    ScriptLocation m_location;
};
