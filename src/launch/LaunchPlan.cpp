#include "launch/LaunchPlan.h"

#include "launch/core/LaunchAdditions.h"

LaunchPlanner::LaunchPlanner(GameInstallFinder finder, ScriptLocation location)
    : m_finder(std::move(finder)), m_location(std::move(location))
{}

LaunchPlan LaunchPlanner::plan(const QString& quakeDir, const QString& gameDir) const
{
    LaunchPlan plan;
    plan.install = m_finder.find(quakeDir);
    // The engine looks first in the home's folder of the game it runs: fs_game, or the base game
    // when none is given.
    plan.script = m_location.placeFor(quakeDir, gameDir.isEmpty() ? plan.install.baseGame : gameDir);
    plan.additions = LaunchAdditionArguments(
        {quakeDir, plan.install.systemEngine, plan.install.baseGame, plan.script.homePath});
    return plan;
}
