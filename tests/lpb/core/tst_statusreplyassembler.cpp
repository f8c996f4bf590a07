/*
 * Feeds datagrams one at a time to a StatusReplyAssembler and reads what it hands over through
 * replyReady. joinsReplies checks how many replies come out before the event loop runs, how many
 * come only after the assembler's quiet time, what their bytes are, and that nothing is held at
 * the end. marksLinesOverDatagramEdges parses the handed-over reply together with the position
 * list the signal carries as its second argument. It then checks, per player, whether that
 * player's line lay wholly in one datagram, including when a middle datagram is lost.
 */
#include "StatusFixtures.h"
#include "lpb/core/StatusReplyAssembler.h"
#include "lpb/core/StatusReplyParser.h"

#include <QSignalSpy>
#include <QTest>

using namespace StatusFixtures;

class StatusReplyAssemblerTest : public QObject
{
    Q_OBJECT
private slots:
    void joinsReplies_data();
    void joinsReplies();
    void marksLinesOverDatagramEdges_data();
    void marksLinesOverDatagramEdges();
};

void StatusReplyAssemblerTest::joinsReplies_data()
{
    QTest::addColumn<QList<QByteArray>>("datagrams");
    QTest::addColumn<QList<QByteArray>>("replies");
    // How many replies are out before the quiet time has passed.
    QTest::addColumn<int>("handedOverAtOnce");

    const QList<QByteArray> three =
        capturedDatagrams(QFINDTESTDATA(QStringLiteral("lpb/core/fixtures/status_24bots.bin")));
    // A captured reply of three datagrams must come out as one reply equal to their joined bytes,
    // and it must be handed over at once.
    QTest::newRow("captured three datagrams, cut inside lines")
        << three << QList<QByteArray>{joined(three)} << 1;

    QList<QByteArray> lines;
    for (int i = 0; i < 64; ++i)
        lines << originalLine(i, 0, "50", "Player" + QByteArray::number(i), "10.0.0.1:27960");
    const QByteArray full = originalReply("q3dm6", lines);
    // 64 player lines force a split into several pieces, and joining them must give back the full
    // reply exactly.
    QTest::newRow("64 slots in 1008-byte pieces")
        << splitLikeServer(full, 1008) << QList<QByteArray>{full} << 1;

    // The last piece is the closing empty line alone: nothing can tell the reply ended before it.
    const QByteArray two = currentReply("q3dm1", {currentLine(0, 0, "20", "Ann", "10.0.0.1")});
    QTest::newRow("cut just before the closing empty line")
        << QList<QByteArray>{two.chopped(1), printPrefix() + "\n"} << QList<QByteArray>{two} << 1;
    // Without the closing empty line nothing is handed over at once; the quiet time later hands
    // over the bytes that did arrive.
    QTest::newRow("closing empty line lost: the quiet time ends it")
        << QList<QByteArray>{two.chopped(1)} << QList<QByteArray>{two.chopped(1)} << 0;

    const QByteArray bad = printPrefix() + "Bad rconpassword.\n";
    // A datagram that does not continue a status reply is handed over at once, exactly as it came.
    QTest::newRow("other reply as it is") << QList<QByteArray>{bad} << QList<QByteArray>{bad} << 1;
    QTest::newRow("garbage as it is") << QList<QByteArray>{"xyz"} << QList<QByteArray>{"xyz"} << 1;

    const QByteArray first = two.chopped(1);
    const QByteArray second = currentReply("q3dm2", {});
    // The start of a new reply hands over the unfinished one being held first, so both go out at
    // once, in order.
    QTest::newRow("a new reply ends an unfinished one")
        << QList<QByteArray>{first, second} << QList<QByteArray>{first, second} << 2;
    QTest::newRow("garbage ends an unfinished one")
        << QList<QByteArray>{first, "xyz"} << QList<QByteArray>{first, "xyz"} << 2;
}

void StatusReplyAssemblerTest::joinsReplies()
{
    QFETCH(QList<QByteArray>, datagrams);
    QFETCH(QList<QByteArray>, replies);
    QFETCH(int, handedOverAtOnce);

    StatusReplyAssembler assembler;
    QSignalSpy spy(&assembler, &StatusReplyAssembler::replyReady);
    for (const QByteArray& datagram : datagrams)
        assembler.addDatagram(datagram);
    // Counted right after the last addDatagram and before any event is processed, so only replies
    // handed over synchronously are included.
    QCOMPARE(spy.size(), handedOverAtOnce);
    // QTRY spins the event loop until the quiet time has handed over the rest.
    QTRY_COMPARE(spy.size(), replies.size());
    QVERIFY(!assembler.isHolding());
    for (int i = 0; i < replies.size(); ++i)
        QCOMPARE(spy.at(i).at(0).toByteArray(), replies.at(i));
}

void StatusReplyAssemblerTest::marksLinesOverDatagramEdges_data()
{
    QTest::addColumn<QList<QByteArray>>("datagrams");
    QTest::addColumn<QStringList>("players"); // slot|ping|name|address|in one datagram

    const CutReply cut = cutInsideNamePadding();
    QTest::newRow("one datagram") << QList<QByteArray>{cut.reply}
                                  << QStringList{" 3|20|Low |10.0.0.3|1", " 4|200|Fair |10.0.0.4|1",
                                                 " 5|200|Innocent |10.0.0.5|1"};
    // The lines of slots 3 and 5 cross a datagram edge and are marked 0; slot 4's line lies inside
    // one datagram and is marked 1.
    QTest::newRow("three datagrams, all there")
        << cut.pieces
        << QStringList{" 3|20|Low |10.0.0.3|0", " 4|200|Fair |10.0.0.4|1", " 5|200|Innocent |10.0.0.5|0"};
    // The head of the low pinger's line meets the tail of the innocent player's line.
    QTest::newRow("middle datagram lost")
        << QList<QByteArray>{cut.pieces[0], cut.pieces[2]} << QStringList{" 3|20|Low |10.0.0.5|0"};

    // A piece that begins where a line begins may still begin with another line's tail.
    const QByteArray lines =
        currentLine(1, 0, "30", "Ann", "10.0.0.1") + currentLine(2, 0, "40", "Ben", "10.0.0.2");
    const QByteArray reply = currentReply("q3dm1", {lines});
    // This is the offset where Ben's line begins. The cuts below split at it and one byte before
    // it, and the second piece gets its own print prefix.
    const qsizetype atBen = reply.indexOf(" 2     0");
    // Ben's line starts the second datagram yet is marked 0, while Ann's line, complete with its
    // line break in the first datagram, is marked 1.
    QTest::newRow("cut at a line's start")
        << QList<QByteArray>{reply.left(atBen), printPrefix() + reply.mid(atBen)}
        << QStringList{" 1|30|Ann |10.0.0.1|1", " 2|40|Ben |10.0.0.2|0"};
    // Here the second piece starts with the break that ends Ann's line, so Ann's line crosses the
    // edge and is marked 0, while Ben's is known to start inside that piece and is marked 1.
    QTest::newRow("cut before a line break")
        << QList<QByteArray>{reply.left(atBen - 1), printPrefix() + reply.mid(atBen - 1)}
        << QStringList{" 1|30|Ann |10.0.0.1|0", " 2|40|Ben |10.0.0.2|1"};
    // The quiet time hands over a reply whose last piece never came: its last line is unfinished.
    QTest::newRow("last line without its line break")
        << QList<QByteArray>{reply.left(reply.size() - 3)}
        << QStringList{" 1|30|Ann |10.0.0.1|1", " 2|40|Ben |10.0.0.2|0"};
}

void StatusReplyAssemblerTest::marksLinesOverDatagramEdges()
{
    QFETCH(QList<QByteArray>, datagrams);
    QFETCH(QStringList, players);

    StatusReplyAssembler assembler;
    QSignalSpy spy(&assembler, &StatusReplyAssembler::replyReady);
    for (const QByteArray& datagram : datagrams)
        assembler.addDatagram(datagram);
    QTRY_COMPARE(spy.size(), 1);
    // The signal's second argument goes to the parser along with the reply, and it is what lets
    // the parser mark lines that cross an edge.
    const StatusReply parsed =
        StatusReplyParser::parse(spy.at(0).at(0).toByteArray(), spy.at(0).at(1).value<QList<qsizetype>>());
    QStringList described;
    for (const StatusPlayer& p : parsed.players)
        described << QStringList{p.slot, p.ping, p.name, p.address, QString::number(int(p.inOneDatagram))}
                         .join('|');
    QCOMPARE(described, players);
}

QTEST_GUILESS_MAIN(StatusReplyAssemblerTest)
#include "tst_statusreplyassembler.moc"
