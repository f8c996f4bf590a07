#pragma once

#include <QString>

// Starts the game server from its command line in the Quake directory, in a console of its own.
class ServerStarter
{
public:
    // The program could not be found or started.
    static constexpr int kNotStarted = -1;
    // The program still runs after the short wait.
    static constexpr int kStillRunning = 259;

    virtual ~ServerStarter() = default;

    // Starts the server and waits at most 100 ms. Returns kNotStarted, kStillRunning, or the exit
    // status of a program that already ended. The program named at the head of the command line
    // is looked up in quakeDir; the rest are its arguments.
    virtual int start(const QString& commandLine, const QString& quakeDir) = 0;
};
