#include "StandInConsole.h"

#include <QFile>
#include <QTest>

StandInConsole::StandInConsole(const TmuxTestServer& tmux) : m_tmux(tmux) {}

QString StandInConsole::recordPath() const
{
    return m_dir.filePath(QStringLiteral("typed-%1.bin").arg(m_runs));
}

bool StandInConsole::start(const QString& sessionName)
{
    ++m_runs;
    // The shell makes the file only after the terminal is raw, so its existence says the
    // recorder is ready and every later byte reaches it unchanged.
    const QString command = QStringLiteral("stty raw -echo && exec cat > '%1'").arg(recordPath());
    const QStringList newSession{QStringLiteral("new-session"),
                                 QStringLiteral("-d"),
                                 QStringLiteral("-s"),
                                 sessionName,
                                 QStringLiteral("-x"),
                                 QStringLiteral("200"),
                                 QStringLiteral("-y"),
                                 QStringLiteral("50"),
                                 command};
    // Right after its last session ends, the tmux server may still be exiting and drop a new
    // client; the next try starts a fresh server.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0)
            QTest::qWait(200);
        started = m_tmux.run(newSession);
    }
    if (!started)
        return false;
    return QTest::qWaitFor([this] { return QFile::exists(recordPath()); }, 10000);
}

void StandInConsole::stop(const QString& sessionName)
{
    m_tmux.run({QStringLiteral("kill-session"), QStringLiteral("-t"), QLatin1Char('=') + sessionName});
}

QByteArray StandInConsole::received() const
{
    QFile file(recordPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool StandInConsole::waitForSize(qsizetype size, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return received().size() >= size; }, timeoutMs);
}

bool StandInConsole::waitForTail(const QByteArray& tail, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return received().endsWith(tail); }, timeoutMs);
}
