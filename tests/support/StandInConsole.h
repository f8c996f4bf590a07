#pragma once

#include "TmuxTestServer.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A stand-in for the dedicated server's console: a tmux session (on the test's own tmux server)
// whose pane records every byte typed into it, raw, in a file. Enter arrives as "\r".
class StandInConsole
{
public:
    explicit StandInConsole(const TmuxTestServer& tmux);

    // Starts a session of that name running the recorder and waits until it reads; a previous
    // recording is dropped.
    bool start(const QString& sessionName = QStringLiteral("Q3WinConsole"));
    void stop(const QString& sessionName = QStringLiteral("Q3WinConsole"));

    QByteArray received() const;
    // Waits until at least `size` bytes arrived in all.
    bool waitForSize(qsizetype size, int timeoutMs = 5000) const;
    // Waits until the text received ends with `tail`.
    bool waitForTail(const QByteArray& tail, int timeoutMs = 5000) const;

private:
    QString recordPath() const;

    const TmuxTestServer& m_tmux;
    QTemporaryDir m_dir;
    int m_runs = 0;
};
