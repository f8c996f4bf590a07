/*
 * Watches the last server the launch started and restarts it after unexpected ends. adopt and each
 * successful restart go through watch, which swaps in a new ServerPane and FileFollower and resets
 * the line reader; followed bytes become complete lines on outputLines. When the pane ends,
 * paneEnded either finishes a requested stop or passes to serverEnded, which checks auto-restart
 * and the budget and arms a single-shot timer for restartNow. The restarter answers asynchronously
 * into restartFinished. The flags m_stopping, m_restartRunning and m_stopAfterRestart let stop()
 * act correctly whether the server runs, waits for a restart or is being restarted.
 */
#include "launch/ServerKeeper.h"

#include "platform/FileFollower.h"
#include "platform/ServerPane.h"
#include "platform/TmuxServerStarter.h"

#include <QTimer>

// A null restarter falls back to a tmux starter, and auto-restart stays off until setAutoRestart
// replaces the lambda that always answers false.
ServerKeeper::ServerKeeper(std::unique_ptr<ServerStarter> restarter, QObject* parent)
    : QObject(parent), m_restarter(restarter ? std::move(restarter) : std::make_unique<TmuxServerStarter>()),
      m_autoRestart([] { return false; }), m_restartTimer(new QTimer(this)), m_stopTimer(new QTimer(this))
{
    // The budget is given milliseconds elapsed since this object was built, so its time window is
    // measured on this clock.
    m_clock.start();
    // Single-shot, so each unexpected end schedules at most one restart, 2000 ms later.
    m_restartTimer->setSingleShot(true);
    m_restartTimer->setInterval(kRestartDelayMs);
    connect(m_restartTimer, &QTimer::timeout, this, &ServerKeeper::restartNow);
    m_stopTimer->setSingleShot(true);
    m_stopTimer->setInterval(kStopGraceMs);
    connect(m_stopTimer, &QTimer::timeout, this, &ServerKeeper::stopGraceOver);
}

ServerKeeper::~ServerKeeper() = default;

bool ServerKeeper::isRunning() const
{
    // False before the first adopt, when no pane exists yet.
    return m_pane && !m_pane->hasEnded();
}

bool ServerKeeper::isRestarting() const
{
    // Covers both the 2 s wait and the time the restarter is still working, so stop() can call off
    // either.
    return m_restartTimer->isActive() || m_restartRunning;
}

void ServerKeeper::adopt(const ServerRun& run)
{
    // A newly adopted server cancels anything pending for the previous one, so an old restart or
    // grace timeout cannot act on it.
    m_restartTimer->stop();
    m_stopTimer->stop();
    m_stopping = false;
    m_stopAfterRestart = false;
    // Started by hand: the count of restarts begins anew.
    m_budget.clear();
    m_run = run;
    emit notice(QStringLiteral("The server was started on port %1.").arg(run.port));
    watch(run.started);
}

void ServerKeeper::watch(const StartedServer& started)
{
    m_run.started = started;
    // Flushed before the old follower is deleted, so the previous server's last bytes and
    // unfinished line still reach outputLines.
    flushOutput();
    delete m_pane;
    delete m_follower;
    m_follower = nullptr;
    m_reader = TerminalLineReader();
    m_pane = new ServerPane(started, this);
    connect(m_pane, &ServerPane::ended, this, &ServerKeeper::paneEnded);
    // Without an output file no follower exists: the end is still noticed, but no console lines
    // are passed on.
    if (!started.outputFile.isEmpty()) {
        m_follower = new FileFollower(started.outputFile, this);
        connect(m_follower, &FileFollower::appended, this, &ServerKeeper::readOutput);
        // Reads what the file already holds instead of waiting for the first appended signal.
        m_follower->readNow();
    }
    emit runningChanged(true);
}

void ServerKeeper::readOutput(const QByteArray& bytes)
{
    QStringList shown;
    // feed returns only complete lines and keeps a trailing partial line pending: bytes "a\nb"
    // give "a" now, and "b" waits for its newline or for flushOutput.
    for (const QString& line : m_reader.feed(bytes)) {
        const QString text = ShownConsoleLine(line);
        if (!text.isEmpty())
            shown << text;
    }
    if (!shown.isEmpty())
        emit outputLines(shown);
}

void ServerKeeper::flushOutput()
{
    if (m_follower)
        m_follower->readNow();
    // The unfinished line is shown even without a closing newline, then the reader starts empty.
    const QString last = ShownConsoleLine(m_reader.pendingLine());
    if (!last.isEmpty())
        emit outputLines({last});
    m_reader = TerminalLineReader();
}

void ServerKeeper::paneEnded(int status)
{
    // Output comes out before runningChanged(false), so the last console lines precede the end.
    flushOutput();
    emit runningChanged(false);
    // An end that follows stop() is expected: no restart, no notification, and the grace timer is
    // cancelled.
    if (m_stopping) {
        m_stopping = false;
        m_stopTimer->stop();
        emit notice(QStringLiteral("The server has stopped (status %1).").arg(status));
        return;
    }
    serverEnded(status);
}

void ServerKeeper::serverEnded(int status)
{
    const QString ended = QStringLiteral("The server ended with status %1.").arg(status);
    emit notice(ended);
    if (!m_autoRestart()) {
        emit notification(ended);
        return;
    }
    // When the budget refuses another restart, the server stays down and restartsExhausted carries
    // the same text as the notification.
    if (!m_budget.take(m_clock.elapsed())) {
        const QString given = QStringLiteral("It ended %1 times after being started again within 10 minutes, "
                                             "so it is not started again.")
                                  .arg(RestartBudget::kDefaultLimit);
        emit notice(given);
        emit notification(ended + QLatin1Char(' ') + given);
        emit restartsExhausted(ended + QLatin1Char(' ') + given);
        return;
    }
    // kRestartDelayMs / 1000 is 2, so the text reads "in 2 s".
    emit notification(ended +
                      QStringLiteral(" It will be started again in %1 s.").arg(kRestartDelayMs / 1000));
    m_restartTimer->start();
}

void ServerKeeper::restartNow()
{
    emit notice(QStringLiteral("Starting the server again..."));
    // Set before the asynchronous start so stop() meanwhile defers; the callback clears it before
    // restartFinished, so stop() called from there sees no restart under way.
    m_restartRunning = true;
    // A restart reuses the program, arguments and folder of the adopted run; unlike adopt, the
    // budget is kept.
    m_restarter->start(m_run.program, m_run.arguments, m_run.workingDirectory, this,
                       [this](int code, const StartedServer& started) {
                           m_restartRunning = false;
                           restartFinished(code, started);
                       });
}

void ServerKeeper::restartFinished(int code, const StartedServer& started)
{
    if (code == ServerStarter::kStillRunning) {
        const QString text = QStringLiteral("The server was started again on port %1.").arg(m_run.port);
        emit notice(text);
        emit notification(text);
        watch(started);
        // std::exchange clears the flag and returns its old value: a stop asked during the restart
        // is carried out now that a pane exists.
        if (std::exchange(m_stopAfterRestart, false))
            stop();
        return;
    }
    // The restart did not leave a running server and a stop was asked for, so no further restart
    // is attempted.
    if (std::exchange(m_stopAfterRestart, false)) {
        emit notice(QStringLiteral("The server will not be started again."));
        return;
    }
    // A negative code means it could not be started at all; this counts as exhausted without
    // trying again.
    if (code < 0) {
        const QString text = QStringLiteral("The server could not be started again.");
        emit notice(text);
        emit notification(text);
        emit restartsExhausted(text);
        return;
    }
    // It ended at once: its last words, then the same as any other end.
    if (!started.lastLines.isEmpty()) {
        QStringList shown;
        for (const QString& line : started.lastLines)
            shown << StripColourCodes(line);
        emit outputLines(shown);
    }
    // Treated like any end, so another restart may follow and takes another share of the budget.
    serverEnded(code);
}

void ServerKeeper::stop()
{
    // The restarter cannot be interrupted, so while it works the stop is only remembered for
    // restartFinished.
    if (isRestarting()) {
        m_restartTimer->stop();
        if (m_restartRunning) {
            m_stopAfterRestart = true;
            emit notice(QStringLiteral("The server is being started again; it will be stopped at once."));
        } else {
            emit notice(QStringLiteral("The server will not be started again."));
        }
        return;
    }
    if (!isRunning()) {
        emit notice(QStringLiteral("No server is running."));
        return;
    }
    // Marks the next pane end as requested, so paneEnded neither restarts nor notifies.
    m_stopping = true;
    m_pane->typeQuit();
    emit notice(QStringLiteral("Sent \"quit\" to the server's console."));
    m_stopTimer->start();
}

void ServerKeeper::stopGraceOver()
{
    // Nothing to do if the server already ended within the grace time.
    if (!isRunning())
        return;
    emit notice(QStringLiteral("The server did not end within %1 s; its console was closed.")
                    .arg(kStopGraceMs / 1000));
    m_pane->close();
}
