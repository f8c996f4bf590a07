#include "../shell/ShellFixture.h"
#include "GameServerFixture.h"
#include "MessageBoxWatcher.h"
#include "RconClient.h"
#include "StatusLines.h"
#include "TempSettings.h"
#include "TmuxTestServer.h"

#include "console/EnhancedConsolePage.h"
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

} // namespace

// The launch button against the real dedicated server, started in the test's own tmux server.
class ServerLaunchServerTest : public QObject
{
    Q_OBJECT
private slots:
    void launchRunsTheServerWithThePagesSettings();
    void consolePageGreetsAndChangesTheMap();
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

    auto* bans = program.find<QListWidget>(QStringLiteral("BanListBox"));
    bans->clear();
    bans->addItems({QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")});
    program.find<QCheckBox>(QStringLiteral("ebCB"))->setChecked(true);

    program.main()->toolButton(QStringLiteral("ToolButton7"))->click();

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
    program.main()->toolButton(QStringLiteral("ToolButton7"))->click();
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

QTEST_MAIN(ServerLaunchServerTest)
#include "tst_serverlaunch_server.moc"
