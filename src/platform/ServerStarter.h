#pragma once

#include <QString>
#include <QStringList>

// What the last start left to look at: the console that holds the server, and its last lines when
// it ended at once.
struct StartedServer
{
    QString paneId;
    qint64 pid = 0;
    // Everything the server prints is appended here while it runs; empty when nothing is kept.
    QString outputFile;
    QStringList lastLines;
};

// Starts the game server in a console of its own.
class ServerStarter
{
public:
    // How many of a failed server's last console lines are kept.
    static constexpr int kLastLines = 20;

    // The program could not be found or started.
    static constexpr int kNotStarted = -1;
    // The program still runs after the short wait.
    static constexpr int kStillRunning = 259;
    // A server ended by a signal reports this plus the signal's number, as a shell does.
    static constexpr int kSignalBase = 128;

    virtual ~ServerStarter() = default;

    // Starts program with its arguments in workingDirectory and waits at most 100 ms. Returns
    // kNotStarted, kStillRunning, or the exit status of a program that already ended. An empty
    // program is not started.
    virtual int start(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) = 0;

    // The console and output of the last start; empty when the starter keeps none.
    virtual StartedServer lastStart() const { return {}; }

    // Starts the Quake directory's own engine with the words of the command line after the first.
    int start(const QString& commandLine, const QString& quakeDir);
};
