#pragma once

#include "launch/core/RestartBudget.h"
#include "platform/ConsoleOutputText.h"
#include "platform/ServerStarter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class FileFollower;
class ServerPane;
class QTimer;

// One server the launch started, as it can be started again.
struct ServerRun
{
    QString program;
    QStringList arguments;
    QString workingDirectory;
    QString port;
    StartedServer started;
};

// Keeps an eye on the last server the launch started: passes on its console output, tells when it
// ends, stops it on request and, when asked to, starts it again after an unexpected end.
class ServerKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRestartDelayMs = 2000;
    static constexpr int kStopGraceMs = 5000;

    // Restarts go through `restarter` (a tmux console unless another is given).
    explicit ServerKeeper(std::unique_ptr<ServerStarter> restarter = nullptr, QObject* parent = nullptr);
    ~ServerKeeper() override;

    // Asked at each unexpected end: start the server again?
    void setAutoRestart(std::function<bool()> enabled) { m_autoRestart = std::move(enabled); }

    bool isRunning() const;
    // A restart is waiting or under way.
    bool isRestarting() const;
    const QString& port() const { return m_run.port; }

public slots:
    // A server the launch has just started: the one watched from now on.
    void adopt(const ServerRun& run);
    // Types "quit" into the server's console; closes the console if the server is still there after
    // kStopGraceMs. A waiting restart is called off.
    void stop();

signals:
    // The server's own console lines, colour codes taken out.
    void outputLines(const QStringList& lines);
    // What happened to the server: its end, a restart, a stop.
    void notice(const QString& line);
    // The same for the notification area, for ends and restarts only.
    void notification(const QString& text);
    // The server kept ending and is not started again.
    void restartsExhausted(const QString& text);
    void runningChanged(bool running);

private:
    void watch(const StartedServer& started);
    void readOutput(const QByteArray& bytes);
    void flushOutput();
    void paneEnded(int status);
    void serverEnded(int status);
    void restartNow();
    void restartFinished(int code, const StartedServer& started);
    void stopGraceOver();

    std::unique_ptr<ServerStarter> m_restarter;
    std::function<bool()> m_autoRestart;
    ServerRun m_run;
    ServerPane* m_pane = nullptr;
    FileFollower* m_follower = nullptr;
    TerminalLineReader m_reader;
    QTimer* m_restartTimer;
    QTimer* m_stopTimer;
    RestartBudget m_budget;
    QElapsedTimer m_clock;
    bool m_restartRunning = false;
    bool m_stopping = false;
    bool m_stopAfterRestart = false;
};
