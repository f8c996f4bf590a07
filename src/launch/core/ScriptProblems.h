#pragma once

#include "launch/core/ServerLaunchSettings.h"
#include "settings/ScriptText.h"

#include <QList>

// Every value of the script and the command line that cannot be written, in page order. Ban
// entries are not among them: an unsafe entry is left out of the ban line instead.
QList<SettingProblem> ScriptProblems(const ServerLaunchSettings& settings);
