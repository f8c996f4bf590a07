#include "platform/TmuxServerStarter.h"

#include "platform/ConsoleSession.h"
#include "platform/DetachedProcess.h"
#include "platform/GameInstall.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

const QString TmuxServerStarter::kSessionName = ConsoleSession::name();

namespace {

constexpr int kTmuxTimeoutMs = 5000;
constexpr qint64 kPollMs = 20;
constexpr int kStatusAttempts = 25;
constexpr unsigned long kStatusPollMs = 20;

QString sessionTarget()
{
    return QLatin1Char('=') + TmuxServerStarter::kSessionName;
}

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

QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// tmux runs a command given as one argument through the shell and a longer one directly.
QStringList paneCommand(const QString& program, const QStringList& arguments)
{
    if (arguments.isEmpty())
        return {tmuxLiteral(QStringLiteral("exec ") + shellQuoted(program))};
    QStringList command{tmuxLiteral(program)};
    for (const QString& argument : arguments)
        command << tmuxLiteral(argument);
    return command;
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

int TmuxServerStarter::start(const QString& program, const QStringList& arguments,
                             const QString& workingDirectory)
{
    m_last = {};
    const QString tmux = QStandardPaths::findExecutable(QStringLiteral("tmux"));
    if (program.isEmpty() || workingDirectory.isEmpty() || tmux.isEmpty())
        return kNotStarted;

    removeEndedPanes(tmux);
    const QString directory = tmuxLiteral(tmuxFormatLiteral(QDir(workingDirectory).absolutePath()));
    const bool sessionExists =
        runTmux(tmux, {QStringLiteral("has-session"), QStringLiteral("-t"), sessionTarget()});
    QStringList tmuxArguments;
    if (sessionExists) {
        tmuxArguments << QStringLiteral("new-window") << QStringLiteral("-t") << windowTarget();
    } else {
        tmuxArguments << QStringLiteral("new-session") << QStringLiteral("-d") << QStringLiteral("-s")
                      << kSessionName;
    }
    tmuxArguments << QStringLiteral("-c") << directory << QStringLiteral("-P") << QStringLiteral("-F")
                  << QStringLiteral("#{pane_id} #{pane_pid}") << QStringLiteral("--")
                  << paneCommand(program, arguments);
    // Keep the pane after the server ends so its status and last words can be read; set in the same
    // call so the server cannot end before the option is on, nor print before its output is copied.
    tmuxArguments << QStringLiteral(";") << QStringLiteral("set-option") << QStringLiteral("-p")
                  << QStringLiteral("-t") << windowTarget() << QStringLiteral("remain-on-exit")
                  << QStringLiteral("on");
    const QString pattern = outputFilePattern();
    if (!pattern.isEmpty()) {
        tmuxArguments << QStringLiteral(";") << QStringLiteral("pipe-pane") << QStringLiteral("-t")
                      << windowTarget() << tmuxLiteral(QStringLiteral("exec cat > ") + shellQuoted(pattern));
    }

    QByteArray created;
    if (!runTmux(tmux, tmuxArguments, &created) || !created.startsWith('%'))
        return kNotStarted;
    const QList<QByteArray> pane = created.split(' ');
    const QString paneId = QString::fromLatin1(pane.value(0));
    m_last.paneId = paneId;
    m_last.pid = pane.value(1).toLongLong();
    if (!pattern.isEmpty())
        m_last.outputFile = m_outputDir.filePath(QStringLiteral("server-") + paneId + QStringLiteral(".log"));

    const int exitCode = exitCodeAfterWait(tmux, paneId);
    if (exitCode == kStillRunning && graphicalSession())
        openTerminalIfNoneAttached(tmux);
    if (exitCode != kStillRunning)
        m_last.lastLines = lastLines(tmux, paneId);
    return exitCode;
}

QString TmuxServerStarter::outputFilePattern()
{
    if (!m_outputDir.isValid())
        return {};
    // tmux expands formats in the command: the pane's own id names its file.
    return tmuxFormatLiteral(m_outputDir.path()) + QStringLiteral("/server-#{pane_id}.log");
}

TmuxServerStarter::TmuxServerStarter(std::chrono::milliseconds wait)
    : m_wait(wait), m_outputDir(QDir::tempPath() + QStringLiteral("/trv-output-XXXXXX"))
{}

int TmuxServerStarter::exitCodeAfterWait(const QString& tmux, const QString& paneId) const
{
    // Wait until the program ends or the time is up, whichever comes first.
    const QDeadlineTimer deadline(m_wait);
    QByteArray dead;
    while (!deadline.hasExpired() && dead != "1") {
        QThread::msleep(qMin<qint64>(kPollMs, qMax<qint64>(deadline.remainingTime(), 0)));
        runTmux(tmux,
                {QStringLiteral("display-message"), QStringLiteral("-p"), QStringLiteral("-t"), paneId,
                 QStringLiteral("#{pane_dead}")},
                &dead);
    }
    QByteArray state;
    if (!runTmux(tmux,
                 {QStringLiteral("display-message"), QStringLiteral("-p"), QStringLiteral("-t"), paneId,
                  QStringLiteral("#{pane_dead}")},
                 &state)) {
        // Someone closed the pane already: it ran and is gone, its status unknown.
        return 0;
    }
    if (state != "1")
        return kStillRunning;

    // tmux sees the pane's end before the process's status; give it a moment to arrive.
    QByteArray ending;
    for (int attempt = 0; attempt < kStatusAttempts; ++attempt) {
        runTmux(tmux,
                {QStringLiteral("display-message"), QStringLiteral("-p"), QStringLiteral("-t"), paneId,
                 QStringLiteral("#{pane_dead_status}:#{pane_dead_signal}")},
                &ending);
        if (ending != ":")
            break;
        QThread::msleep(kStatusPollMs);
    }
    bool isNumber = false;
    const QList<QByteArray> parts = ending.split(':');
    const int status = parts.value(0).toInt(&isNumber);
    if (isNumber)
        return status;
    // A signal ended it: reported as a shell reports it, never as a failure to start.
    const int signal = parts.value(1).trimmed().toInt(&isNumber);
    if (isNumber && signal > 0)
        return kSignalBase + signal;
    // tmux sometimes loses the status of a pane whose program ends as the pane starts. The program
    // did start and end, which is no failure to start.
    return 0;
}

QStringList TmuxServerStarter::lastLines(const QString& tmux, const QString& paneId)
{
    QByteArray text;
    if (!runTmux(tmux,
                 {QStringLiteral("capture-pane"), QStringLiteral("-p"), QStringLiteral("-J"),
                  QStringLiteral("-S"), QStringLiteral("-200"), QStringLiteral("-t"), paneId},
                 &text))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // tmux's own notice and the console's empty input prompt are not the server's words.
        if (trimmed.isEmpty() || trimmed == QLatin1String("]") ||
            trimmed.startsWith(QLatin1String("Pane is dead")))
            continue;
        lines << line.trimmed();
    }
    return lines.mid(qMax<qsizetype>(0, lines.size() - kLastLines));
}

void TmuxServerStarter::removeEndedPanes(const QString& tmux)
{
    QByteArray panes;
    if (!runTmux(tmux,
                 {QStringLiteral("list-panes"), QStringLiteral("-s"), QStringLiteral("-t"), sessionTarget(),
                  QStringLiteral("-F"), QStringLiteral("#{pane_dead} #{pane_id}")},
                 &panes))
        return;
    for (const QByteArray& line : panes.split('\n')) {
        if (line.startsWith("1 %"))
            runTmux(tmux,
                    {QStringLiteral("kill-pane"), QStringLiteral("-t"), QString::fromLatin1(line.mid(2))});
    }
}

void TmuxServerStarter::openTerminalIfNoneAttached(const QString& tmux)
{
    QByteArray attached;
    if (!runTmux(tmux,
                 {QStringLiteral("display-message"), QStringLiteral("-p"), QStringLiteral("-t"),
                  windowTarget(), QStringLiteral("#{session_attached}")},
                 &attached) ||
        attached != "0")
        return;
    for (const QString& name : {QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")}) {
        const QString terminal = QStandardPaths::findExecutable(name);
        if (terminal.isEmpty())
            continue;
        if (DetachedProcess::start(terminal, {QStringLiteral("-e"), tmux, QStringLiteral("attach-session"),
                                              QStringLiteral("-t"), sessionTarget()}))
            return;
    }
}

bool TmuxServerStarter::runTmux(const QString& tmux, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.setProgram(tmux);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(kTmuxTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
