#pragma once

#include "platform/ServerStarter.h"

#include <QObject>

class QSocketNotifier;
class QTimer;
class TmuxClient;

// The tmux pane a started server runs in: tells when the server has ended and with what status,
// types "quit" into its console and closes it. Waits on the process itself, so a quiet server costs
// nothing; every tmux call runs without blocking and is ended after TmuxClient::kTimeoutMs.
class ServerPane : public QObject
{
    Q_OBJECT
public:
    explicit ServerPane(const StartedServer& server, QObject* parent = nullptr);
    ~ServerPane() override;

    const QString& paneId() const { return m_server.paneId; }
    bool hasEnded() const { return m_ended; }

    // Types "quit" and Enter into the server's console.
    void typeQuit();
    // Closes the pane, which ends whatever still runs in it.
    void close();

signals:
    // The exit status, or ServerStarter::kSignalBase plus the signal that ended it; 0 when tmux
    // lost the status or the pane was closed from outside.
    void ended(int status);

private:
    void processGone();
    void askStatus(int attemptsLeft);
    void finish(int status);

    StartedServer m_server;
    TmuxClient* m_tmux;
    QSocketNotifier* m_exitNotifier = nullptr;
    QTimer* m_fallbackPoll = nullptr;
    int m_pidFd = -1;
    bool m_ended = false;
    bool m_asking = false;
};
