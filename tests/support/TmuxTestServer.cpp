/*
 * Runs tmux commands against a private tmux server whose socket folder is a temporary folder. The
 * constructor sets TMUX_TMPDIR and clears TMUX, and the destructor kills that server before
 * restoring both. run is the one path that every other method takes to reach tmux.
 */
#include "TmuxTestServer.h"

#include <QProcess>

TmuxTestServer::TmuxTestServer()
    : m_oldTmuxTmpdir(qgetenv("TMUX_TMPDIR")), m_oldTmux(qgetenv("TMUX")),
      m_hadTmuxTmpdir(qEnvironmentVariableIsSet("TMUX_TMPDIR")), m_hadTmux(qEnvironmentVariableIsSet("TMUX"))
{
    qputenv("TMUX_TMPDIR", m_dir.path().toLocal8Bit());
    qunsetenv("TMUX");
}

TmuxTestServer::~TmuxTestServer()
{
    killServer();
    if (m_hadTmuxTmpdir)
        qputenv("TMUX_TMPDIR", m_oldTmuxTmpdir);
    else
        qunsetenv("TMUX_TMPDIR");
    // When TMUX was unset at construction it stays cleared, so nothing more is needed.
    if (m_hadTmux)
        qputenv("TMUX", m_oldTmux);
}

bool TmuxTestServer::run(const QStringList& arguments, QByteArray* output) const
{
    QProcess process;
    // The child's environment names this server's folder itself and drops TMUX, so each call
    // reaches this server even if the process environment has changed since construction.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMUX_TMPDIR"), m_dir.path());
    environment.remove(QStringLiteral("TMUX"));
    process.setProcessEnvironment(environment);
    // With stdin on the null device, tmux cannot block waiting for terminal input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("tmux"), arguments);
    // A tmux that runs past 10 s is killed and reaped, and the call counts as failed.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TmuxTestServer::hasSession(const QString& name) const
{
    // The "=" prefix makes tmux match the exact session name rather than a prefix of it.
    return run({QStringLiteral("has-session"), QStringLiteral("-t"), QLatin1Char('=') + name});
}

QString TmuxTestServer::capturePane(const QString& target) const
{
    QByteArray text;
    run({QStringLiteral("capture-pane"), QStringLiteral("-p"), QStringLiteral("-J"), QStringLiteral("-t"),
         target},
        &text);
    return QString::fromLocal8Bit(text);
}

QStringList TmuxTestServer::listPanes(const QString& format) const
{
    QByteArray text;
    // Empty output returns an empty list rather than splitting into one empty string.
    if (!run({QStringLiteral("list-panes"), QStringLiteral("-a"), QStringLiteral("-F"), format}, &text) ||
        text.isEmpty())
        return {};
    return QString::fromLocal8Bit(text).split(QLatin1Char('\n'));
}

void TmuxTestServer::killServer() const
{
    run({QStringLiteral("kill-server")});
}
