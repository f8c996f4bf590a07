/*
 * Checks four functions that build and take apart the server's command line, one data row per
 * case. BuildServerCommandLine is fed ServerLaunchSettings fields and its text is compared whole.
 * NormalisedServerTypeIndex turns the server type text into an index. CommandLineFits is tried
 * just at and past kMaxCommandLineLength, with the base length measured on a line built from
 * default settings. SplitCommandLine is checked on blanks, tabs, quotes and shell characters.
 */
#include "launch/core/ServerCommandLine.h"

#include <QtTest>

class ServerCommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void serverTypeNormalisation_data();
    void serverTypeNormalisation();
    void lengthLimit_data();
    void lengthLimit();
    void split_data();
    void split();
};

void ServerCommandLineTest::commandLine_data()
{
    QTest::addColumn<QString>("netPort");
    QTest::addColumn<QString>("gameDir");
    QTest::addColumn<int>("serverType");
    QTest::addColumn<int>("memory");
    QTest::addColumn<QString>("addCmdLine");
    QTest::addColumn<QString>("expected");

    // With nothing added, the line ends in the blank after trv2data.cfg. Added text follows that
    // blank exactly as typed, inner blanks and quotes included.
    QTest::newRow("defaults keep the trailing blank")
        << "27960"
        << "baseq3" << 1 << 56 << ""
        << "quake3.exe +set net_port 27960 +set fs_game baseq3 +set dedicated 1 +set com_hunkmegs 56 +exec "
           "trv2data.cfg ";
    QTest::newRow("listen server, extra text appended as typed")
        << "27961"
        << "osp" << 0 << 128 << "+set sv_fps 30  \"x y\""
        << "quake3.exe +set net_port 27961 +set fs_game osp +set dedicated 0 +set com_hunkmegs 128 +exec "
           "trv2data.cfg +set sv_fps 30  \"x y\"";
    // Port text goes in as typed, leading zeros included. An empty game folder leaves two blanks
    // after fs_game.
    QTest::newRow("port text as shown")
        << "0027960"
        << "" << 1 << 16 << ""
        << "quake3.exe +set net_port 0027960 +set fs_game  +set dedicated 1 +set "
           "com_hunkmegs 16 +exec trv2data.cfg ";
}

void ServerCommandLineTest::commandLine()
{
    QFETCH(QString, netPort);
    QFETCH(QString, gameDir);
    QFETCH(int, serverType);
    QFETCH(int, memory);
    QFETCH(QString, addCmdLine);
    QFETCH(QString, expected);

    ServerLaunchSettings settings;
    settings.netPortText = netPort;
    settings.gameDir = gameDir;
    settings.serverTypeIndex = serverType;
    settings.memory = memory;
    settings.addCmdLine = addCmdLine;
    QCOMPARE(BuildServerCommandLine(settings), expected);
}

void ServerCommandLineTest::serverTypeNormalisation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    // Dedicated with that exact case and no trailing blank gives 1. A small d, a trailing blank,
    // Listen and empty text all give 0.
    QTest::newRow("Dedicated") << "Dedicated" << 1;
    QTest::newRow("small d") << "dedicated" << 0;
    QTest::newRow("trailing blank") << "Dedicated " << 0;
    QTest::newRow("Listen") << "Listen" << 0;
    QTest::newRow("empty") << "" << 0;
}

void ServerCommandLineTest::serverTypeNormalisation()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(NormalisedServerTypeIndex(text), index);
}

void ServerCommandLineTest::lengthLimit_data()
{
    QTest::addColumn<int>("addedLength");
    QTest::addColumn<bool>("fits");
    // Length of the line built with nothing added. Adding kMaxCommandLineLength minus this many
    // characters gives a line of exactly the limit, and one more character goes past it.
    const int base = int(BuildServerCommandLine(ServerLaunchSettings()).size());
    QTest::newRow("exactly 512") << int(kMaxCommandLineLength) - base << true;
    QTest::newRow("513") << int(kMaxCommandLineLength) - base + 1 << false;
    QTest::newRow("nothing added") << 0 << true;
}

void ServerCommandLineTest::lengthLimit()
{
    QFETCH(int, addedLength);
    QFETCH(bool, fits);
    ServerLaunchSettings settings;
    settings.addCmdLine = QString(addedLength, QLatin1Char('x'));
    // The added text is a run of x characters, so only its length decides whether the line fits.
    QCOMPARE(CommandLineFits(BuildServerCommandLine(settings)), fits);
}

void ServerCommandLineTest::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("empty") << "" << QStringList();
    // Blanks and tabs only separate arguments. Runs of them, and a trailing one, give no empty
    // arguments.
    QTest::newRow("only blanks") << "   \t " << QStringList();
    QTest::newRow("runs of blanks, trailing blank")
        << "quake3.exe  +set net_port 27960 +exec trv2data.cfg "
        << QStringList{"quake3.exe", "+set", "net_port", "27960", "+exec", "trv2data.cfg"};
    QTest::newRow("quotes group words") << "+set sv_hostname \"My  Server\" +set x y"
                                        << QStringList{"+set", "sv_hostname", "My  Server", "+set", "x", "y"};
    // Only a quoted empty text gives an empty argument.
    QTest::newRow("empty quotes give an empty argument")
        << "+set sv_master1 \"\" +set sv_master2 \"\""
        << QStringList{"+set", "sv_master1", "", "+set", "sv_master2", ""};
    // Quotes are dropped and only stop blanks from splitting, so the text on either side of them
    // joins into one argument.
    QTest::newRow("quotes inside a word") << "a\"b c\"d e" << QStringList{"ab cd", "e"};
    // Inside an open quote the trailing blank is kept as part of the argument.
    QTest::newRow("unclosed quote runs to the end") << "x \"a b " << QStringList{"x", "a b "};
    // Nothing is read as a shell would read it: each piece is plain text, split only at blanks.
    QTest::newRow("shell characters are plain text")
        << "; rm -rf $HOME `id` | a>b" << QStringList{";", "rm", "-rf", "$HOME", "`id`", "|", "a>b"};
    QTest::newRow("tab separates") << "a\tb" << QStringList{"a", "b"};
}

void ServerCommandLineTest::split()
{
    QFETCH(QString, line);
    QFETCH(QStringList, arguments);
    QCOMPARE(SplitCommandLine(line), arguments);
}

QTEST_APPLESS_MAIN(ServerCommandLineTest)
#include "tst_servercommandline.moc"
