#include "launch/core/ServerCommandLine.h"

bool CommandLineFits(const QString& commandLine)
{
    return commandLine.size() <= kMaxCommandLineLength;
}

int NormalisedServerTypeIndex(const QString& serverTypeText)
{
    return serverTypeText == QLatin1String("Dedicated") ? 1 : 0;
}

QString BuildServerCommandLine(const ServerLaunchSettings& s)
{
    return QStringLiteral("quake3.exe +set net_port ") + s.netPortText + QStringLiteral(" +set fs_game ") +
           s.gameDir + QStringLiteral(" +set dedicated ") + QString::number(s.serverTypeIndex) +
           QStringLiteral(" +set com_hunkmegs ") + QString::number(s.memory) +
           QStringLiteral(" +exec trv2data.cfg ") + s.addCmdLine;
}

QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}
