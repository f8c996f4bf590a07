/*
 * Builds a private Quake tree in a temporary folder, picks a free loopback port and a password,
 * and runs the real dedicated engine there. The constructor decides whether the fixture is valid.
 * writeScript has to come before startServer because the engine runs the script at launch.
 * waitUntilAnswering then proves over rcon that this server is up, and stopServer, which the
 * destructor also calls, shuts it down. All rcon traffic goes through one client bound to the
 * chosen port.
 */
#include "GameServerFixture.h"

#include "RconClient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QUdpSocket>

const QString GameServerFixture::kEngine = QStringLiteral("/usr/lib/ioquake3/ioq3ded");
const QString GameServerFixture::kDataPath = QStringLiteral("/usr/lib/openarena-server");

namespace {

QString randomToken()
{
    // A 64-bit random number written in base 36, so each fixture's password and each wait's token
    // are unlikely to repeat.
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

QString quotedIfNeeded(const QString& argument)
{
    // Empty arguments are quoted too, so the blank master server values stay on a command line as
    // "" instead of vanishing.
    if (argument.isEmpty() || argument.contains(QLatin1Char(' ')))
        return QLatin1Char('"') + argument + QLatin1Char('"');
    return argument;
}

} // namespace

GameServerFixture::GameServerFixture() : m_rconPassword(QStringLiteral("pw") + randomToken())
{
    // Made at once with port 0, so rcon() has an object to return even when the fixture turns out
    // invalid.
    m_rcon = std::make_unique<RconClient>(0, m_rconPassword);
    if (!m_dir.isValid() || !QFileInfo(kEngine).isExecutable())
        return;
    const QDir root(m_dir.path());
    if (!root.mkpath(QStringLiteral("quake/baseq3")) ||
        !QFile::link(kEngine, root.filePath(QStringLiteral("quake/ioq3ded"))))
        return;
    m_port = freeUdpPort();
    m_valid = m_port != 0;
    m_rcon = std::make_unique<RconClient>(m_port, m_rconPassword);
}

GameServerFixture::~GameServerFixture()
{
    stopServer();
}

QString GameServerFixture::quakeDir() const
{
    return m_dir.filePath(QStringLiteral("quake"));
}

QString GameServerFixture::scriptPath() const
{
    return quakeDir() + QStringLiteral("/baseq3/trv2data.cfg");
}

QStringList GameServerFixture::safeArguments() const
{
    QStringList arguments{QStringLiteral("+set"), QStringLiteral("net_enabled"), QStringLiteral("1"),
                          QStringLiteral("+set"), QStringLiteral("net_ip"),      QStringLiteral("127.0.0.1")};
    // Clears sv_master1 to sv_master5 with empty values.
    for (int i = 1; i <= 5; ++i)
        arguments << QStringLiteral("+set") << QStringLiteral("sv_master%1").arg(i) << QString();
    arguments << QStringLiteral("+set") << QStringLiteral("com_basegame") << QStringLiteral("baseoa")
              << QStringLiteral("+set") << QStringLiteral("fs_basepath") << kDataPath
              << QStringLiteral("+set") << QStringLiteral("fs_homepath") << quakeDir();
    return arguments;
}

QString GameServerFixture::safeCommandLineText() const
{
    QStringList words;
    for (const QString& argument : safeArguments())
        words << quotedIfNeeded(argument);
    return words.join(QLatin1Char(' '));
}

bool GameServerFixture::writeScript(const QStringList& lines) const
{
    QFile file(scriptPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return file.write(bytes) == bytes.size();
}

bool GameServerFixture::startServer()
{
    // Refuses an invalid fixture, and refuses a second start while the first server still runs.
    if (!m_valid || m_server.state() != QProcess::NotRunning)
        return false;
    QStringList arguments{QStringLiteral("+set"), QStringLiteral("dedicated"), QStringLiteral("1"),
                          QStringLiteral("+set"), QStringLiteral("net_port"),  QString::number(m_port)};
    arguments << safeArguments() << QStringLiteral("+set") << QStringLiteral("fs_game")
              << QStringLiteral("baseq3") << QStringLiteral("+exec") << QStringLiteral("trv2data.cfg");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME points at the Quake folder too, so nothing the engine resolves from HOME leads outside
    // the temporary folder.
    environment.insert(QStringLiteral("HOME"), quakeDir());
    m_server.setProcessEnvironment(environment);
    m_server.setWorkingDirectory(quakeDir());
    // Into a file: a pipe nobody reads would fill and stop the server.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")));
    m_server.setStandardInputFile(QProcess::nullDevice());
    m_server.start(quakeDir() + QStringLiteral("/ioq3ded"), arguments);
    return m_server.waitForStarted(5000);
}

bool GameServerFixture::waitUntilAnswering(int timeoutMs)
{
    if (!m_valid)
        return false;
    // A token of our own in the reply proves it is this server that answers, with this password.
    const QString token = QStringLiteral("ready") + randomToken();
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QString reply;
        // Each try waits up to 600 ms for the echo and then pauses 200 ms.
        if (m_rcon->send(QStringLiteral("echo ") + token, &reply, 600) && reply.contains(token))
            return true;
        if (!reply.isEmpty() && !reply.contains(token))
            return false; // someone else's server, or a wrong password
        QThread::msleep(200);
    }
    return false;
}

void GameServerFixture::stopServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_rcon->send(QStringLiteral("quit"), nullptr, 1000);
    // Each stage gets five seconds: quit over rcon, then terminate, then kill. This way a hung
    // server still ends before the destructor's members, the temporary folder among them, are torn
    // down.
    if (!m_server.waitForFinished(5000)) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
}

QString GameServerFixture::serverOutput() const
{
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

RconClient& GameServerFixture::rcon()
{
    return *m_rcon;
}

quint16 GameServerFixture::freeUdpPort()
{
    // The engine moves to the next ports when its own is taken: keep a few free after it too.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QUdpSocket probe;
        // Binding to port 0 lets the system pick a free port; the probe is closed so that the
        // engine can take the port.
        if (!probe.bind(QHostAddress::LocalHost, 0))
            continue;
        const quint16 port = probe.localPort();
        probe.close();
        // Ports above 65000 are skipped, so the three ports checked below stay within range.
        if (port > 65000)
            continue;
        bool allFree = true;
        // Each check socket is freed at the end of its turn. For port 50000 the loop binds 50000,
        // 50001 and 50002 one at a time, and 50000 is returned only if all three bind.
        for (quint16 next = port; next < port + 3 && allFree; ++next) {
            QUdpSocket check;
            allFree = check.bind(QHostAddress::LocalHost, next);
        }
        if (allFree)
            return port;
    }
    // Zero after twenty failed tries, which leaves the constructor's fixture invalid.
    return 0;
}

QString GameServerFixture::banListAfterRestart(const QString& map, const QString& address)
{
    // The result is empty if the map change gets no reply within 20 s, or if the server stops
    // answering afterwards.
    if (rcon().ask(QStringLiteral("map ") + map, 20000).isEmpty() || !waitUntilAnswering())
        return {};
    rcon().ask(QStringLiteral("addip ") + address);
    return rcon().ask(QStringLiteral("g_banIPs"));
}
