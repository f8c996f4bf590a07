/*
 * Tests the tmux console finder and keystroke player against a private tmux server from
 * TmuxTestServer. StandInConsole opens the console session in it, named Q3WinConsole unless told
 * otherwise, and records the bytes that reach its pane. Each test builds a server and console,
 * then makes a TmuxConsoleFinder. It either waits for the finder's probe and locate callbacks or
 * hands the finder to a TmuxKeystrokePlayer and catches its finished signal with a QSignalSpy.
 * Answers come through the event loop, so every check waits with a ten second limit. TmuxStartLog
 * puts a wrapper ahead of tmux on PATH to count the tmux clients the finder starts.
 */
#include "platform/TmuxConsoleFinder.h"
#include "platform/TmuxKeystrokePlayer.h"

#include "StandInConsole.h"
#include "TmuxTestServer.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

// Lets the QTest data columns and QFETCH carry lists of keystrokes.
Q_DECLARE_METATYPE(QList<KeyStroke>)

namespace {

// Makes one character stroke per code point, with the same held modifiers on each. toUcs4 keeps a
// character outside the basic plane as one stroke rather than two surrogate halves.
QList<KeyStroke> text(const QString& characters, KeyStroke::Modifiers held = KeyStroke::NoModifier)
{
    QList<KeyStroke> keys;
    for (const char32_t c : characters.toUcs4())
        keys << KeyStroke::character(c, held);
    return keys;
}

// A one-element list, so named keys join text() results with +.
QList<KeyStroke> key(NamedKey named, KeyStroke::Modifiers held = KeyStroke::NoModifier)
{
    return {KeyStroke::named(named, held)};
}

// Waits for the player's answer and gives it.
KeystrokePlayer::Outcome outcomeOf(QSignalSpy& finished)
{
    // On a timeout this gives Failed, so the caller's comparison against Typed or NoConsole fails
    // instead of reading an empty spy.
    if (!finished.wait(10000))
        return KeystrokePlayer::Outcome::Failed;
    // takeFirst removes the emission it reads, so the next call on the same spy reads the
    // following one; dropsTextsWhilePlaying depends on this.
    return finished.takeFirst().at(0).value<KeystrokePlayer::Outcome>();
}

// Puts a `tmux` first on PATH that logs each start, one line of arguments, then runs the real one.
class TmuxStartLog
{
public:
    // PATH is saved before any change so the destructor can put it back. If tmux is not found or
    // the wrapper cannot be written, the constructor returns with PATH untouched and isValid()
    // false.
    TmuxStartLog() : m_oldPath(qgetenv("PATH"))
    {
        const QString real = QStandardPaths::findExecutable(QStringLiteral("tmux"));
        QFile wrapper(m_dir.filePath(QStringLiteral("tmux")));
        if (real.isEmpty() || !wrapper.open(QIODevice::WriteOnly))
            return;
        // The script appends its arguments, joined by blanks, as one line to the log. It then
        // execs the real tmux with "$@", so the arguments pass on unchanged.
        wrapper.write("#!/bin/sh\necho \"$*\" >> '" + logPath().toLocal8Bit() + "'\nexec '" +
                      real.toLocal8Bit() + "' \"$@\"\n");
        wrapper.close();
        // Without the owner execute bit the shell could not run the wrapper found on PATH.
        wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Prepending the wrapper folder makes this process and every child it starts, including
        // the finder's tmux clients, run the wrapper first.
        qputenv("PATH", m_dir.path().toLocal8Bit() + ':' + m_oldPath);
        m_valid = true;
    }
    // This is harmless when the wrapper was never installed, because PATH then already holds the
    // saved value.
    ~TmuxStartLog() { qputenv("PATH", m_oldPath); }
    TmuxStartLog(const TmuxStartLog&) = delete;
    TmuxStartLog& operator=(const TmuxStartLog&) = delete;

    bool isValid() const { return m_valid; }
    // Gives one entry per tmux start. A missing log means nothing started since construction or
    // the last clear(), and gives an empty list. SkipEmptyParts drops the empty piece after the
    // final newline.
    QStringList starts() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Removing the log makes later starts() report only runs after this point.
    void clear() const { QFile::remove(logPath()); }

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("starts.log")); }

    // The temporary folder holds the wrapper and the log, and both go away with it.
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
    bool m_valid = false;
};

} // namespace

class ConsoleBridgePlatformTest : public QObject
{
    Q_OBJECT
private slots:
    void findsOnlyTheExactSession_data();
    void findsOnlyTheExactSession();
    void locatesTheActivePane();
    void typesKeysAsATerminalSendsThem_data();
    void typesKeysAsATerminalSendsThem();
    void dropsTextsWhilePlaying();
    void typesNothingWithoutConsole();
    void asksNoTmuxWithoutATmuxServer();
};

// Only the exact name Q3WinConsole counts. Names one character longer or shorter, or differing
// only in case, must not match. The empty row starts no session at all.
void ConsoleBridgePlatformTest::findsOnlyTheExactSession_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("found");

    QTest::newRow("console session") << "Q3WinConsole" << true;
    QTest::newRow("longer name") << "Q3WinConsole2" << false;
    QTest::newRow("shorter name") << "Q3WinConsol" << false;
    QTest::newRow("other case") << "q3winconsole" << false;
    QTest::newRow("no tmux server") << QString() << false;
}

void ConsoleBridgePlatformTest::findsOnlyTheExactSession()
{
    QFETCH(QString, session);
    QFETCH(bool, found);
    TmuxTestServer tmux;
    StandInConsole console(tmux);
    // An empty name skips starting the console, so the finder must answer "not found".
    if (!session.isEmpty())
        QVERIFY(console.start(session));

    TmuxConsoleFinder finder;
    QObject context;
    std::optional<bool> probed;
    std::optional<QString> located;
    // Both requests go out before any waiting, so they are pending at once. The context object
    // bounds delivery, as locatesTheActivePane shows.
    finder.probe(&context, [&](bool exists) { probed = exists; });
    finder.locate(&context, [&](const QString& target) { located = target; });
    // Answers come from the event loop, not from inside the calls.
    QVERIFY(!probed && !located);
    QVERIFY(QTest::qWaitFor([&] { return probed && located; }, 10000));
    QCOMPARE(*probed, found);
    // locate gives an empty target exactly when the session is not found.
    QCOMPARE(!located->isEmpty(), found);
}

void ConsoleBridgePlatformTest::locatesTheActivePane()
{
    TmuxTestServer tmux;
    StandInConsole console(tmux);
    QVERIFY(console.start());
    // A second window with two panes, and the first of those made the active one.
    QVERIFY(tmux.run({"new-window", "-t", "=Q3WinConsole:", "cat"}));
    QVERIFY(tmux.run({"split-window", "-t", "=Q3WinConsole:", "cat"}));
    QVERIFY(tmux.run({"select-pane", "-t", "=Q3WinConsole:.0"}));
    QByteArray active;
    // Prints the id of the session's active pane into active, which is the value the finder must
    // report.
    QVERIFY(tmux.run({"display-message", "-p", "-t", "=Q3WinConsole:", "#{pane_id}"}, &active));
    QVERIFY(active.startsWith('%') && active != "%0");

    TmuxConsoleFinder finder;
    QString located;
    // The finder itself serves as the context, so it lives as long as the answer can arrive.
    finder.locate(&finder, [&](const QString& target) { located = target; });
    QVERIFY(QTest::qWaitFor([&] { return !located.isEmpty(); }, 10000));
    QCOMPARE(located, QString::fromLatin1(active));

    // An answer for a caller that is gone is not delivered.
    auto* gone = new QObject;
    bool called = false;
    finder.locate(gone, [&](const QString&) { called = true; });
    delete gone;
    QString fence;
    // A later request acts as a fence: once its answer has arrived, the earlier answer for the
    // deleted caller would have come too if it were going to be delivered.
    finder.locate(&finder, [&](const QString& target) { fence = target; });
    QVERIFY(QTest::qWaitFor([&] { return !fence.isEmpty(); }, 10000));
    QVERIFY(!called);
}

void ConsoleBridgePlatformTest::typesKeysAsATerminalSendsThem_data()
{
    QTest::addColumn<QList<KeyStroke>>("keys");
    QTest::addColumn<QByteArray>("bytes");

    // Expected bytes are what a terminal sends for each key; Enter arrives as a carriage return.
    QTest::newRow("command and enter")
        << text("kick Sarge") + key(NamedKey::Enter) << QByteArray("kick Sarge\r");
    // Semicolons and "-t" must arrive as typed text, not be taken as tmux command separators or
    // options.
    QTest::newRow("tmux separators and options stay text")
        << text("say hi; -t x ;") + key(NamedKey::Enter) << QByteArray("say hi; -t x ;\r");
    // Words that are tmux key names are typed letter by letter.
    QTest::newRow("looks like key names") << text("Enter C-c F1 \\;") << QByteArray("Enter C-c F1 \\;");
    QTest::newRow("colour codes and syntax characters") << text("^1Red @~{}") << QByteArray("^1Red @~{}");
    QTest::newRow("non-ascii") << text(QString::fromUtf8("Jürgen €"))
                               << QString::fromUtf8("Jürgen €").toUtf8();
    // Ctrl+a gives byte 1. Ctrl+1 has no control code, so a plain "1" arrives.
    QTest::newRow("ctrl") << text("a", KeyStroke::CtrlHeld) + text("1", KeyStroke::CtrlHeld)
                          << QByteArray("\x01"
                                        "1");
    // Alt prefixes the character with ESC.
    QTest::newRow("alt") << text("x", KeyStroke::AltHeld) << QByteArray("\x1bx");
    // Shift maps each character to its shifted form: a to A, 1 to !, / to ?.
    QTest::newRow("shift") << text("a1/", KeyStroke::ShiftHeld) << QByteArray("A!?");
    // Shift+Tab becomes the back-tab sequence ESC [ Z, and Backspace becomes DEL (0x7f).
    QTest::newRow("tab, back tab, backspace, escape")
        << key(NamedKey::Tab) + key(NamedKey::Tab, KeyStroke::ShiftHeld) + key(NamedKey::Backspace) +
               key(NamedKey::Escape)
        << QByteArray("\t\x1b[Z\x7f\x1b");
    QTest::newRow("alt enter") << key(NamedKey::Enter, KeyStroke::AltHeld) << QByteArray("\x1b\r");
    // F1 gives ESC O P, Home gives ESC [1~ and Delete gives ESC [3~.
    QTest::newRow("function and cursor keys")
        << key(NamedKey::F1) + key(NamedKey::Home) + key(NamedKey::Delete)
        << QByteArray("\x1bOP\x1b[1~\x1b[3~");
    // Keys with no terminal code are dropped, and the text around them still arrives in order.
    QTest::newRow("keys without a terminal code")
        << text("a") + key(NamedKey::PrintScreen) + key(NamedKey::Shift) + text("b") << QByteArray("ab");
    // A 20000-byte line must be split across several tmux commands and still arrive whole and in
    // order.
    const QByteArray longLine(20000, 'x');
    QTest::newRow("longer than one tmux command takes") << text(QString::fromLatin1(longLine)) << longLine;
}

void ConsoleBridgePlatformTest::typesKeysAsATerminalSendsThem()
{
    QFETCH(QList<KeyStroke>, keys);
    QFETCH(QByteArray, bytes);
    TmuxTestServer tmux;
    StandInConsole console(tmux);
    QVERIFY(console.start());

    TmuxConsoleFinder finder;
    TmuxKeystrokePlayer player(&finder);
    QSignalSpy finished(&player, &KeystrokePlayer::finished);
    // play returns true when it accepts the keys; the result arrives later through finished.
    QVERIFY(player.play(keys));
    QCOMPARE(outcomeOf(finished), KeystrokePlayer::Outcome::Typed);
    // Delivery to the pane can lag behind finished, so the test waits for the full byte count
    // before comparing.
    QVERIFY(console.waitForSize(bytes.size()));
    QCOMPARE(console.received(), bytes);
}

void ConsoleBridgePlatformTest::dropsTextsWhilePlaying()
{
    TmuxTestServer tmux;
    StandInConsole console(tmux);
    QVERIFY(console.start());
    TmuxConsoleFinder finder;
    TmuxKeystrokePlayer player(&finder);
    QSignalSpy finished(&player, &KeystrokePlayer::finished);

    QVERIFY(player.play(text("first") + key(NamedKey::Enter)));
    QVERIFY(player.isPlaying());
    // A second play during a running one is refused outright, not queued; the final bytes show
    // "second" never arrived.
    QVERIFY(!player.play(text("second") + key(NamedKey::Enter)));
    QCOMPARE(outcomeOf(finished), KeystrokePlayer::Outcome::Typed);
    // After finished the player is idle again and takes new keys.
    QVERIFY(!player.isPlaying());
    QVERIFY(player.play(text("third") + key(NamedKey::Enter)));
    QCOMPARE(outcomeOf(finished), KeystrokePlayer::Outcome::Typed);
    QVERIFY(console.waitForTail("third\r"));
    QCOMPARE(console.received(), QByteArray("first\rthird\r"));
}

void ConsoleBridgePlatformTest::typesNothingWithoutConsole()
{
    TmuxTestServer tmux;
    StandInConsole console(tmux);
    // Only a near-miss session exists, so the exact-name rule leaves no console to type into.
    QVERIFY(console.start(QStringLiteral("Q3WinConsole2")));
    TmuxConsoleFinder finder;
    TmuxKeystrokePlayer player(&finder);
    QSignalSpy finished(&player, &KeystrokePlayer::finished);

    QVERIFY(player.play(text("quit") + key(NamedKey::Enter)));
    QCOMPARE(outcomeOf(finished), KeystrokePlayer::Outcome::NoConsole);
    QVERIFY(!player.isPlaying());
    // The other session's pane got nothing: a later text typed into it through tmux comes first.
    QVERIFY(tmux.run({"send-keys", "-t", "=Q3WinConsole2:", "-l", "fence"}));
    QVERIFY(console.waitForTail("fence"));
    // If any part of "quit" and Enter had reached that pane, it would come before "fence".
    QCOMPARE(console.received(), QByteArray("fence"));
}

void ConsoleBridgePlatformTest::asksNoTmuxWithoutATmuxServer()
{
    // The test server exists but nothing has started a tmux server on it yet.
    TmuxTestServer tmux;
    TmuxStartLog log;
    QVERIFY(log.isValid());
    TmuxConsoleFinder finder;
    QObject context;

    // No tmux server, so no socket: "no console", and no tmux client was started to learn it.
    QVERIFY(!QFileInfo::exists(tmux.socketFolder() + QStringLiteral("/tmux-%1/default").arg(::getuid())));
    std::optional<bool> probed;
    std::optional<QString> located;
    finder.probe(&context, [&](bool exists) { probed = exists; });
    finder.locate(&context, [&](const QString& target) { located = target; });
    QVERIFY(!probed && !located);
    QVERIFY(QTest::qWaitFor([&] { return probed && located; }, 10000));
    QCOMPARE(*probed, false);
    QCOMPARE(*located, QString());
    // An empty log shows the finder decided from the missing socket alone, without starting any
    // tmux client.
    QCOMPARE(log.starts(), QStringList());

    // Once a tmux server runs, the finder asks it and finds the console.
    StandInConsole console(tmux);
    QVERIFY(console.start());
    // Starting the console went through the wrapper too, so the log is cleared before the probe
    // and only the finder's starts are counted.
    log.clear();
    probed.reset();
    finder.probe(&context, [&](bool exists) { probed = exists; });
    QVERIFY(QTest::qWaitFor([&] { return probed.has_value(); }, 10000));
    QCOMPARE(*probed, true);
    // Exactly one tmux client ran: has-session with the "=" target, which asks for an exact
    // session name.
    QCOMPARE(log.starts(), QStringList{"has-session -t =Q3WinConsole"});

    // And after it has ended, leaving its socket behind or not, the answer is "no console" again.
    tmux.killServer();
    probed.reset();
    finder.probe(&context, [&](bool exists) { probed = exists; });
    QVERIFY(QTest::qWaitFor([&] { return probed.has_value(); }, 10000));
    QCOMPARE(*probed, false);
}

// Callbacks and signals need a QCoreApplication event loop, but no GUI.
QTEST_GUILESS_MAIN(ConsoleBridgePlatformTest)
#include "tst_consolebridgeplatform.moc"
