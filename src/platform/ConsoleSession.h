#pragma once

#include <QString>

// The tmux session that holds the server's console: the launch starts it, the console page finds it.
namespace ConsoleSession {
inline QString name()
{
    return QStringLiteral("Q3WinConsole");
}
} // namespace ConsoleSession
