#pragma once

#include "RconClient.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A Quake directory of the test's own for the real dedicated server: <tmp>/quake with a baseq3
// folder and "ioq3ded" linked to the installed engine; a free UDP port on 127.0.0.1, a fresh
// rcon password and the arguments that keep the server on loopback. The game writes its own
// files into the Quake directory too (it is the server's home path), and finds the launch's
// baseq3/trv2data.cfg there.
class GameServerFixture
{
public:
    static const QString kEngine;
    static const QString kDataPath;

    GameServerFixture();
    ~GameServerFixture();
    GameServerFixture(const GameServerFixture&) = delete;
    GameServerFixture& operator=(const GameServerFixture&) = delete;

    // False when the folder could not be made, no port was free or the engine is missing.
    bool isValid() const { return m_valid; }
    QString quakeDir() const;
    QString scriptPath() const;
    quint16 port() const { return m_port; }
    const QString& rconPassword() const { return m_rconPassword; }

    // The arguments that keep the server on 127.0.0.1, off every master server, on the
    // OpenArena data and with this Quake directory as home.
    QStringList safeArguments() const;
    // The same as command-line text, for the extra command line of a launch.
    QString safeCommandLineText() const;

    // Writes lines as the script the server runs at start (CR LF after each).
    bool writeScript(const QStringList& lines) const;

    // Starts the engine directly (no tmux) as a dedicated server on port() running the script.
    bool startServer();
    // Waits until the server on port() answers rcon with this fixture's password.
    bool waitUntilAnswering(int timeoutMs = 15000);
    // Ends the server this fixture started: "quit" over rcon, then terminate, then kill.
    void stopServer();
    // What the server printed so far.
    QString serverOutput() const;

    RconClient& rcon();
    // The game takes g_banIPs when a map starts, and a new ban rewrites it from its filter list:
    // restarts `map`, bans `address` over rcon and returns the server's answer to "g_banIPs".
    QString banListAfterRestart(const QString& map, const QString& address);

    // A UDP port nothing listens on at 127.0.0.1 right now.
    static quint16 freeUdpPort();

private:
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QString m_rconPassword;
    bool m_valid = false;
    QProcess m_server;
    std::unique_ptr<RconClient> m_rcon;
};
