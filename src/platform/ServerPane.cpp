/*
 * Watches a server started in a tmux pane. The server's end is noticed through a pidfd, or through
 * a timer when no pidfd can be opened. When the server has ended, the pane is asked through tmux
 * for its dead flag, exit status and signal, and ended is emitted exactly once. Quit and close are
 * sent as tmux commands that do not wait for an answer.
 */
#include "platform/ServerPane.h"

#include "platform/TmuxClient.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Where the process cannot be waited on directly, the pane is asked this often.
constexpr int kFallbackPollMs = 2000;
// tmux sees the end a moment before it has the status; asked again this often, this many times.
constexpr int kStatusRetryMs = 40;
constexpr int kStatusAttempts = 25;

int openProcessHandle(qint64 pid)
{
#ifdef SYS_pidfd_open
    // A pid of 0 or below would name no single process, so no handle is opened for it.
    if (pid > 0)
        return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#endif
    return -1;
}

} // namespace

ServerPane::ServerPane(const StartedServer& server, QObject* parent)
    : QObject(parent), m_server(server), m_tmux(new TmuxClient(this))
{
    // A result of -1 covers a kernel or libc without pidfd_open as well as a failed call; both use
    // the timer below.
    m_pidFd = openProcessHandle(m_server.pid);
    if (m_pidFd >= 0) {
        // Readable once the process has ended: no polling while the server runs.
        m_exitNotifier = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
        connect(m_exitNotifier, &QSocketNotifier::activated, this, &ServerPane::processGone);
    } else {
        m_fallbackPoll = new QTimer(this);
        connect(m_fallbackPoll, &QTimer::timeout, this, &ServerPane::processGone);
        // Each tick asks tmux once, whether or not the server has ended.
        m_fallbackPoll->start(kFallbackPollMs);
    }
}

ServerPane::~ServerPane()
{
    // The notifier is deleted before its descriptor is closed, so it never watches a closed or
    // reused descriptor.
    delete m_exitNotifier;
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

void ServerPane::typeQuit()
{
    if (m_ended)
        return;
    // -l sends "quit" as literal text, not as key names. The ";" chains a second send-keys in the
    // same tmux call, which sends Enter as a key.
    m_tmux->run({QStringLiteral("send-keys"), QStringLiteral("-t"), m_server.paneId, QStringLiteral("-l"),
                 QStringLiteral("quit"), QStringLiteral(";"), QStringLiteral("send-keys"),
                 QStringLiteral("-t"), m_server.paneId, QStringLiteral("Enter")},
                [](bool, const QByteArray&) {});
}

void ServerPane::close()
{
    m_tmux->run({QStringLiteral("kill-pane"), QStringLiteral("-t"), m_server.paneId},
                [](bool, const QByteArray&) {});
}

void ServerPane::processGone()
{
    // A pidfd stays readable once the process has ended, so the notifier would fire again at every
    // turn of the event loop if it were left enabled.
    if (m_exitNotifier)
        m_exitNotifier->setEnabled(false);
    // Only one status query runs at a time; a timer tick during a query is dropped.
    if (m_ended || m_asking)
        return;
    // The pidfd path gets 25 tries 40 ms apart, about one second in all. The timer path asks once
    // per tick, and its next tick is the retry.
    askStatus(m_fallbackPoll ? 1 : kStatusAttempts);
}

void ServerPane::askStatus(int attemptsLeft)
{
    m_asking = true;
    m_tmux->run({QStringLiteral("display-message"), QStringLiteral("-p"), QStringLiteral("-t"),
                 m_server.paneId, QStringLiteral("#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}")},
                [this, attemptsLeft](bool ok, const QByteArray& output) {
                    m_asking = false;
                    if (!ok) {
                        // The pane is gone: closed from outside, the server with it.
                        finish(0);
                        return;
                    }
                    const QList<QByteArray> parts = output.trimmed().split(':');
                    // The pane is not yet marked dead, because tmux has not caught up. With the
                    // timer path, the next tick asks again.
                    if (parts.value(0) != "1") {
                        if (!m_fallbackPoll && attemptsLeft > 1)
                            QTimer::singleShot(kStatusRetryMs, this,
                                               [this, attemptsLeft] { askStatus(attemptsLeft - 1); });
                        return;
                    }
                    bool isNumber = false;
                    // Output "1:3:" gives status 3. After a kill by signal the status is empty and
                    // the signal is set, so "1::15" gives 128 + 15 = 143.
                    const int status = parts.value(1).toInt(&isNumber);
                    if (isNumber) {
                        finish(status);
                        return;
                    }
                    const int signal = parts.value(2).toInt(&isNumber);
                    if (isNumber && signal > 0) {
                        finish(ServerStarter::kSignalBase + signal);
                        return;
                    }
                    if (attemptsLeft > 1 && !m_fallbackPoll) {
                        QTimer::singleShot(kStatusRetryMs, this,
                                           [this, attemptsLeft] { askStatus(attemptsLeft - 1); });
                        return;
                    }
                    // Dead but with neither a status nor a signal after the last try: reported as
                    // 0.
                    finish(0);
                });
}

void ServerPane::finish(int status)
{
    // Guards against a second report when the timer, a retry or a failed query arrive after the
    // end.
    if (m_ended)
        return;
    m_ended = true;
    if (m_fallbackPoll)
        m_fallbackPoll->stop();
    emit ended(status);
}
