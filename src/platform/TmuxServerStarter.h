#pragma once

#include "platform/ServerStarter.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

// Runs the server in a detached tmux session (a new window of it when the session is there
// already), and opens a terminal on the session when a desktop is there to show it. A server's
// pane stays after it ends, with its last output, until the next start clears ended panes away;
// what the server prints is also copied into a file of the starter's own.
class TmuxServerStarter : public ServerStarter
{
public:
    static const QString kSessionName;

    // How long to wait for a server that ends at once before calling it running.
    explicit TmuxServerStarter(std::chrono::milliseconds wait = std::chrono::milliseconds(100));

    using ServerStarter::start;
    int start(const QString& program, const QStringList& arguments, const QString& workingDirectory) override;

    StartedServer lastStart() const override { return m_last; }

    // The server program in quakeDir: "quake3.exe" if it is a Linux program, else the first engine
    // binary found. Empty when there is none.
    static QString resolveServerProgram(const QString& quakeDir);

private:
    // Runs tmux with an argument list; false when it cannot run or fails.
    static bool runTmux(const QString& tmux, const QStringList& arguments, QByteArray* output = nullptr);
    int exitCodeAfterWait(const QString& tmux, const QString& paneId) const;
    static QStringList lastLines(const QString& tmux, const QString& paneId);
    static void removeEndedPanes(const QString& tmux);
    static void openTerminalIfNoneAttached(const QString& tmux);
    QString outputFilePattern();

    std::chrono::milliseconds m_wait;
    QTemporaryDir m_outputDir;
    StartedServer m_last;
};
