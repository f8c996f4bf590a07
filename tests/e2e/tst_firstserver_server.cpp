/*
 * Runs the program as a new user whose only game files come from the installed openarena-server
 * package, and follows the whole first start. The properties window proposes that folder, and
 * accepting it stores it. The main page is then filled for a loopback server with rcon and two
 * bots. The launch writes an owner-only script and starts the server in tmux. Rcon replies prove
 * the script ran and both bots joined. When run as root, the second test reruns the first in a
 * child process as user 65534, because root ignores file modes.
 */
#include "GameServerFixture.h"
#include "MessageBoxWatcher.h"
#include "NamedControl.h"
#include "RconClient.h"
#include "StartedProgram.h"
#include "StatusLines.h"
#include "TempSettings.h"
#include "TmuxTestServer.h"

#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSession = QStringLiteral("Q3WinConsole");
const QString kOpenArena = QStringLiteral("/usr/lib/openarena-server");
constexpr uid_t kNobody = 65534;

// Keeps only the permission and setuid/setgid/sticky bits of st_mode, or returns 0 when stat
// fails, so a missing file never equals 0600.
unsigned fileMode(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777u : 0u;
}

// Every test server stays on loopback and off the master servers.
QString loopbackOnly()
{
    QString text = QStringLiteral("+set net_enabled 1 +set net_ip 127.0.0.1");
    for (int i = 1; i <= 5; ++i)
        text += QStringLiteral(" +set sv_master%1 \"\"").arg(i);
    return text;
}

// Points HOME at a fresh folder while it lives.
class FreshHome
{
public:
    // Saves HOME before replacing it and restores it in the destructor, so the change lasts
    // exactly as long as the object.
    explicit FreshHome(const QString& path) : m_old(qgetenv("HOME"))
    {
        QDir().mkpath(path);
        qputenv("HOME", QFile::encodeName(path));
    }
    ~FreshHome() { qputenv("HOME", m_old); }

private:
    // HOME as it was at construction; if HOME was unset, this is empty and the destructor sets
    // HOME to an empty value.
    QByteArray m_old;
};

} // namespace

// A new user with only the distribution's packages: the first start proposes the installed
// OpenArena server, and the launch button runs it.
class FirstServerTest : public QObject
{
    Q_OBJECT
private slots:
    void firstServerFromTheDistributionsPackages();
    void sameRunAsAUserWhoCannotWriteTheQuakeDirectory();
};

void FirstServerTest::firstServerFromTheDistributionsPackages()
{
    // Fails rather than skips when the engine or the package's baseoa folder is missing.
    QVERIFY2(QFileInfo(GameServerFixture::kEngine).isExecutable() &&
                 QFileInfo(kOpenArena + QStringLiteral("/baseoa")).isDir(),
             "the openarena-server package is not installed");
    TempSettings settings;
    // HOME sits inside the temporary settings folder, so the run starts with no game folder of its
    // own.
    FreshHome home(settings.path() + QStringLiteral("/home"));
    TmuxTestServer tmux;
    QVERIFY(tmux.isValid());
    const quint16 port = GameServerFixture::freeUdpPort();
    QVERIFY(port != 0);
    // generate() gives a 32-bit number, written here in base 36 after the pw prefix, so only a
    // server that ran this script's password can answer.
    const QString password = QStringLiteral("pw%1").arg(QRandomGenerator::global()->generate(), 0, 36);

    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    // Drops any boxes shown while loading, so the check after launch sees only boxes raised by the
    // launch.
    boxes.clear();

    // The proposal, accepted as it stands.
    TPropForm* properties = program.windows->properties();
    QCOMPARE(properties->quakeDirectory(), kOpenArena);
    QVERIFY2(properties->statusText().contains(kOpenArena), qPrintable(properties->statusText()));
    properties->show();
    QTest::mouseClick(control<QPushButton>(properties, QStringLiteral("Button1")), Qt::LeftButton);
    // Accepting stores the folder under ProgramSettings/QuakeDir, and the main page's game folder
    // list then offers baseoa.
    QCOMPARE(SettingsStore().ReadValue(QStringLiteral("ProgramSettings"), QStringLiteral("QuakeDir"), {}),
             kOpenArena);
    QVERIFY(program.find<QComboBox>(QStringLiteral("GameDirCombo"))->findText(QStringLiteral("baseoa")) >= 0);

    program.find<QLineEdit>(QStringLiteral("AddCmdLine"))->setText(loopbackOnly());
    program.find<SpinField>(QStringLiteral("NetPort"))->setText(QString::number(port));
    program.find<QComboBox>(QStringLiteral("ServerTypeBox"))->setCurrentIndex(1);
    program.find<QComboBox>(QStringLiteral("GameTypeBox"))->setCurrentIndex(0);
    auto* rotation = program.find<QListWidget>(QStringLiteral("RotateMapListBox"));
    rotation->clear();
    rotation->addItem(QStringLiteral("oa_dm1"));
    program.find<QCheckBox>(QStringLiteral("AllowRCON_CB"))->setChecked(true);
    program.find<QLineEdit>(QStringLiteral("RCONEdit"))->setText(password);
    auto* bots = program.find<QListWidget>(QStringLiteral("BotListBox1"));
    for (int row = 0; row < bots->count(); ++row) {
        QListWidgetItem* bot = bots->item(row);
        // Ticks exactly Sarge and Major and unticks every other bot; the status checks below
        // expect exactly these two players.
        const bool wanted = bot->text() == QLatin1String("Sarge") || bot->text() == QLatin1String("Major");
        bot->setCheckState(wanted ? Qt::Checked : Qt::Unchecked);
    }
    program.find<QRadioButton>(QStringLiteral("BotRB2"))->setChecked(true);

    QVERIFY(program.launchServer());

    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    // The script goes to the program's own data folder, not the package folder, and must be
    // readable and writable by its owner only, because it holds the rcon password.
    const QString script = settings.path() + QStringLiteral("/data/Trv/server/baseq3/trv2data.cfg");
    QCOMPARE(program.main()->statusText(), QStringLiteral("Server script written to ") + script);
    QCOMPARE(fileMode(script), 0600u);
    QVERIFY(tmux.hasSession(kSession));

    // Answering with the script's password proves the server ran the script; the bots join a moment
    // after the map has started.
    RconClient rcon(port, password);
    // On timeout, the failure message shows the tmux pane's text, which is the server's console
    // output.
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return rcon.ask(QStringLiteral("echo ready")).contains(QStringLiteral("ready")); }, 20000),
        qPrintable(tmux.capturePane(QStringLiteral("=Q3WinConsole:"))));
    // Declared outside the lambda so the failure message can show the last reply received.
    QString status;
    const bool joined = QTest::qWaitFor(
        [&] {
            status = rcon.ask(QStringLiteral("status"));
            return StatusLines::players(status).size() >= 2;
        },
        10000);
    QVERIFY2(joined, qPrintable(status));
    QVERIFY2(status.startsWith(QStringLiteral("map: oa_dm1\n")), qPrintable(status));
    const QStringList players = StatusLines::players(status);
    QVERIFY2(players.size() == 2, qPrintable(status));
    QVERIFY2(StatusLines::hasBot(players, QStringLiteral("Sarge")) &&
                 StatusLines::hasBot(players, QStringLiteral("Major")),
             qPrintable(status));

    rcon.send(QStringLiteral("quit"), nullptr, 1000);
    // The ended server's pane stays, with its last output, until the next launch.
    QTRY_COMPARE_WITH_TIMEOUT(tmux.listPanes(QStringLiteral("#{pane_dead}")), QStringList{"1"}, 10000);
}

void FirstServerTest::sameRunAsAUserWhoCannotWriteTheQuakeDirectory()
{
    if (::geteuid() != 0)
        QSKIP("Not root: the test above already ran as a user who cannot write the Quake directory.");
    // Root writes whatever the modes say; the same run goes to another user with a home of its own.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The home folder is handed to 65534 so the child can write its settings and files there.
    QCOMPARE(::chown(QFile::encodeName(home.path()).constData(), kNobody, kNobody), 0);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Drops variables that would point the child at the parent's config, data and runtime folders
    // or at its tmux server.
    for (const QString& name :
         {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME"),
          QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("TMUX"), QStringLiteral("TMUX_TMPDIR")})
        environment.remove(name);
    environment.insert(QStringLiteral("HOME"), home.path());
    // Temporary files made by the child go to a folder it owns.
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    // Lets the child create widgets without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv switches to uid and gid 65534 with no supplementary groups and runs this same
    // binary, naming only the first test, so the child runs just that test.
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("firstServerFromTheDistributionsPackages")});
    QVERIFY(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    // A zero exit alone is not enough, because a skipped test also exits with 0; the PASS line
    // shows the test really ran.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(
                 QStringLiteral("PASS   : FirstServerTest::firstServerFromTheDistributionsPackages()")),
             qPrintable(output));
}

QTEST_MAIN(FirstServerTest)
#include "tst_firstserver_server.moc"
