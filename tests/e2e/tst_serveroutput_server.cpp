/*
 * End-to-end tests that start the whole program, point its server form at a real dedicated server
 * from GameServerFixture, and launch it inside a tmux server owned by the test. Each test builds
 * the same stack in the same order: temporary settings, tmux, server fixture, message-box watcher,
 * then the program. The watcher is cleared after loading so only boxes raised by the launch count.
 * The tests then watch the Server Output window text, the keeper's running state and its
 * notification signal through three cases: an engine that cannot start, a crash with auto-restart
 * on and off, and live output ended by Stop.
 */
#include "GameServerFixture.h"
#include "MessageBoxWatcher.h"
#include "NamedControl.h"
#include "RconClient.h"
#include "StartedProgram.h"
#include "TempSettings.h"
#include "TmuxTestServer.h"

#include "console/EnhancedConsolePage.h"
#include "console/ServerOutputWindow.h"
#include "launch/ServerKeeper.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <csignal>

namespace {

// Fills the program's form by control object name so a launch uses the fixture's folder, port and
// RCON password; extra is appended to the command line, e.g. " +set fs_basepath /tmp/x". RCON is
// switched on so answers() and rcon() can reach the launched server.
void aimAt(const StartedProgram& program, const GameServerFixture& server, const QString& extra = {})
{
    program.find<QLineEdit>(QStringLiteral("Q3DirEdit"))->setText(server.quakeDir());
    program.find<QLineEdit>(QStringLiteral("AddCmdLine"))->setText(server.safeCommandLineText() + extra);
    program.find<SpinField>(QStringLiteral("NetPort"))->setText(QString::number(server.port()));
    program.find<QComboBox>(QStringLiteral("GameTypeBox"))->setCurrentIndex(0);
    auto* rotation = program.find<QListWidget>(QStringLiteral("RotateMapListBox"));
    // Cleared first so the rotation holds exactly one map whatever the stored settings put there.
    rotation->clear();
    rotation->addItem(QStringLiteral("oa_dm1"));
    program.find<QCheckBox>(QStringLiteral("AllowRCON_CB"))->setChecked(true);
    program.find<QLineEdit>(QStringLiteral("RCONEdit"))->setText(server.rconPassword());
}

// The engine's process: the pane's own process, or its child when a shell stands between.
qint64 enginePid(const TmuxTestServer& tmux)
{
    // Each entry reads "<dead flag> <pid>", e.g. "0 4321" for a live pane whose process is 4321.
    const QStringList panes = tmux.listPanes(QStringLiteral("#{pane_dead} #{pane_pid}"));
    for (const QString& pane : panes) {
        // A leading "1" marks a dead pane, which has no engine to find.
        if (!pane.startsWith(QLatin1String("0 ")))
            continue;
        // mid(2) drops the "0 " prefix and leaves the pid text.
        const QString pid = pane.mid(2);
        // Linux procfs lists the main thread's child pids separated by spaces; e.g. "4400 " trims
        // and splits to "4400".
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
        if (children.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> child = children.readAll().trimmed().split(' ');
            // An empty file means no child, so the pane's own process is the engine; a file that
            // cannot be opened falls through the same way.
            if (!child.value(0).isEmpty())
                return child.value(0).toLongLong();
        }
        // Returns at the first live pane; later panes are never looked at.
        return pid.toLongLong();
    }
    // 0 when no pane is live, which the caller's pid > 0 check rejects.
    return 0;
}

// True only when an RCON echo answered within 500 ms contains "alive"; used to tell whether
// anything still listens on the port after a crash or stop.
bool answers(const GameServerFixture& server)
{
    RconClient rcon(server.port(), server.rconPassword());
    return rcon.ask(QStringLiteral("echo alive"), 500).contains(QStringLiteral("alive"));
}

} // namespace

// The running server made visible, against the real dedicated server in the test's own tmux.
class ServerOutputServerTest : public QObject
{
    Q_OBJECT
private slots:
    void failedStartShowsTheEnginesReason();
    void crashedServerIsRestartedWhenAsked_data();
    void crashedServerIsRestartedWhenAsked();
    void liveOutputAndStop();
};

// The engine starts but exits at once because its base path is an empty folder; the expected
// result is one message box quoting the engine, a dead pane, and no restart.
void ServerOutputServerTest::failedStartShowsTheEnginesReason()
{
    TempSettings settings;
    TmuxTestServer tmux;
    GameServerFixture server;
    QTemporaryDir empty;
    QVERIFY(tmux.isValid() && server.isValid() && empty.isValid());
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    // Cleared after loading so any box shown during startup is not counted as the launch's.
    boxes.clear();
    // The engine runs but its data folder holds no game.
    aimAt(program, server, QStringLiteral(" +set fs_basepath ") + empty.path());
    QVERIFY(program.launchServer());

    // Waits up to 20 s for exactly the first box.
    QVERIFY(boxes.waitForBoxes(1, 20000));
    const QString box = boxes.texts().value(0);
    QVERIFY2(box.startsWith(QStringLiteral("The server ended with status ")), qPrintable(box));
    // The engine's own reason comes on a line after the status line.
    QVERIFY2(box.contains(QStringLiteral("\nCouldn't load default.cfg")), qPrintable(box));
    // The box may hold at most 22 line breaks, so only a bounded part of the engine's output is
    // quoted.
    QVERIFY2(box.count(QLatin1Char('\n')) <= 2 + 20, qPrintable(box));
    // The pane stays for a look of one's own.
    QCOMPARE(tmux.listPanes(QStringLiteral("#{pane_dead}")), QStringList{"1"});
    // A failed start leaves the keeper stopped.
    QVERIFY(!program.windows->keeper()->isRunning());
}

void ServerOutputServerTest::crashedServerIsRestartedWhenAsked_data()
{
    // Each row runs the crash test once, with the auto-restart box set to the row's value.
    QTest::addColumn<bool>("restart");
    QTest::newRow("restart on") << true;
    QTest::newRow("restart off") << false;
}

void ServerOutputServerTest::crashedServerIsRestartedWhenAsked()
{
    QFETCH(bool, restart);
    TempSettings settings;
    TmuxTestServer tmux;
    GameServerFixture server;
    QVERIFY(tmux.isValid() && server.isValid());
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    boxes.clear();
    aimAt(program, server);
    program.find<QCheckBox>(QStringLiteral("AutoRestartCB"))->setChecked(restart);
    // Records each notification the keeper emits: two are expected by the time a restarted server
    // answers, exactly one when restart is off.
    QSignalSpy notifications(program.windows->keeper(), &ServerKeeper::notification);
    ServerOutputWindow* output = program.windows->serverOutput();
    QVERIFY(program.launchServer());
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(server.waitUntilAnswering());

    // The pid is checked to be the dedicated server binary before it is signalled, so the signal
    // cannot land on a shell or an unrelated process.
    const qint64 pid = enginePid(tmux);
    QVERIFY(pid > 0);
    QVERIFY(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                .symLinkTarget()
                .contains(QStringLiteral("ioq3ded")));
    // SIGSEGV makes an unrequested end that looks like a crash; kill returns 0 when the signal was
    // sent.
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGSEGV), 0);

    // The window must report the end within 5 s whatever the restart setting.
    QVERIFY2(QTest::qWaitFor(
                 [&] { return output->outputText().contains(QStringLiteral("*** The server ended")); }, 5000),
             qPrintable(output->outputText()));
    if (restart) {
        // The window has told of the restart, and the server answers again. Asked in that order:
        // asking the server blocks for a while, and the restart needs the event loop meanwhile.
        const QString restarted =
            QStringLiteral("*** The server was started again on port %1.").arg(server.port());
        // On failure only the last 3000 characters of output are printed, to keep the message
        // readable.
        QVERIFY2(QTest::qWaitFor([&] { return output->outputText().contains(restarted) && answers(server); },
                                 10000),
                 qPrintable(output->outputText().right(3000)));
        QCOMPARE(notifications.size(), 2);
        QVERIFY(program.windows->keeper()->isRunning());
        QVERIFY2(control<QLabel>(output, QStringLiteral("StateLabel"))
                     ->text()
                     .contains(QString::number(server.port())),
                 qPrintable(control<QLabel>(output, QStringLiteral("StateLabel"))->text()));
        // A quit sent over RCON is, from the keeper's side, another end it did not ask for.
        server.rcon().send(QStringLiteral("quit"), nullptr, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!program.windows->keeper()->isRunning(), 10000);
        // That end was not asked for either: it is started again too, so stop it for good.
        QTRY_VERIFY_WITH_TIMEOUT(program.windows->keeper()->isRunning(), 10000);
        // Stop is the requested end, after which the keeper stays stopped.
        QTest::mouseClick(control<QPushButton>(output, QStringLiteral("StopButton")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!program.windows->keeper()->isRunning(), 10000);
    } else {
        // Waits the restart delay plus 2 s, so any restart would have come by now.
        QTest::qWait(ServerKeeper::kRestartDelayMs + 2000);
        QVERIFY(!answers(server));
        // Only the end itself was notified, with the status text at its start.
        QCOMPARE(notifications.size(), 1);
        QVERIFY2(
            notifications.at(0).at(0).toString().startsWith(QStringLiteral("The server ended with status")),
            qPrintable(notifications.at(0).at(0).toString()));
        QVERIFY(!output->outputText().contains(QStringLiteral("started again")));
        // The state label is back to its idle text.
        QCOMPARE(control<QLabel>(output, QStringLiteral("StateLabel"))->text(),
                 QStringLiteral("No server is running."));
    }
    // Crash handling speaks through the window and notifications; no message box may appear in
    // either row.
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

// Output arrives as the server prints it; Stop Server ends it, and no restart follows.
void ServerOutputServerTest::liveOutputAndStop()
{
    // Auto-restart is switched on below on purpose, to show that Stop suppresses it.
    TempSettings settings;
    TmuxTestServer tmux;
    GameServerFixture server;
    QVERIFY(tmux.isValid() && server.isValid());
    MessageBoxWatcher boxes;
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    boxes.clear();
    aimAt(program, server);
    program.find<QCheckBox>(QStringLiteral("AutoRestartCB"))->setChecked(true);
    QSignalSpy notifications(program.windows->keeper(), &ServerKeeper::notification);

    ServerOutputWindow* output = program.windows->serverOutput();
    // The window exists before it is shown; its title and idle label are checked before any
    // launch.
    QCOMPARE(output->windowTitle(), QStringLiteral("Server Output"));
    QCOMPARE(control<QLabel>(output, QStringLiteral("StateLabel"))->text(),
             QStringLiteral("No server is running."));
    // Opened the way a user would, through the button on the enhanced console page.
    control<QPushButton>(program.main()->enhancedConsolePage(), QStringLiteral("ServerOutputButton"))
        ->click();
    QVERIFY(QTest::qWaitForWindowExposed(output));

    QVERIFY(program.launchServer());
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QVERIFY(server.waitUntilAnswering());
    // Checked at once first, then waited for up to 2 s only if the startup line has not yet
    // arrived.
    QVERIFY2(output->outputText().contains(QStringLiteral("----- FS_Startup -----")) ||
                 QTest::qWaitFor(
                     [&] { return output->outputText().contains(QStringLiteral("----- FS_Startup -----")); },
                     2000),
             qPrintable(output->outputText()));

    // Colour codes are taken out; markup stays as typed.
    server.rcon().send(QStringLiteral("say ^1Hello <b>there</b>"), nullptr, 200);
    // The said text must arrive with the ^1 colour code removed and the HTML-like tags left as
    // plain text.
    QVERIFY2(QTest::qWaitFor(
                 [&] { return output->outputText().contains(QStringLiteral("Hello <b>there</b>")); }, 2000),
             qPrintable(output->outputText().right(2000)));
    // The raw colour code must not appear anywhere in the output.
    QVERIFY(!output->outputText().contains(QStringLiteral("^1Hello")));
    // For looking at the window with a real server's output.
    if (const QString folder = qEnvironmentVariable("TARVO_SCREENSHOTS"); !folder.isEmpty())
        output->grab().save(folder + QStringLiteral("/server_output_live.png"));

    QTest::mouseClick(control<QPushButton>(output, QStringLiteral("StopButton")), Qt::LeftButton);
    // Checked right after the click with no wait: the note is written as the click is handled.
    QVERIFY(output->outputText().contains(QStringLiteral("*** Sent \"quit\" to the server's console.")));
    // The server gets up to 10 s to exit after the quit.
    QTRY_VERIFY_WITH_TIMEOUT(output->outputText().contains(QStringLiteral("*** The server has stopped")),
                             10000);
    QCOMPARE(control<QLabel>(output, QStringLiteral("StateLabel"))->text(),
             QStringLiteral("No server is running."));
    // With nothing running, Stop is disabled.
    QVERIFY(!control<QPushButton>(output, QStringLiteral("StopButton"))->isEnabled());
    // Waits past the restart delay; then no server answers, the keeper is stopped, and a requested
    // stop raised no notification at all.
    QTest::qWait(ServerKeeper::kRestartDelayMs + 2000);
    QVERIFY(!answers(server));
    QVERIFY(!program.windows->keeper()->isRunning());
    QCOMPARE(notifications.size(), 0);
    // The ended server's output stays to be read.
    QVERIFY(output->outputText().contains(QStringLiteral("Hello <b>there</b>")));
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
}

// QTEST_MAIN creates a full application object, which the windows and mouse clicks need.
QTEST_MAIN(ServerOutputServerTest)
#include "tst_serveroutput_server.moc"
