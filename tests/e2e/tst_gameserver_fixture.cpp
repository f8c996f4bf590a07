/*
 * Checks the test fixture against the real dedicated server in two ways. The first starts the
 * server directly with a script holding the rcon password, a map and two bots, then reads status
 * over rcon and checks the raw reply and the server's record of the command. The second builds the
 * script and command line from launch settings as the program does and starts them through the
 * tmux starter. It then checks the players, the refusal of a wrong password and the ban list after
 * a restart.
 */
#include "GameServerFixture.h"
#include "RconClient.h"
#include "StatusLines.h"
#include "TmuxTestServer.h"
#include "WaitForStart.h"
#include "launch/core/ServerCommandLine.h"
#include "launch/core/ServerScript.h"
#include "launch/core/TextFileEncoding.h"
#include "platform/TmuxServerStarter.h"

#include <QtTest>

class GameServerFixtureTest : public QObject
{
    Q_OBJECT
private slots:
    void directServerRunsItsScript();
    void launchThroughTmuxRunsTheBuiltScript();
};

void GameServerFixtureTest::directServerRunsItsScript()
{
    GameServerFixture server;
    QVERIFY(server.isValid());
    QVERIFY(server.writeScript({
        QStringLiteral("rconpassword ") + server.rconPassword(),
        QStringLiteral("bot_nochat 1"),
        QStringLiteral("map oa_dm1"),
        QStringLiteral("addbot Sarge 1"),
        QStringLiteral("addbot Major 1"),
    }));
    QVERIFY(server.startServer());
    QVERIFY2(server.waitUntilAnswering(), qPrintable(server.serverOutput()));

    const QString status = server.rcon().ask(QStringLiteral("status"));
    QVERIFY2(status.startsWith(QStringLiteral("map: oa_dm1\n")), qPrintable(status));
    const QStringList players = StatusLines::players(status);
    QCOMPARE(players.size(), 2);
    QVERIFY2(StatusLines::hasBot(players, QStringLiteral("Sarge")) &&
                 StatusLines::hasBot(players, QStringLiteral("Major")),
             qPrintable(status));
    // The first raw reply begins with four 0xff bytes and "print", the connectionless packet
    // header, followed directly by the status text.
    QVERIFY(server.rcon().lastDatagrams().first().startsWith("\xff\xff\xff\xffprint\nmap: oa_dm1\n"));

    server.stopServer();
    // The server prints every rcon command it runs, together with the sender's address.
    QVERIFY(server.serverOutput().contains(QStringLiteral("Rcon from 127.0.0.1: status")));
}

void GameServerFixtureTest::launchThroughTmuxRunsTheBuiltScript()
{
    TmuxTestServer tmux;
    GameServerFixture server;
    QVERIFY(tmux.isValid() && server.isValid());

    ServerLaunchSettings settings;
    settings.serverName = QStringLiteral("Tarvo end-to-end");
    settings.gameTypeIndex = 0;
    settings.maxPlayers = 8;
    // Two maps are in rotation, yet status must show the first, oa_dm1.
    settings.rotation = {QStringLiteral("oa_dm1"), QStringLiteral("aggressor")};
    settings.allowRcon = true;
    settings.rconPassword = server.rconPassword();
    settings.banListEnabled = true;
    settings.banList = {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};
    settings.botChat = true;
    settings.botLevel = 1;
    // Angel is listed but unticked, so only Major and Sarge may join.
    settings.bots = {
        {QStringLiteral("Angel"), false}, {QStringLiteral("Major"), true}, {QStringLiteral("Sarge"), true}};
    settings.netPortText = QString::number(server.port());
    // The index comes from the type's name rather than from a fixed position.
    settings.serverTypeIndex = NormalisedServerTypeIndex(QStringLiteral("Dedicated"));
    settings.addCmdLine = server.safeCommandLineText();

    QFile script(ServerScriptPath(server.quakeDir()));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script is encoded exactly as the program writes it, at the path the program uses for the
    // game folder.
    script.write(EncodeTextFile(BuildServerScript(settings)));
    script.close();
    const QString commandLine = BuildServerCommandLine(settings);
    // The built line must pass CommandLineFits, and the failure message shows the line.
    QVERIFY2(CommandLineFits(commandLine), qPrintable(commandLine));

    TmuxServerStarter starter;
    QCOMPARE(waitForStart(starter, commandLine, server.quakeDir()).code, ServerStarter::kStillRunning);
    QVERIFY(tmux.hasSession(QStringLiteral("Q3WinConsole")));
    QVERIFY2(server.waitUntilAnswering(), qPrintable(tmux.capturePane(QStringLiteral("=Q3WinConsole:"))));

    const QString status = server.rcon().ask(QStringLiteral("status"));
    QVERIFY2(status.startsWith(QStringLiteral("map: oa_dm1\n")), qPrintable(status));
    const QStringList players = StatusLines::players(status);
    QCOMPARE(players.size(), 2);
    QVERIFY2(StatusLines::hasBot(players, QStringLiteral("Sarge")) &&
                 StatusLines::hasBot(players, QStringLiteral("Major")),
             qPrintable(status));

    RconClient intruder(server.port(), QStringLiteral("wrong") + server.rconPassword());
    // Prefixing the real password makes one that differs from it, and that must get only the
    // refusal text.
    QCOMPARE(intruder.ask(QStringLiteral("status")), QStringLiteral("Bad rconpassword.\n"));

    const QString bans = server.banListAfterRestart(QStringLiteral("oa_dm1"), QStringLiteral("192.0.2.9"));
    QVERIFY2(bans.contains(QStringLiteral("\"g_banIPs\" is:\"10.0.0.1 10.0.0.2 192.0.2.9 ")),
             qPrintable(bans));

    server.rcon().send(QStringLiteral("quit"), nullptr, 1000);
    // The ended server's pane stays, with its last output, until the next launch.
    QTRY_COMPARE(tmux.listPanes(QStringLiteral("#{pane_dead}")), QStringList{"1"});
}

// Nothing here shows a widget, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(GameServerFixtureTest)
#include "tst_gameserver_fixture.moc"
