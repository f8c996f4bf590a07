#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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

// Starts the game server in a console of its own. A start returns at once; its outcome arrives
// later from the event loop, never while the call runs.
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

    // `code` is kNotStarted, kStillRunning, or the exit status of a program that already ended;
    // `server` the console and output of this start (empty when the starter keeps none).
    using Done = std::function<void(int code, const StartedServer& server)>;

    virtual ~ServerStarter() = default;

    // Starts program with its arguments in workingDirectory and waits at most 100 ms for it to end.
    // An empty program is not started. `done` is not called once `context` is gone, nor once the
    // starter is.
    virtual void start(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                       QObject* context, Done done) = 0;

    // Starts the Quake directory's own engine with the words of the command line after the first.
    void start(const QString& commandLine, const QString& quakeDir, QObject* context, Done done);
};
