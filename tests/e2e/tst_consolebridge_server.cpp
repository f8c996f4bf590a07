/*
 * Drives the console page against a real dedicated server running in a tmux session named
 * Q3WinConsole, and uses the server's own log to check that what the page types arrives whole. The
 * test writes a script that sets the hostname and starts the server with a log file and that
 * script. It then waits for the page to find the server, for the greeting to appear in the log,
 * and for typing to stop. Next it sends an echo of mixed characters, then Quit, which must end the
 * session.
 */
#include "console/EnhancedConsolePage.h"

#include "GameServerFixture.h"
#include "TmuxTestServer.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the file as UTF-8 text, or an empty string if it cannot be opened, so waits that poll a
// log not yet created simply keep waiting.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The console bridge against the real dedicated server running in the console session.
class ConsoleBridgeServerTest : public QObject
{
    Q_OBJECT
private slots:
    void serverReadsEveryTypedCharacter();
};

void ConsoleBridgeServerTest::serverReadsEveryTypedCharacter()
{
    TmuxTestServer tmux;
    GameServerFixture game;
    QVERIFY(tmux.isValid());
    QVERIFY(game.isValid());
    QVERIFY(game.writeScript({QStringLiteral("set sv_hostname ConsoleBridgeTest")}));

    // The server's console is the pane; its log file shows what the console read and ran.
    QStringList command{game.quakeDir() + QStringLiteral("/ioq3ded"),
                        QStringLiteral("+set"),
                        QStringLiteral("dedicated"),
                        QStringLiteral("1"),
                        QStringLiteral("+set"),
                        QStringLiteral("net_port"),
                        QString::number(game.port())};
    // logfile turns on the console log that the waits below read, and the script runs by name
    // after every other setting is in place.
    command << game.safeArguments() << QStringLiteral("+set") << QStringLiteral("fs_game")
            << QStringLiteral("baseq3") << QStringLiteral("+set") << QStringLiteral("logfile")
            << QStringLiteral("2") << QStringLiteral("+exec") << QStringLiteral("trv2data.cfg");
    // The session's working directory and HOME are both the game folder, and the log is then read
    // from baseq3 under it.
    QVERIFY(tmux.run(QStringList{"new-session", "-d", "-s", "Q3WinConsole", "-x", "250", "-y", "50", "-c",
                                 game.quakeDir(), "-e", "HOME=" + game.quakeDir()} +
                     command));
    const QString log = game.quakeDir() + QStringLiteral("/baseq3/qconsole.log");

    EnhancedConsolePage page;
    QVERIFY(QTest::qWaitFor([&] { return page.serverFound(); }, 15000));
    // The game reads about 20 characters a second; the greeting takes a few seconds to go in.
    QVERIFY(QTest::qWaitFor([&] { return readAll(log).contains("\nTarvo Interface Complete!"); }, 30000));
    // The greeting must finish before the echo is sent, so the echo does not queue behind the
    // greeting's remaining characters.
    QVERIFY(QTest::qWaitFor([&] { return !page.isTyping(); }, 10000));

    auto* commandBox = page.findChild<QComboBox*>("CmdBox");
    auto* valueEdit = page.findChild<QLineEdit*>("ValueEdit");
    auto* sendButton = page.findChild<QPushButton*>("SendButton");
    QVERIFY(commandBox && valueEdit && sendButton);
    // A caret colour code, punctuation, every digit and every lowercase letter: one dropped or
    // altered character leaves the expected log line missing.
    const QString value = QStringLiteral("^1Red @~{x} 0123456789abcdefghijklmnopqrstuvwxyz");
    commandBox->setEditText(QStringLiteral("echo"));
    valueEdit->setText(value);
    QTest::mouseClick(sendButton, Qt::LeftButton);
    // The newlines on both sides require the echo to appear as a whole log line, not as part of a
    // longer one.
    QVERIFY(QTest::qWaitFor([&] { return readAll(log).contains("\n" + value + "\n"); }, 30000));
    QVERIFY(QTest::qWaitFor([&] { return !page.isTyping(); }, 10000));

    // "Quit" ends the server, and with it the console session.
    commandBox->setEditText(QStringLiteral("Quit"));
    valueEdit->clear();
    QTest::mouseClick(sendButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !tmux.hasSession(QStringLiteral("Q3WinConsole")); }, 30000));
}

QTEST_MAIN(ConsoleBridgeServerTest)
#include "tst_consolebridge_server.moc"
