/*
 * Builds the quake3.exe command line from launch settings and checks its length against the limit.
 */
#include "launch/core/ServerCommandLine.h"

bool CommandLineFits(const QString& commandLine)
{
    return commandLine.size() <= kMaxCommandLineLength;
}

int NormalisedServerTypeIndex(const QString& serverTypeText)
{
    // Exact, case-sensitive match: "dedicated" or "Dedicated " gives 0.
    return serverTypeText == QLatin1String("Dedicated") ? 1 : 0;
}

QString BuildServerCommandLine(const ServerLaunchSettings& s)
{
    // The user's extra text goes last, after the exec, unquoted.
    return QStringLiteral("quake3.exe +set net_port ") + s.netPortText + QStringLiteral(" +set fs_game ") +
           s.gameDir + QStringLiteral(" +set dedicated ") + QString::number(s.serverTypeIndex) +
           QStringLiteral(" +set com_hunkmegs ") + QString::number(s.memory) +
           QStringLiteral(" +exec trv2data.cfg ") + s.addCmdLine;
}
