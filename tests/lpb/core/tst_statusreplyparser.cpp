/*
 * Checks StatusReplyParser on captured server replies and on replies built with the StatusFixtures
 * helpers, in both layouts. readsPlayers compares parse's layout, map, players and set-aside
 * lines, and requires layoutOf on the same bytes to agree. Replies that are not status replies
 * must give NotStatus, with no map and no players. The other tests cover the connecting and zombie
 * ping words, check that the current-layout builders reproduce captured lines byte for byte, and
 * check that layoutOf needs the header of the first datagram.
 */
#include "StatusFixtures.h"
#include "lpb/core/StatusReplyParser.h"

#include <QTest>

using namespace StatusFixtures;

namespace {

// "slot|ping|name|address" per player, the name with its one trailing blank. (Scores of the
// captured bots change from game to game, and nothing reads them.)
QStringList described(const QList<StatusPlayer>& players)
{
    QStringList out;
    // Fields are joined in slot, ping, name, address order, and the slot keeps the blank padding
    // it was parsed with.
    for (const StatusPlayer& p : players)
        out << QStringList{p.slot, p.ping, p.name, p.address}.join(QLatin1Char('|'));
    return out;
}

QByteArray fixture(const char* name)
{
    // Reads the captured datagrams from the named fixture file and joins them into one reply.
    return joined(
        capturedDatagrams(QFINDTESTDATA(QStringLiteral("lpb/core/fixtures/status_%1.bin").arg(name))));
}

// These are the five bots of each captured reply; colour codes and double blanks in the names are
// kept as printed.
const QStringList kCapturedBots{
    " 0|0|Sarge |bot",       " 1|0|^1Red^7Baron |bot",          " 2|0|Big Bob |bot",
    " 3|0|Two  Spaces |bot", " 4|0|^4Sixteen^2Letters^7X |bot",
};

} // namespace

class StatusReplyParserTest : public QObject
{
    Q_OBJECT
private slots:
    void readsPlayers_data();
    void readsPlayers();
    void marksConnectingAndZombieSlots_data();
    void marksConnectingAndZombieSlots();
    void buildersMatchRealServerLines();
    void tellsTheLayoutFromTheFirstDatagram();
};

void StatusReplyParserTest::readsPlayers_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QStringList>("players");
    QTest::addColumn<QStringList>("unread");
    // Layouts are kept as int so that the row column holds a plain int; parse's result is cast
    // before it is compared.
    const int original = int(StatusLayout::Original);
    const int current = int(StatusLayout::CurrentEngine);
    const int none = int(StatusLayout::NotStatus);

    // Real replies of an OpenArena server; the map names have 6, 5, 7 and 10 characters.
    for (const char* map : {"oa_dm1", "delta", "oasago2", "oa_ctf2old"})
        QTest::addRow("captured %s", map)
            << fixture(map) << current << QString(map) << kCapturedBots << QStringList();

    QStringList bots24;
    for (int i = 0; i < 24; ++i)
        bots24 << QStringLiteral("%1|0|Bot%2 |bot").arg(i, 2).arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("captured reply of three datagrams, joined")
        << fixture("24bots") << current << "oa_dm1" << bots24 << QStringList();

    // Original lines carry the address with its port, and the name comes back with its single
    // trailing blank.
    QTest::newRow("original: slot 0, score 5, ping 35, Bob")
        << originalReply("q3dm17", {originalLine(0, 5, "35", "Bob", "192.168.1.20:27960")}) << original
        << "q3dm17" << QStringList{" 0|35|Bob |192.168.1.20:27960"} << QStringList();

    // Negative and large scores, a ping of 999, colour codes, blanks inside names, a long name, a
    // bot and localhost must all be read in one reply.
    QTest::newRow("original: colours, blanks, long names, two-digit slots, any map length")
        << originalReply("q3tourney6_ctf",
                         {originalLine(3, -2, "0", "^1Red ^4Blue", "10.0.0.3:27960"),
                          originalLine(11, 17, "999", "Two  Spaces  Here", "10.0.0.11:1024", 9999999),
                          originalLine(12, 0, "48", "AVeryLongPlayerNameIndeed", "10.0.0.12:27961"),
                          originalLine(13, 0, "0", "Sarge", "bot"),
                          originalLine(14, 0, "0", "Host", "localhost")})
        << original << "q3tourney6_ctf"
        << QStringList{" 3|0|^1Red ^4Blue |10.0.0.3:27960", "11|999|Two  Spaces  Here |10.0.0.11:1024",
                       "12|48|AVeryLongPlayerNameIndeed |10.0.0.12:27961", "13|0|Sarge |bot",
                       "14|0|Host |localhost"}
        << QStringList();

    // Current lines print the address without a port, and a name ending in a colour code keeps
    // that code.
    QTest::newRow("current: human with address, name ending in a colour code")
        << currentReply("q3dm1", {currentLine(7, 3, "48", "^3Lucky^7", "127.0.0.1"),
                                  currentLine(9, 0, "12", "Name  With   Gaps", "192.168.0.5")})
        << current << "q3dm1"
        << QStringList{" 7|48|^3Lucky^7 |127.0.0.1", " 9|12|Name  With   Gaps |192.168.0.5"} << QStringList();

    QStringList full64;
    QList<QByteArray> originalLines, currentLines;
    for (int i = 0; i < 64; ++i) {
        const QByteArray name = "Player" + QByteArray::number(i);
        const QByteArray address = "10.1.0." + QByteArray::number(i + 1);
        originalLines << originalLine(i, i, QByteArray::number(40 + i), name, address + ":27960");
        currentLines << currentLine(i, i, QByteArray::number(40 + i), name, address);
        full64 << QStringLiteral("%1|%2|%3 |%4").arg(i, 2).arg(40 + i).arg(name, address);
    }
    QStringList full64WithPorts;
    for (const QString& p : full64)
        full64WithPorts << p + ":27960";
    QTest::newRow("original: 64 slots")
        << originalReply("q3dm6", originalLines) << original << "q3dm6" << full64WithPorts << QStringList();
    QTest::newRow("current: 64 slots")
        << currentReply("q3dm6", currentLines) << current << "q3dm6" << full64 << QStringList();

    // The stray line is listed in unreadLines without its line break, and the players around it
    // still come through.
    QTest::newRow("a line that is no player line is set aside, the rest still read")
        << currentReply("q3dm1", {currentLine(1, 0, "20", "Ann", "10.0.0.1"), "garbage in the middle\n",
                                  currentLine(2, 0, "30", "Ben", "10.0.0.2")})
        << current << "q3dm1" << QStringList{" 1|20|Ann |10.0.0.1", " 2|30|Ben |10.0.0.2"}
        << QStringList{"garbage in the middle"};
    QTest::newRow("no players") << currentReply("q3dm1", {}) << current << "q3dm1" << QStringList()
                                << QStringList();
    // Only the bytes after the print prefix are converted to CR LF, so the prefix stays as built
    // while every line of the body ends in CR LF.
    QTest::newRow("CR LF line ends") << printPrefix() +
                                            originalReply("q3dm1",
                                                          {originalLine(0, 0, "20", "Ann", "1.2.3.4:5")})
                                                .mid(printPrefix().size())
                                                .replace("\n", "\r\n")
                                     << original << "q3dm1" << QStringList{" 0|20|Ann |1.2.3.4:5"}
                                     << QStringList();

    // Refusals, headers missing the titles or dashes line, garbage and empty input all give
    // NotStatus, with no map and no players.
    QTest::newRow("bad password") << fixture("badpassword") << none << QString() << QStringList()
                                  << QStringList();
    QTest::newRow("no password set") << printPrefix() + "No rconpassword set on the server.\n"
                                     << none << QString() << QStringList() << QStringList();
    // A map line and a player line without the titles line are not enough to make a status reply.
    QTest::newRow("map line without titles")
        << printPrefix() + "map: q3dm1\n 0     0   20 Ann             ^7127.0.0.1     25000\n\n"
        << none << QString() << QStringList() << QStringList();
    // Titles without the dashes line below them are refused too.
    QTest::newRow("titles without dashes")
        << printPrefix() +
               "map: q3dm1\ncl score ping name address rate\n 0     0   20 Ann ^71.2.3.4 25000\n\n"
        << none << QString() << QStringList() << QStringList();
    QTest::newRow("garbage bytes") << QByteArray("\x01\x02zz\xff\xfe\n\n\n", 9) << none << QString()
                                   << QStringList() << QStringList();
    QTest::newRow("empty") << QByteArray() << none << QString() << QStringList() << QStringList();
}

void StatusReplyParserTest::readsPlayers()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, layout);
    QFETCH(QString, map);
    QFETCH(QStringList, players);
    QFETCH(QStringList, unread);

    const StatusReply parsed = StatusReplyParser::parse(reply);
    QCOMPARE(int(parsed.layout), layout);
    QCOMPARE(int(StatusReplyParser::layoutOf(reply)), layout); // the header alone says the same
    QCOMPARE(parsed.map, map);
    QCOMPARE(described(parsed.players), players);
    QCOMPARE(parsed.unreadLines, unread);
}

void StatusReplyParserTest::marksConnectingAndZombieSlots_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("pings");
    QTest::addColumn<QList<int>>("states");
    const int active = int(PlayerState::Active);
    const int connecting = int(PlayerState::Connecting);
    const int zombie = int(PlayerState::Zombie);

    // Original servers print CNCT and ZMBI in the ping column, and current ones CON and ZMB. The
    // word is kept as the ping text, while the state is set from it.
    QTest::newRow("original CNCT and ZMBI")
        << originalReply("q3dm1", {originalLine(0, 0, "CNCT", "Newbie", "10.0.0.1:27960"),
                                   originalLine(1, 0, "ZMBI", "Gone", "10.0.0.2:27960"),
                                   originalLine(2, 0, "51", "Here", "10.0.0.3:27960")})
        << QStringList{"CNCT", "ZMBI", "51"} << QList<int>{connecting, zombie, active};
    QTest::newRow("current CON and ZMB")
        << currentReply("q3dm1", {currentLine(0, 0, "CON", "Newbie", "10.0.0.1"),
                                  currentLine(1, 0, "ZMB", "Gone", "10.0.0.2"),
                                  currentLine(2, 0, "51", "Here", "10.0.0.3")})
        << QStringList{"CON", "ZMB", "51"} << QList<int>{connecting, zombie, active};
}

void StatusReplyParserTest::marksConnectingAndZombieSlots()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, pings);
    QFETCH(QList<int>, states);

    const StatusReply parsed = StatusReplyParser::parse(reply);
    QStringList gotPings;
    QList<int> gotStates;
    for (const StatusPlayer& p : parsed.players) {
        gotPings << p.ping;
        gotStates << int(p.state);
    }
    QCOMPARE(gotPings, pings);
    QCOMPARE(gotStates, states);
    // Connecting and zombie slots still have their names read, each with its trailing blank.
    QCOMPARE(parsed.players.at(0).name, QStringLiteral("Newbie "));
    QCOMPARE(parsed.players.at(1).name, QStringLiteral("Gone "));
}

// The built current-layout lines stand for what a real server prints.
void StatusReplyParserTest::buildersMatchRealServerLines()
{
    const QByteArray real = fixture("oa_dm1");
    // The built lines, with the last argument as given, must appear byte for byte in the captured
    // reply.
    QVERIFY(real.contains(currentLine(0, 0, "0", "Sarge", "bot", 16384)));
    QVERIFY(real.contains(currentLine(1, 0, "0", "^1Red^7Baron", "bot", 16384)));
    QVERIFY(real.contains(currentLine(4, 0, "0", "^4Sixteen^2Letters^7X", "bot", 16384)));
    // The built header for the same map, less its final byte, must be the start of the real reply.
    QVERIFY(real.startsWith(currentReply("oa_dm1", {}).chopped(1)));
}

// The first datagram of a long reply carries the titles; the later ones tell nothing.
void StatusReplyParserTest::tellsTheLayoutFromTheFirstDatagram()
{
    const QList<QByteArray> datagrams =
        capturedDatagrams(QFINDTESTDATA(QStringLiteral("lpb/core/fixtures/status_24bots.bin")));
    QVERIFY(datagrams.size() > 1);
    // Only the first datagram is CurrentEngine; the later ones begin among the player lines and
    // give NotStatus.
    QCOMPARE(StatusReplyParser::layoutOf(datagrams.first()), StatusLayout::CurrentEngine);
    for (qsizetype i = 1; i < datagrams.size(); ++i)
        QCOMPARE(StatusReplyParser::layoutOf(datagrams[i]), StatusLayout::NotStatus);
    const QByteArray original = originalReply("q3dm17", {originalLine(0, 5, "35", "Bob", "1.2.3.4:5")});
    // 80 bytes past the start of the dashes are enough to tell Original. Cut just before the
    // dashes, the same header gives NotStatus.
    QCOMPARE(StatusReplyParser::layoutOf(original.left(original.indexOf("---") + 80)),
             StatusLayout::Original);
    QCOMPARE(StatusReplyParser::layoutOf(original.left(original.indexOf("---"))), StatusLayout::NotStatus);
}

QTEST_GUILESS_MAIN(StatusReplyParserTest)
#include "tst_statusreplyparser.moc"
