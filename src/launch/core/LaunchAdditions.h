#pragma once

#include <QString>
#include <QStringList>

// What the launch tells an engine about where the game is, beyond the command line the user sees.
struct LaunchAdditionsInput
{
    QString quakeDir;
    // A system engine needs to be told where the data is.
    bool systemEngine = false;
    QString baseGame;
    // The program's own server home holding the script; empty when the script is in the Quake
    // directory.
    QString homePath;
};

// The arguments added ahead of the command line's own, each a separate argument so that no folder
// name can change what the others say; the command line's own text still overrides them.
QStringList LaunchAdditionArguments(const LaunchAdditionsInput& input);

// The arguments as one line for showing: an argument holding a blank, or an empty one, in quotes.
QString ArgumentsForDisplay(const QStringList& arguments);
