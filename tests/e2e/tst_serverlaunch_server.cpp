#include "GameServerFixture.h"
#include "MessageBoxWatcher.h"
#include "RconClient.h"
#include "StartedProgram.h"
#include "StatusLines.h"
#include "TempSettings.h"
#include "TmuxTestServer.h"

#include "console/EnhancedConsolePage.h"
#include "settings/BanIpList.h"
#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {
// Bans each address as the kicker would, on a list that starts empty.
void banAll(const StartedProgram& program, const QStringList& addresses)
{
    BanIpList* bans = program.windows->banList();
    QVERIFY(bans->entries().isEmpty());
    for (const QString& address : addresses)
        bans->append(address);
}

const QString kSession = QStringLiteral("Q3WinConsole");

// Points the launch at the test's server: its folder, port, safe arguments and rcon password, and a
// rotation of the given maps.
void aimAt(const StartedProgram& program, const GameServerFixture& server, const QStringList& maps)
{
    program.find<QLineEdit>(QStringLiteral("Q3DirEdit"))->setText(server.quakeDir());
    program.find<QLineEdit>(QStringLiteral("AddCmdLine"))->setText(server.safeCommandLineText());
    program.find<SpinField>(QStringLiteral("NetPort"))->setText(QString::number(server.port()));
    // Position 0 is the engine's free-for-all.
    program.find<QComboBox>(QStringLiteral("GameTypeBox"))->setCurrentIndex(0);
    auto* rotation = program.find<QListWidget>(QStringLiteral("RotateMapListBox"));
    rotation->clear();
    rotation->addItems(maps);
    program.find<QCheckBox>(QStringLiteral("AllowRCON_CB"))->setChecked(true);
    program.find<QLineEdit>(QStringLiteral("RCONEdit"))->setText(server.rconPassword());
}

// The value of a cvar from the server's answer to its name: "NAME" is:"VALUE^7" default:...
QString cvarValue(RconClient& rcon, const QString& name)
{
    const QString reply = rcon.ask(name);
    const QString head = QStringLiteral("\"%1\" is:\"").arg(name);
    const qsizetype from = reply.indexOf(head, 0, Qt::CaseInsensitive);
    const qsizetype to = reply.indexOf(QStringLiteral("^7\""), from);
    if (from < 0 || to < 0)
        return QStringLiteral("<no value in: %1>").arg(reply);
    return reply.mid(from + head.size(), to - from - head.size());
}

bool answers(RconClient& rcon, int timeoutMs = 15000)
{
    return QTest::qWaitFor(
        [&] { return rcon.ask(QStringLiteral("echo up"), 600).contains(QStringLiteral("up")); }, timeoutMs);
}

// Addresses 10.0.0.100 and on, each with its blank, to `length` characters.
QString banValue(int length)
{
    QString value;
    for (int i = 0; value.size() + 11 <= length; ++i)
        value += QStringLiteral("10.0.%1.%2 ").arg(i / 100).arg(100 + i % 100);
    // Widen the last addresses by a digit until the length is reached.
    QStringList entries = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = entries.size() - 1; value.size() < length && i >= 0; --i) {
        entries[i].replace(QStringLiteral("10.0."), QStringLiteral("10.10."));
        value = entries.join(QLatin1Char(' ')) + QLatin1Char(' ');
    }
    return value;
}

} // namespace

// The launch button against the real dedicated server, started in the test's own tmux server.
class ServerLaunchServerTest : public QObject
{
    Q_OBJECT
private slots:
    void launchRunsTheServerWithThePagesSettings();
    void consolePageGreetsAndChangesTheMap();
    void acceptedTextsReadBackExactly();
    void refusedStoredValueStartsNothing();
    void gameReadsAtMost255CharactersOfTheBanLine();
    void launchSaysWhichBansTheServerWillNotSee();
};

void ServerLaunchServerTest::launchRunsTheServerWithThePagesSettings()
{
    TempSettings settings;
    TmuxTestServer tmux;
    GameServerFixture server;
    QVERIFY(tmux.isValid() && server.isValid());
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    boxes.clear();

    aimAt(program, server, {QStringLiteral("oa_dm1"), QStringLiteral("aggressor")});
    program.find<QComboBox>(QStringLiteral("ServerTypeBox"))->setCurrentIndex(1);
    program.find<QComboBox>(QStringLiteral("StartMapBox"))->setCurrentIndex(0);
    QCOMPARE(program.find<QComboBox>(QStringLiteral("StartMapBox"))->currentText(), QStringLiteral("<none>"));

    auto* bots = program.find<QListWidget>(QStringLiteral("BotListBox1"));
    QStringList ticked;
    for (int row = 0; row < bots->count(); ++row) {
        QListWidgetItem* bot = bots->item(row);
        const bool wanted = bot->text() == QLatin1String("Sarge") || bot->text() == QLatin1String("Major");
        bot->setCheckState(wanted ? Qt::Checked : Qt::Unchecked);
        if (wanted)
            ticked << bot->text();
    }
    QCOMPARE(ticked.size(), 2);
    // No filler bots beyond the two ticked ones.
    program.find<QRadioButton>(QStringLiteral("BotRB2"))->setChecked(true);

    banAll(program, {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")});
    program.find<QCheckBox>(QStringLiteral("ebCB"))->setChecked(true);

    QVERIFY(program.launchServer());

    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(tmux.hasSession(kSession));
    // Answering with the script's rcon password proves the server ran the script.
    QVERIFY2(server.waitUntilAnswering(), qPrintable(tmux.capturePane(QStringLiteral("=Q3WinConsole:"))));
    RconClient stranger(server.port(), QStringLiteral("not") + server.rconPassword());
    QCOMPARE(stranger.ask(QStringLiteral("status")), QStringLiteral("Bad rconpassword.\n"));

    const QString status = server.rcon().ask(QStringLiteral("status"));
    QVERIFY2(status.startsWith(QStringLiteral("map: oa_dm1\n")), qPrintable(status));
    const QStringList players = StatusLines::players(status);
    QCOMPARE(players.size(), 2);
    QVERIFY2(StatusLines::hasBot(players, QStringLiteral("Sarge")) &&
                 StatusLines::hasBot(players, QStringLiteral("Major")),
             qPrintable(status));

    const QString banned = server.banListAfterRestart(QStringLiteral("oa_dm1"), QStringLiteral("192.0.2.9"));
    QVERIFY2(banned.contains(QStringLiteral("\"g_banIPs\" is:\"10.0.0.1 10.0.0.2 192.0.2.9 ")),
             qPrintable(banned));

    server.rcon().send(QStringLiteral("quit"), nullptr, 1000);
    // The ended server's pane stays, with its last output, until the next launch.
    QTRY_COMPARE_WITH_TIMEOUT(tmux.listPanes(QStringLiteral("#{pane_dead}")), QStringList{"1"}, 10000);
}

// The Enhanced Console page finds the console of the server the launch started, greets into it, and
// Go changes the map.
void ServerLaunchServerTest::consolePageGreetsAndChangesTheMap()
{
    TempSettings settings;
    TmuxTestServer tmux;
    GameServerFixture server;
    QVERIFY(tmux.isValid() && server.isValid());
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    boxes.clear();
    aimAt(program, server, {QStringLiteral("oa_dm1")});
    QVERIFY(program.launchServer());
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(server.waitUntilAnswering());

    EnhancedConsolePage* page = program.main()->enhancedConsolePage();
    QVERIFY(QTest::qWaitFor([&] { return page->serverFound(); }, 15000));
    // The game reads about twenty characters a second.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return tmux.capturePane(QStringLiteral("=Q3WinConsole:"))
                         .contains(QStringLiteral("Tarvo Interface Complete!"));
                 },
                 30000),
             qPrintable(tmux.capturePane(QStringLiteral("=Q3WinConsole:"))));
    QVERIFY(QTest::qWaitFor([&] { return !page->isTyping(); }, 10000));

    page->findChild<QComboBox*>(QStringLiteral("MapBox"))->setEditText(QStringLiteral("aggressor"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("MapButton")), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return server.rcon().ask(QStringLiteral("status")).startsWith(QStringLiteral("map: aggressor\n"));
        },
        30000));
    server.rcon().send(QStringLiteral("quit"), nullptr, 1000);
    // The ended server's pane stays, with its last output, until the next launch.
    QTRY_COMPARE_WITH_TIMEOUT(tmux.listPanes(QStringLiteral("#{pane_dead}")), QStringList{"1"}, 10000);
}

// Texts with ";", "//", "/*" and blanks reach the server whole, and nothing in them runs as a command.
void ServerLaunchServerTest::acceptedTextsReadBackExactly()
{
    TempSettings settings;
    TmuxTestServer tmux;
    GameServerFixture server;
    QVERIFY(tmux.isValid() && server.isValid());
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    boxes.clear();
    aimAt(program, server, {QStringLiteral("oa_dm1")});

    const QString name = QStringLiteral("Tarvo; quit //not /*a*/ comment  x");
    const QString motd = QStringLiteral("Hi;quit //there  \u00e9t\u00e9");
    const QString password = QStringLiteral("pw;quit//rest x");
    // The field takes 16 characters.
    const QString rconPassword = server.rconPassword().left(11) + QStringLiteral(";quit");
    program.find<QLineEdit>(QStringLiteral("ServerNameEdit"))->setText(name);
    program.find<QLineEdit>(QStringLiteral("MotdEdit"))->setText(motd);
    program.find<QLineEdit>(QStringLiteral("SrvPWEdit"))->setText(password);
    program.find<QLineEdit>(QStringLiteral("RCONEdit"))->setText(rconPassword);
    banAll(program,
           {QStringLiteral("10.0.0.1"), QStringLiteral("1.2.3.4\";quit;\""), QStringLiteral("10.0.0.1")});
    program.find<QCheckBox>(QStringLiteral("ebCB"))->setChecked(true);

    QVERIFY(program.launchServer());
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY2(program.main()->statusText().contains(QStringLiteral("\"1.2.3.4\";quit;\"\"")),
             qPrintable(program.main()->statusText()));

    // The whole password works; the fixture's own, a prefix of it, does not.
    RconClient rcon(server.port(), rconPassword);
    QVERIFY2(answers(rcon), qPrintable(tmux.capturePane(QStringLiteral("=Q3WinConsole:"))));
    QCOMPARE(server.rcon().ask(QStringLiteral("echo up")), QStringLiteral("Bad rconpassword.\n"));
    QCOMPARE(cvarValue(rcon, QStringLiteral("rconpassword")), rconPassword);
    QCOMPARE(cvarValue(rcon, QStringLiteral("sv_hostname")), name);
    QCOMPARE(cvarValue(rcon, QStringLiteral("g_motd")).toLatin1(), motd.toLatin1());
    QCOMPARE(cvarValue(rcon, QStringLiteral("g_password")), password);

    rcon.ask(QStringLiteral("map oa_dm1"), 20000);
    QVERIFY(answers(rcon));
    rcon.ask(QStringLiteral("addip 192.0.2.9"));
    QCOMPARE(cvarValue(rcon, QStringLiteral("g_banIPs")), QStringLiteral("10.0.0.1 192.0.2.9 "));

    rcon.send(QStringLiteral("quit"), nullptr, 1000);
    // The ended server's pane stays, with its last output, until the next launch.
    QTRY_COMPARE_WITH_TIMEOUT(tmux.listPanes(QStringLiteral("#{pane_dead}")), QStringList{"1"}, 10000);
}

// A settings file edited by hand with a value the script cannot hold: the launch names it and
// starts nothing.
void ServerLaunchServerTest::refusedStoredValueStartsNothing()
{
    TempSettings settings;
    TmuxTestServer tmux;
    GameServerFixture server;
    QVERIFY(tmux.isValid() && server.isValid());
    {
        SettingsStore store;
        // Settings saved before, so the loader takes them.
        store.WriteInt(QStringLiteral("General"), QStringLiteral("RestoreFlags"), 2);
        store.WriteValue(QStringLiteral("ProgramSettings"), QStringLiteral("QuakeDir"), server.quakeDir());
        store.WriteValue(QStringLiteral("MapSettings"), QStringLiteral("MapRotation"),
                         QStringLiteral("oa_dm1"));
        store.WriteValue(QStringLiteral("ServerSettings"), QStringLiteral("MOTD"),
                         QStringLiteral("hi\"; rconpassword \"open"));
    }
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    boxes.clear();
    QCOMPARE(program.find<QLineEdit>(QStringLiteral("MotdEdit"))->text(),
             QStringLiteral("hi\"; rconpassword \"open"));
    program.find<QLineEdit>(QStringLiteral("AddCmdLine"))->setText(server.safeCommandLineText());
    program.find<SpinField>(QStringLiteral("NetPort"))->setText(QString::number(server.port()));

    QVERIFY(program.launchServer());

    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("\"Msg of The Day\"")),
             qPrintable(boxes.texts().first()));
    QVERIFY(!QFile::exists(server.scriptPath()));
    QVERIFY(!tmux.hasSession(kSession));
    RconClient open(server.port(), QStringLiteral("open"));
    QVERIFY(open.ask(QStringLiteral("echo up"), 1500).isEmpty());
}

// Measured on the game: it reads g_banIPs up to 255 characters, and a longer value stops the server
// when the map starts.
void ServerLaunchServerTest::gameReadsAtMost255CharactersOfTheBanLine()
{
    for (const int length : {255, 256}) {
        GameServerFixture server;
        QVERIFY(server.isValid());
        const QString value = banValue(length);
        QCOMPARE(value.size(), length);
        QVERIFY(
            server.writeScript({QStringLiteral("rconpassword ") + server.rconPassword(),
                                QStringLiteral("map oa_dm1"), QStringLiteral("g_banIPs \"%1\"").arg(value)}));
        QVERIFY(server.startServer());
        if (length > 255) {
            // The game stops the server at its next frame.
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             return server.serverOutput().contains(
                                 QStringLiteral("length 256 exceeds MAX_CVAR_VALUE_STRING"));
                         },
                         15000),
                     qPrintable(server.serverOutput().right(2000)));
            QVERIFY(!server.rcon().ask(QStringLiteral("status"), 1500).startsWith(QStringLiteral("map:")));
        } else {
            QVERIFY2(server.waitUntilAnswering(), qPrintable(server.serverOutput().right(2000)));
            // The game takes g_banIPs as the map starts again, and a new ban rewrites it from what
            // it took.
            server.rcon().ask(QStringLiteral("map_restart 0"));
            QTest::qWait(1500);
            const QString status = server.rcon().ask(QStringLiteral("status"));
            QVERIFY2(status.startsWith(QStringLiteral("map: oa_dm1")), qPrintable(status));
            server.rcon().ask(QStringLiteral("addip 192.0.2.9"));
            // Every address was taken, the last one too; there was no room for one more.
            QCOMPARE(cvarValue(server.rcon(), QStringLiteral("g_banIPs")), value);
        }
        server.stopServer();
    }
}

// A ban list longer than the game reads: the launch writes what fits, says how many addresses the
// server will not see, and the server keeps its map.
void ServerLaunchServerTest::launchSaysWhichBansTheServerWillNotSee()
{
    TempSettings settings;
    TmuxTestServer tmux;
    GameServerFixture server;
    QVERIFY(tmux.isValid() && server.isValid());
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    boxes.clear();
    aimAt(program, server, {QStringLiteral("oa_dm1")});
    QStringList list;
    for (int i = 100; i < 140; ++i)
        list << QStringLiteral("10.0.0.%1").arg(i);
    banAll(program, list);
    program.find<QCheckBox>(QStringLiteral("ebCB"))->setChecked(true);

    QVERIFY(program.launchServer());
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY2(program.main()->statusText().contains(QStringLiteral("17 banned addresses will not be seen")),
             qPrintable(program.main()->statusText()));
    QVERIFY(server.waitUntilAnswering());

    server.rcon().ask(QStringLiteral("map_restart 0"));
    QTest::qWait(1500);
    QVERIFY(server.rcon().ask(QStringLiteral("status")).startsWith(QStringLiteral("map: oa_dm1")));
    server.rcon().ask(QStringLiteral("removeip 10.0.0.100"));
    QCOMPARE(cvarValue(server.rcon(), QStringLiteral("g_banIPs")),
             list.mid(1, 22).join(QLatin1Char(' ')) + QLatin1Char(' '));

    server.rcon().send(QStringLiteral("quit"), nullptr, 1000);
    // The ended server's pane stays, with its last output, until the next launch.
    QTRY_COMPARE_WITH_TIMEOUT(tmux.listPanes(QStringLiteral("#{pane_dead}")), QStringList{"1"}, 10000);
}

QTEST_MAIN(ServerLaunchServerTest)
#include "tst_serverlaunch_server.moc"
