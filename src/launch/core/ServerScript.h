#pragma once

#include "launch/core/ServerLaunchSettings.h"

#include <QStringList>

// The lines that set up the map rotation: map i sets its successor, i + 1, as the next map. The
// last map names one past the end, so the rotation stops there as it always has.
QStringList MapCycleLines(const QStringList& maps);

// The entries of the g_banIPs line and those the server will not see.
struct BanLine
{
    QStringList written;  // each address once, in list order
    QStringList leftOut;  // entries that would break the line or be read as several addresses
    qsizetype unseen = 0; // entries past the characters the game reads
    QString value;        // the text between the quotes
};
BanLine BuildBanLine(const ServerLaunchSettings& settings);

// The server script, line by line, in the order the game runs it.
QStringList BuildServerScript(const ServerLaunchSettings& settings);

// The script's file under the Quake directory, taken as typed.
QString ServerScriptPath(const QString& quakeDir);
