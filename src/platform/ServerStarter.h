#pragma once

#include <QString>
#include <QStringList>

// Starts the game server in a console of its own.
class ServerStarter
{
public:
    // The program could not be found or started.
    static constexpr int kNotStarted = -1;
    // The program still runs after the short wait.
    static constexpr int kStillRunning = 259;

    virtual ~ServerStarter() = default;

    // Starts program with its arguments in workingDirectory and waits at most 100 ms. Returns
    // kNotStarted, kStillRunning, or the exit status of a program that already ended. An empty
    // program is not started.
    virtual int start(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) = 0;

    // Starts the Quake directory's own engine with the words of the command line after the first.
    int start(const QString& commandLine, const QString& quakeDir);
};
