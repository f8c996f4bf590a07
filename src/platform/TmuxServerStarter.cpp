/*
 * Starts a program in a tmux pane through a chain of non-blocking tmux calls, each step started
 * from the answer of the one before. The chain clears dead panes from the session, creates the
 * pane with remain-on-exit on and its output optionally piped to a file, and polls until the pane
 * dies or the wait runs out. A dead pane gets its exit status and last screen lines read; a living
 * one is reported still running, with a terminal opened on the session when a desktop exists. One
 * shared Attempt carries the inputs and results through every step, kept alive by the lambdas that
 * capture it.
 */
#include "platform/TmuxServerStarter.h"

#include "platform/ConsoleSession.h"
#include "platform/DetachedProcess.h"
#include "platform/GameInstall.h"

#include "platform/TmuxClient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

const QString TmuxServerStarter::kSessionName = ConsoleSession::name();

namespace {

// Pause between pane_dead polls while the wait lasts; with the default 100 ms wait that allows at
// most five polls, fewer when tmux answers slowly.
constexpr qint64 kPollMs = 20;
// Tries at reading a dead pane's status before giving up, 20 ms apart: up to about half a second
// plus the tmux round trips.
constexpr int kStatusAttempts = 25;
constexpr int kStatusPollMs = 20;

// The "=" prefix makes tmux match the session name exactly rather than as a prefix of another
// session's name.
QString sessionTarget()
{
    return QLatin1Char('=') + TmuxServerStarter::kSessionName;
}

// An empty window part after ":" targets the session's current window, which is the window
// new-window has just made.
QString windowTarget()
{
    return sessionTarget() + QLatin1Char(':');
}

// tmux ends a command at an argument ending in ";" unless the ";" is escaped.
QString tmuxLiteral(const QString& argument)
{
    if (argument.endsWith(QLatin1Char(';')))
        return argument.chopped(1) + QStringLiteral("\\;");
    return argument;
}

// tmux expands formats in a start directory; "##" stands for one "#".
QString tmuxFormatLiteral(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('#'), QStringLiteral("##"));
}

// Single quotes with each inner quote closed, escaped and reopened: it's becomes 'it'\''s'.
QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// tmux runs a command given as one argument through the shell and a longer one directly.
QStringList paneCommand(const QString& program, const QStringList& arguments)
{
    // A lone argument goes through the shell, so the program is quoted and exec'd: the shell is
    // replaced by it and pane_pid is the program's own pid.
    if (arguments.isEmpty())
        return {tmuxLiteral(QStringLiteral("exec ") + shellQuoted(program))};
    // With arguments tmux runs the program directly, so only a trailing ";" on each needs
    // escaping.
    QStringList command{tmuxLiteral(program)};
    for (const QString& argument : arguments)
        command << tmuxLiteral(argument);
    return command;
}

QStringList paneQuestion(const QString& paneId, const QString& format)
{
    return {QStringLiteral("display-message"), QStringLiteral("-p"), QStringLiteral("-t"), paneId, format};
}

bool graphicalSession()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

QString TmuxServerStarter::resolveServerProgram(const QString& quakeDir)
{
    return GameInstallFinder::ownEngine(quakeDir);
}

// State of one start, shared by every step: the tmux path found for it, what to run and where, the
// caller's context and callback, the server details gathered so far, the poll deadline and the raw
// "status:signal" text.
struct TmuxServerStarter::Attempt
{
    QString tmux;
    QString program;
    QStringList arguments;
    QString workingDirectory;
    QPointer<QObject> context;
    Done done;
    StartedServer server;
    QDeadlineTimer deadline;
    QByteArray ending;
};

// The output folder is made now and lives as long as the starter; when making it fails, servers
// run without an output file.
TmuxServerStarter::TmuxServerStarter(std::chrono::milliseconds wait)
    : m_wait(wait), m_outputDir(QDir::tempPath() + QStringLiteral("/trv-output-XXXXXX")),
      m_tmux(std::make_unique<TmuxClient>())
{}

TmuxServerStarter::~TmuxServerStarter() = default;

void TmuxServerStarter::start(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory, QObject* context, Done done)
{
    // Shared so each asynchronous step can hold the attempt without the starter owning it.
    auto attempt = std::make_shared<Attempt>();
    attempt->tmux = QStandardPaths::findExecutable(QStringLiteral("tmux"));
    attempt->program = program;
    attempt->arguments = arguments;
    attempt->workingDirectory = workingDirectory;
    attempt->context = context;
    attempt->done = std::move(done);
    // Failing inputs still answer through the event loop, so the callback never runs inside start;
    // the timer is tied to m_tmux, so it does not fire once the starter is gone.
    if (program.isEmpty() || workingDirectory.isEmpty() || attempt->tmux.isEmpty()) {
        QTimer::singleShot(0, m_tmux.get(), [attempt] { finish(attempt, kNotStarted); });
        return;
    }
    removeEndedPanes(attempt);
}

void TmuxServerStarter::removeEndedPanes(const AttemptPtr& attempt)
{
    // Lists every pane of the session as "<dead> <id>", for example "1 %3"; a missing session
    // fails the call and leaves nothing to remove.
    m_tmux->run({QStringLiteral("list-panes"), QStringLiteral("-s"), QStringLiteral("-t"), sessionTarget(),
                 QStringLiteral("-F"), QStringLiteral("#{pane_dead} #{pane_id}")},
                [this, attempt](bool ok, const QByteArray& panes) {
                    QStringList ended;
                    if (ok) {
                        for (const QByteArray& line : panes.trimmed().split('\n')) {
                            // "1 %3" names a dead pane; mid(2) keeps "%3".
                            if (line.startsWith("1 %"))
                                ended << QString::fromLatin1(line.mid(2));
                        }
                    }
                    killPanes(attempt, ended);
                });
}

void TmuxServerStarter::killPanes(const AttemptPtr& attempt, QStringList panes)
{
    // Kills one pane per call and recurses on the rest from the answer, ignoring failures, so tmux
    // calls never overlap.
    if (panes.isEmpty())
        return createPane(attempt);
    const QString pane = panes.takeFirst();
    m_tmux->run({QStringLiteral("kill-pane"), QStringLiteral("-t"), pane},
                [this, attempt, panes](bool, const QByteArray&) { killPanes(attempt, panes); });
}

void TmuxServerStarter::createPane(const AttemptPtr& attempt)
{
    // Whether the session exists picks between adding a window and making a detached session.
    m_tmux->run(
        {QStringLiteral("has-session"), QStringLiteral("-t"), sessionTarget()},
        [this, attempt](bool sessionExists, const QByteArray&) {
            // Absolute so tmux does not resolve it against its own directory; "#" is doubled
            // because tmux expands formats in -c.
            const QString directory =
                tmuxLiteral(tmuxFormatLiteral(QDir(attempt->workingDirectory).absolutePath()));
            QStringList tmuxArguments;
            if (sessionExists) {
                tmuxArguments << QStringLiteral("new-window") << QStringLiteral("-t") << windowTarget();
            } else {
                tmuxArguments << QStringLiteral("new-session") << QStringLiteral("-d") << QStringLiteral("-s")
                              << kSessionName;
            }
            // -P -F makes tmux print "<pane id> <pid>" of the new pane, which the answer below
            // parses; "--" stops option parsing before the command.
            tmuxArguments << QStringLiteral("-c") << directory << QStringLiteral("-P") << QStringLiteral("-F")
                          << QStringLiteral("#{pane_id} #{pane_pid}") << QStringLiteral("--")
                          << paneCommand(attempt->program, attempt->arguments);
            // Keep the pane after the server ends so its status and last words can be read; set in the
            // same call so the server cannot end before the option is on, nor print before its output is
            // copied.
            tmuxArguments << QStringLiteral(";") << QStringLiteral("set-option") << QStringLiteral("-p")
                          << QStringLiteral("-t") << windowTarget() << QStringLiteral("remain-on-exit")
                          << QStringLiteral("on");
            const QString pattern = outputFilePattern();
            // Piping starts in the same tmux call, so output from the server's first moment
            // reaches the file.
            if (!pattern.isEmpty()) {
                tmuxArguments << QStringLiteral(";") << QStringLiteral("pipe-pane") << QStringLiteral("-t")
                              << windowTarget()
                              << tmuxLiteral(QStringLiteral("exec cat > ") + shellQuoted(pattern));
            }
            // One invocation runs the create, set-option and pipe-pane commands together, joined
            // by ";".
            m_tmux->run(tmuxArguments, [this, attempt,
                                        keepsOutput = !pattern.isEmpty()](bool ok, const QByteArray& output) {
                const QByteArray created = output.trimmed();
                // A created pane's id starts with "%"; anything else means no pane and a start
                // that did not happen.
                if (!ok || !created.startsWith('%'))
                    return finish(attempt, kNotStarted);
                // "%5 12345" gives paneId "%5" and pid 12345; a missing pid reads as 0.
                const QList<QByteArray> pane = created.split(' ');
                attempt->server.paneId = QString::fromLatin1(pane.value(0));
                attempt->server.pid = pane.value(1).toLongLong();
                // The same name that tmux builds from the pattern, rebuilt here from the pane id
                // it returned.
                if (keepsOutput)
                    attempt->server.outputFile = m_outputDir.filePath(
                        QStringLiteral("server-") + attempt->server.paneId + QStringLiteral(".log"));
                // The wait begins once the pane exists, so tmux start-up time does not use it up.
                attempt->deadline = QDeadlineTimer(m_wait);
                waitForEnd(attempt);
            });
        });
}

void TmuxServerStarter::waitForEnd(const AttemptPtr& attempt)
{
    // Asks until the program ends or the time is up, whichever comes first.
    if (attempt->deadline.hasExpired())
        return readState(attempt);
    // The pause never passes the deadline: with 7 ms left it waits 7 ms, not 20.
    const qint64 pause = qMin<qint64>(kPollMs, qMax<qint64>(attempt->deadline.remainingTime(), 0));
    QTimer::singleShot(std::chrono::milliseconds(pause), m_tmux.get(), [this, attempt] {
        m_tmux->run(paneQuestion(attempt->server.paneId, QStringLiteral("#{pane_dead}")),
                    [this, attempt](bool, const QByteArray& dead) {
                        // A failed query answers nothing, which is not "1", so polling goes on
                        // until the deadline.
                        if (dead.trimmed() == "1")
                            return readState(attempt);
                        waitForEnd(attempt);
                    });
    });
}

void TmuxServerStarter::readState(const AttemptPtr& attempt)
{
    // Asks once more after the wait, since the last poll may have come before the end.
    m_tmux->run(paneQuestion(attempt->server.paneId, QStringLiteral("#{pane_dead}")),
                [this, attempt](bool ok, const QByteArray& state) {
                    // Someone closed the pane already: it ran and is gone, its status unknown.
                    if (!ok)
                        return readLastLines(attempt, 0);
                    // Still alive after the wait counts as a server that is running.
                    if (state.trimmed() != "1") {
                        if (graphicalSession())
                            return openTerminalIfNoneAttached(attempt);
                        return finish(attempt, kStillRunning);
                    }
                    readEnding(attempt, kStatusAttempts);
                });
}

void TmuxServerStarter::readEnding(const AttemptPtr& attempt, int attemptsLeft)
{
    // tmux sees the pane's end before the process's status; give it a moment to arrive.
    m_tmux->run(
        paneQuestion(attempt->server.paneId, QStringLiteral("#{pane_dead_status}:#{pane_dead_signal}")),
        [this, attempt, attemptsLeft](bool, const QByteArray& output) {
            // ":" alone means tmux knows of neither a status nor a signal yet.
            attempt->ending = output.trimmed();
            if (attempt->ending == ":" && attemptsLeft > 1) {
                QTimer::singleShot(kStatusPollMs, m_tmux.get(),
                                   [this, attempt, attemptsLeft] { readEnding(attempt, attemptsLeft - 1); });
                return;
            }
            bool isNumber = false;
            const QList<QByteArray> parts = attempt->ending.split(':');
            // "0:" gives status 0; ":9" fails this parse because the status is empty, and goes on
            // to the signal.
            const int status = parts.value(0).toInt(&isNumber);
            if (isNumber)
                return readLastLines(attempt, status);
            // A signal ended it: reported as a shell reports it, never as a failure to start.
            const int signal = parts.value(1).trimmed().toInt(&isNumber);
            if (isNumber && signal > 0)
                return readLastLines(attempt, kSignalBase + signal);
            // tmux sometimes loses the status of a pane whose program ends as the pane starts. The
            // program did start and end, which is no failure to start.
            readLastLines(attempt, 0);
        });
}

void TmuxServerStarter::readLastLines(const AttemptPtr& attempt, int code)
{
    // -J joins wrapped lines and -S -200 starts 200 lines back in the history, so long output
    // keeps its end.
    m_tmux->run({QStringLiteral("capture-pane"), QStringLiteral("-p"), QStringLiteral("-J"),
                 QStringLiteral("-S"), QStringLiteral("-200"), QStringLiteral("-t"), attempt->server.paneId},
                [attempt, code](bool ok, const QByteArray& text) {
                    QStringList lines;
                    if (ok) {
                        for (const QString& line :
                             QString::fromUtf8(text.trimmed()).split(QLatin1Char('\n'))) {
                            const QString trimmed = line.trimmed();
                            // tmux's own notice and the console's empty input prompt are not the
                            // server's words.
                            if (trimmed.isEmpty() || trimmed == QLatin1String("]") ||
                                trimmed.startsWith(QLatin1String("Pane is dead")))
                                continue;
                            lines << trimmed;
                        }
                    }
                    // Keeps only the last kLastLines lines that are left after filtering.
                    attempt->server.lastLines = lines.mid(qMax<qsizetype>(0, lines.size() - kLastLines));
                    finish(attempt, code);
                });
}

void TmuxServerStarter::openTerminalIfNoneAttached(const AttemptPtr& attempt)
{
    // session_attached counts the clients showing the session; "0" means no one can see the
    // console.
    m_tmux->run(
        paneQuestion(windowTarget(), QStringLiteral("#{session_attached}")),
        [attempt](bool ok, const QByteArray& attached) {
            if (ok && attached.trimmed() == "0") {
                // Tries each terminal in turn and stops at the first that starts; none found or
                // started still ends as running.
                for (const QString& name : {QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")}) {
                    const QString terminal = QStandardPaths::findExecutable(name);
                    if (terminal.isEmpty())
                        continue;
                    if (DetachedProcess::start(terminal, {QStringLiteral("-e"), attempt->tmux,
                                                          QStringLiteral("attach-session"),
                                                          QStringLiteral("-t"), sessionTarget()}))
                        break;
                }
            }
            finish(attempt, kStillRunning);
        });
}

// The callback runs only while the caller's context object lives; otherwise the result is dropped.
void TmuxServerStarter::finish(const AttemptPtr& attempt, int code)
{
    if (attempt->context)
        attempt->done(code, attempt->server);
}

// Pattern for pipe-pane's file; empty when the output folder could not be made, which turns piping
// off.
QString TmuxServerStarter::outputFilePattern() const
{
    if (!m_outputDir.isValid())
        return {};
    // tmux expands formats in the command: the pane's own id names its file.
    return tmuxFormatLiteral(m_outputDir.path()) + QStringLiteral("/server-#{pane_id}.log");
}
