#pragma once

#include "launch/core/ServerLaunchSettings.h"

#include <QStringList>

// The lines that set up the map rotation: map i sets its successor, i + 1, as the next map. The
// last map names one past the end, so the rotation stops there as it always has.
QStringList MapCycleLines(const QStringList& maps);

// The server script, line by line, in the order the game runs it.
QStringList BuildServerScript(const ServerLaunchSettings& settings);

// The script's file under the Quake directory, taken as typed.
QString ServerScriptPath(const QString& quakeDir);
