#include "platform/TmuxServerStarter.h"

#include "TmuxTestServer.h"
#include "WaitForStart.h"

#include <QtTest>

namespace {

// Writes an executable stand-in for the engine that records its working directory and its
// arguments (one per line, each between < and >) next to itself, then runs `behaviour`.
bool writeStandIn(const QString& path, const QString& behaviour)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Each record is first written to a .tmp file and then renamed, so a record that QTRY_VERIFY
    // sees existing is already complete; the working directory is recorded before the arguments.
    file.write("#!/bin/sh\n"
               "pwd > \"$0.cwd.tmp\" && mv \"$0.cwd.tmp\" \"$0.cwd\"\n"
               "for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done > \"$0.args.tmp\"\n"
               "mv \"$0.args.tmp\" \"$0.args\"\n");
    file.write(behaviour.toUtf8() + '\n');
    file.close();
    // Only the owner may read, write and run the script; the permission call's result is what the
    // caller checks.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString readRecorded(const QString& path)
{
    QFile file(path);
    // A record that cannot be opened reads as an empty string, which recordedArguments turns into
    // no arguments.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList recordedArguments(const QString& path)
{
    QStringList arguments;
    for (const QString& line : readRecorded(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        arguments << line.mid(1, line.size() - 2);
    return arguments;
}

} // namespace

class TmuxServerStarterTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsInItsSession_data();
    void startsInItsSession();
    void refusesWithoutProgram_data();
    void refusesWithoutProgram();
    void programAloneGetsNoArguments();
    void nextStartClearsEndedPanes();
    void secondStartOpensSecondWindow();
    void resolvesProgramInOrder_data();
    void resolvesProgramInOrder();
    void opensTerminalOnDesktop();
};

void TmuxServerStarterTest::initTestCase()
{
    // No terminal windows from tests, unless a test asks for one.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
}

void TmuxServerStarterTest::startsInItsSession_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<int>("waitMs"); // generous where the program ends, so a slow machine still sees it end
    QTest::addColumn<int>("expectedCode");
    QTest::addColumn<QString>("lastLine"); // the last console line kept for an ended server

    QTest::newRow("still running") << "quake"
                                   << "exec sleep 60" << 100 << 259 << "";
    QTest::newRow("ended with status 3") << "quake"
                                         << "echo 'Couldn^1t load <b>default.cfg</b>'; exit 3" << 30000 << 3
                                         << "Couldn^1t load <b>default.cfg</b>";
    QTest::newRow("ended with status 0") << "quake"
                                         << "echo bye; exit 0" << 30000 << 0 << "bye";
    // A crash at start is an end with a status, never "could not be started".
    QTest::newRow("killed by a signal") << "quake"
                                        << "echo crashing; kill -9 $$" << 30000 << 137 << "crashing";
    // The folder name mixes blanks, a tmux format and a #() command; if tmux ever ran it, touch
    // would leave a file named pwned, which the test looks for.
    QTest::newRow("folder name with blanks and tmux formats") << "my quake #{session_name} #(touch pwned) ;"
                                                              << "exec sleep 60" << 100 << 259 << "";
}

void TmuxServerStarterTest::startsInItsSession()
{
    QFETCH(QString, folderName);
    QFETCH(QString, behaviour);
    QFETCH(int, waitMs);
    QFETCH(int, expectedCode);
    QFETCH(QString, lastLine);

    TmuxTestServer tmux;
    QTemporaryDir root;
    QVERIFY(tmux.isValid() && root.isValid());
    const QString quakeDir = root.filePath(folderName);
    QVERIFY(QDir().mkpath(quakeDir));
    const QString program = quakeDir + QStringLiteral("/ioq3ded");
    QVERIFY(writeStandIn(program, behaviour));

    // quake3.exe itself is not passed on: the recorded arguments begin with +set. Quotes make "My
    // Server" one argument with both blanks and "" an empty one. Semicolons, the backslash, #{}, $
    // and backticks arrive literally, and the trailing blank adds nothing.
    const QString commandLine = QStringLiteral(
        "quake3.exe +set net_port 27960 +set sv_hostname \"My  Server\" +set sv_master1 \"\" a; b\\; "
        "#{pane_id} $HOME `id` +exec trv2data.cfg ");
    // The row's wait goes to the starter; a long one lets a program that ends be seen to end even
    // on a slow machine.
    TmuxServerStarter starter{std::chrono::milliseconds(waitMs)};
    const StartOutcome outcome = waitForStart(starter, commandLine, quakeDir);
    const int code = outcome.code;
    // tmux now and then loses the exit status of a program that ends as its pane starts; the
    // starter then reports a plain end (0), never "still running" or a failure to start.
    if (code != expectedCode && expectedCode != TmuxServerStarter::kStillRunning && code == 0)
        qWarning("tmux lost the exit status (%d expected)", expectedCode);
    else
        QCOMPARE(code, expectedCode);

    QTRY_VERIFY(QFile::exists(program + QStringLiteral(".args")));
    QCOMPARE(
        recordedArguments(program + QStringLiteral(".args")),
        QStringList({"+set", "net_port", "27960", "+set", "sv_hostname", "My  Server", "+set", "sv_master1",
                     "", "a;", "b\\;", "#{pane_id}", "$HOME", "`id`", "+exec", "trv2data.cfg"}));
    QTRY_VERIFY(QFile::exists(program + QStringLiteral(".cwd")));
    // Compared as a canonical path, so a temporary location reached through a symbolic link still
    // matches.
    QCOMPARE(readRecorded(program + QStringLiteral(".cwd")).trimmed(), QDir(quakeDir).canonicalPath());
    // A touch run from the folder name could run in either folder, so both are checked for its
    // file.
    QVERIFY(!QFile::exists(root.filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(quakeDir + QStringLiteral("/pwned")));

    // The pane stays after the server ends, so its last words can be read.
    QVERIFY(tmux.hasSession(QStringLiteral("Q3WinConsole")));
    const StartedServer& started = outcome.server;
    // tmux pane ids begin with %.
    QVERIFY(started.paneId.startsWith(QLatin1Char('%')));
    if (code == TmuxServerStarter::kStillRunning) {
        // A running pane is alive (pane_dead 0) with remain-on-exit on, so it will stay once its
        // program ends; an ended pane shows pane_dead 1.
        QCOMPARE(tmux.listPanes(QStringLiteral("#{pane_dead} #{remain-on-exit}")), QStringList{"0 on"});
        QVERIFY(started.lastLines.isEmpty());
    } else {
        QCOMPARE(tmux.listPanes(QStringLiteral("#{pane_dead} #{remain-on-exit}")), QStringList{"1 on"});
        // value returns an empty QString for an index out of range, so an empty lastLines compares
        // with "" instead of failing on the index.
        QCOMPARE(started.lastLines.value(started.lastLines.size() - 1), lastLine);
    }
    // Everything the server printed is copied into its output file as well.
    if (!lastLine.isEmpty())
        QTRY_VERIFY(readRecorded(started.outputFile).contains(lastLine));
}

void TmuxServerStarterTest::refusesWithoutProgram_data()
{
    QTest::addColumn<QString>("engineName"); // what to put into the Quake directory ("" for nothing)
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("useQuakeDir");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("tmuxOnPath");

    const QString line = QStringLiteral("quake3.exe +set dedicated 1");
    QTest::newRow("empty folder") << "" << true << true << line << true;
    QTest::newRow("engine not executable") << "ioq3ded" << false << true << line << true;
    // quake3 is not one of the engine names the starter looks for, so an executable by that name
    // still counts as no program.
    QTest::newRow("unknown engine name") << "quake3" << true << true << line << true;
    QTest::newRow("no Quake directory given") << "ioq3ded" << true << false << line << true;
    // A command line made only of blanks.
    QTest::newRow("empty command line") << "ioq3ded" << true << true << "  " << true;
    // PATH is narrowed to the Quake folder, where no tmux exists.
    QTest::newRow("no tmux on PATH") << "ioq3ded" << true << true << line << false;
}

void TmuxServerStarterTest::refusesWithoutProgram()
{
    QFETCH(QString, engineName);
    QFETCH(bool, executable);
    QFETCH(bool, useQuakeDir);
    QFETCH(QString, commandLine);
    QFETCH(bool, tmuxOnPath);

    TmuxTestServer tmux;
    QTemporaryDir quakeDir;
    QVERIFY(tmux.isValid() && quakeDir.isValid());
    const QString marker = quakeDir.filePath(QStringLiteral("started"));
    if (!engineName.isEmpty()) {
        QVERIFY(writeStandIn(quakeDir.filePath(engineName),
                             QStringLiteral("touch \"%1\"; exec sleep 60").arg(marker)));
        if (!executable)
            QVERIFY(
                QFile::setPermissions(quakeDir.filePath(engineName), QFile::ReadOwner | QFile::WriteOwner));
    }
    // A directory of the engine's name is no program either.
    QVERIFY(QDir(quakeDir.path()).mkdir(QStringLiteral("ioq3ded.x86_64")));

    const QByteArray oldPath = qgetenv("PATH");
    if (!tmuxOnPath)
        qputenv("PATH", quakeDir.path().toLocal8Bit());
    TmuxServerStarter starter;
    const int code = waitForStart(starter, commandLine, useQuakeDir ? quakeDir.path() : QString()).code;
    // PATH is restored before any check, so a failing comparison cannot leave later tests without
    // tmux.
    qputenv("PATH", oldPath);

    // -1 is the refusal, and it must come without a Q3WinConsole session being made.
    QCOMPARE(code, -1);
    QVERIFY(!tmux.hasSession(QStringLiteral("Q3WinConsole")));
    QVERIFY(!QFile::exists(marker));
}

void TmuxServerStarterTest::programAloneGetsNoArguments()
{
    TmuxTestServer tmux;
    QTemporaryDir root;
    QVERIFY(tmux.isValid() && root.isValid());
    // tmux hands a lone command to the shell: the path must reach it as plain text.
    const QString quakeDir = root.filePath(QStringLiteral("it's $(touch pwned) here"));
    QVERIFY(QDir().mkpath(quakeDir));
    const QString program = quakeDir + QStringLiteral("/ioq3ded");
    QVERIFY(writeStandIn(program, QStringLiteral("exec sleep 60")));

    TmuxServerStarter starter;
    // With only quake3.exe on the line, the program gets no arguments; 259 means it is still
    // running.
    QCOMPARE(waitForStart(starter, QStringLiteral("quake3.exe"), quakeDir).code, 259);
    QTRY_VERIFY(QFile::exists(program + QStringLiteral(".args")));
    // An empty record means no argument at all; even one empty argument would have left "<>".
    QCOMPARE(readRecorded(program + QStringLiteral(".args")), QString());
    QTRY_VERIFY(QFile::exists(program + QStringLiteral(".cwd")));
    QCOMPARE(readRecorded(program + QStringLiteral(".cwd")).trimmed(), QDir(quakeDir).canonicalPath());
    QVERIFY(!QFile::exists(root.filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(quakeDir + QStringLiteral("/pwned")));
}

void TmuxServerStarterTest::nextStartClearsEndedPanes()
{
    TmuxTestServer tmux;
    QTemporaryDir quakeDir;
    QVERIFY(tmux.isValid() && quakeDir.isValid());
    const QString program = quakeDir.filePath(QStringLiteral("ioq3ded"));
    // The first program exits at once with status 1; the 30-second wait lets the starter see it
    // end.
    QVERIFY(writeStandIn(program, QStringLiteral("exit 1")));
    TmuxServerStarter starter{std::chrono::milliseconds(30000)};
    const int failed =
        waitForStart(starter, QStringLiteral("quake3.exe +set net_port 27960"), quakeDir.path()).code;
    // 0 is accepted too, for the case where tmux loses the exit status.
    QVERIFY2(failed == 1 || failed == 0, qPrintable(QString::number(failed)));
    QCOMPARE(tmux.listPanes(QStringLiteral("#{pane_dead}")), QStringList{"1"});

    QVERIFY(writeStandIn(program, QStringLiteral("exec sleep 60")));
    const StartOutcome running =
        waitForStart(starter, QStringLiteral("quake3.exe +set net_port 27960"), quakeDir.path());
    QCOMPARE(running.code, 259);
    // Only one pane is left, alive and with the new id, so the second start cleared the dead one.
    QCOMPARE(tmux.listPanes(QStringLiteral("#{pane_dead} #{pane_id}")),
             QStringList{QStringLiteral("0 ") + running.server.paneId});
}

void TmuxServerStarterTest::secondStartOpensSecondWindow()
{
    TmuxTestServer tmux;
    QTemporaryDir quakeDir;
    QVERIFY(tmux.isValid() && quakeDir.isValid());
    QVERIFY(writeStandIn(quakeDir.filePath(QStringLiteral("ioq3ded")), QStringLiteral("exec sleep 60")));

    TmuxServerStarter starter;
    // Two starts on different ports while the first server still runs.
    QCOMPARE(waitForStart(starter, QStringLiteral("quake3.exe +set net_port 27960"), quakeDir.path()).code,
             259);
    QCOMPARE(waitForStart(starter, QStringLiteral("quake3.exe +set net_port 27961"), quakeDir.path()).code,
             259);

    QByteArray windows;
    // "=Q3WinConsole" asks tmux for that exact session name; one live pane per window gives
    // "0\n0", two windows.
    QVERIFY(tmux.run({"list-windows", "-t", "=Q3WinConsole", "-F", "#{pane_dead}"}, &windows));
    QCOMPARE(windows, QByteArray("0\n0"));
    QByteArray commands;
    // The session list holds only Q3WinConsole, so the second start added a window and not a
    // session.
    QVERIFY(tmux.run({"list-sessions", "-F", "#{session_name}"}, &commands));
    QCOMPARE(commands, QByteArray("Q3WinConsole"));
}

void TmuxServerStarterTest::resolvesProgramInOrder_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("chosen");
    // Each row pairs the engine files present with the one expected. Together the rows show
    // quake3.exe before ioq3ded and oa_ded, each .x86_64 build before its plain one, and q3ded
    // before oa_ded.x86_64.
    QTest::newRow("quake3.exe first") << QStringList{"oa_ded", "ioq3ded", "quake3.exe"} << "quake3.exe";
    QTest::newRow("64-bit engine before plain")
        << QStringList{"ioq3ded", "ioq3ded.x86_64"} << "ioq3ded.x86_64";
    QTest::newRow("q3ded before OpenArena's") << QStringList{"oa_ded.x86_64", "q3ded"} << "q3ded";
    QTest::newRow("OpenArena's 64-bit before plain")
        << QStringList{"oa_ded", "oa_ded.x86_64"} << "oa_ded.x86_64";
    QTest::newRow("only oa_ded") << QStringList{"oa_ded"} << "oa_ded";
    // A folder without any engine resolves to an empty string.
    QTest::newRow("none") << QStringList{"readme.txt"} << "";
}

void TmuxServerStarterTest::resolvesProgramInOrder()
{
    QFETCH(QStringList, present);
    QFETCH(QString, chosen);
    QTemporaryDir quakeDir;
    QVERIFY(quakeDir.isValid());
    for (const QString& name : present)
        QVERIFY(writeStandIn(quakeDir.filePath(name), QStringLiteral("exit 0")));
    // A chosen name is expected back as an absolute path inside the folder.
    const QString expected = chosen.isEmpty() ? QString() : QDir(quakeDir.path()).absoluteFilePath(chosen);
    QCOMPARE(TmuxServerStarter::resolveServerProgram(quakeDir.path()), expected);
}

void TmuxServerStarterTest::opensTerminalOnDesktop()
{
    TmuxTestServer tmux;
    QTemporaryDir quakeDir;
    QTemporaryDir bin;
    QVERIFY(tmux.isValid() && quakeDir.isValid() && bin.isValid());
    QVERIFY(writeStandIn(quakeDir.filePath(QStringLiteral("ioq3ded")), QStringLiteral("exec sleep 60")));
    // A terminal stand-in that only records how it was asked to attach.
    const QString terminal = bin.filePath(QStringLiteral("x-terminal-emulator"));
    QVERIFY(writeStandIn(terminal, QStringLiteral("exit 0")));

    const QByteArray oldPath = qgetenv("PATH");
    // bin goes first on PATH so that the recording terminal script is found before any other;
    // DISPLAY is set so that the starter opens a terminal as it would on a desktop.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + oldPath);
    qputenv("DISPLAY", ":97");
    TmuxServerStarter starter;
    const int code =
        waitForStart(starter, QStringLiteral("quake3.exe +set net_port 27960"), quakeDir.path()).code;
    // Both variables are put back right after the start, before any check can fail.
    qunsetenv("DISPLAY");
    qputenv("PATH", oldPath);

    QCOMPARE(code, 259);
    QTRY_VERIFY(QFile::exists(terminal + QStringLiteral(".args")));
    const QStringList arguments = recordedArguments(terminal + QStringLiteral(".args"));
    // The terminal must be given -e, a path ending in /tmux and an attach to the exact session:
    // five arguments in all.
    QCOMPARE(arguments.size(), 5);
    QCOMPARE(arguments.at(0), QStringLiteral("-e"));
    QVERIFY(arguments.at(1).endsWith(QStringLiteral("/tmux")));
    QCOMPARE(arguments.mid(2), QStringList({"attach-session", "-t", "=Q3WinConsole"}));
}

QTEST_GUILESS_MAIN(TmuxServerStarterTest)
#include "tst_tmuxserverstarter.moc"
