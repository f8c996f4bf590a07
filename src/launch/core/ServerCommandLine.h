#pragma once

#include "launch/core/ServerLaunchSettings.h"
#include "platform/CommandLineWords.h"

#include <QString>
#include <QStringList>

// The longest command line the server start carries.
inline constexpr qsizetype kMaxCommandLineLength = 512;

bool CommandLineFits(const QString& commandLine);

// The server type's position as the launch normalises it: 1 only for the exact text "Dedicated".
int NormalisedServerTypeIndex(const QString& serverTypeText);

// The server's command line; expects settings.serverTypeIndex to be normalised already.
QString BuildServerCommandLine(const ServerLaunchSettings& settings);
