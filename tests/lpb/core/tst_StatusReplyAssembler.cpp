/*
 * Feeds status-reply datagrams one at a time into StatusReplyAssembler and records each replyReady
 * signal with a QSignalSpy. Each row gives the datagrams, the replies expected in order, and how
 * many must be emitted while the addDatagram calls run. The remaining replies must arrive within
 * QTRY_COMPARE's wait, after which the assembler must hold nothing. Rows cover captured and built
 * replies cut anywhere, a lost closing line, replies that are not status listings, and garbage.
 */
#include "StatusFixtures.h"
#include "lpb/core/StatusReplyAssembler.h"

#include <QSignalSpy>
#include <QTest>

using namespace StatusFixtures;

class TestStatusReplyAssembler : public QObject
{
    Q_OBJECT
private slots:
    void joinsReplies_data();
    void joinsReplies();
};

void TestStatusReplyAssembler::joinsReplies_data()
{
    QTest::addColumn<QList<QByteArray>>("datagrams");
    QTest::addColumn<QList<QByteArray>>("replies");
    // How many replies are out before the quiet time has passed.
    QTest::addColumn<int>("handedOverAtOnce");

    // A real capture. The expected reply is the three datagrams joined, with the prefix of each
    // later datagram dropped.
    const QList<QByteArray> three =
        capturedDatagrams(QFINDTESTDATA(QStringLiteral("lpb/core/fixtures/status_24bots.bin")));
    QTest::newRow("captured three datagrams, cut inside lines")
        << three << QList<QByteArray>{joined(three)} << 1;

    QList<QByteArray> lines;
    // Sixty-four lines in the original layout run far past 1008 bytes, so splitLikeServer yields
    // several prefixed pieces. All of them must join back to exactly the full reply and come out
    // at once.
    for (int i = 0; i < 64; ++i)
        lines << originalLine(i, 0, "50", "Player" + QByteArray::number(i), "10.0.0.1:27960");
    const QByteArray full = originalReply("q3dm6", lines);
    QTest::newRow("64 slots in 1008-byte pieces")
        << splitLikeServer(full, 1008) << QList<QByteArray>{full} << 1;

    // The last piece is the closing empty line alone: nothing can tell the reply ended before it.
    const QByteArray two = currentReply("q3dm1", {currentLine(0, 0, "20", "Ann", "10.0.0.1")});
    // chopped(1) drops the reply's final '\n', and the second datagram carries only the prefix
    // plus "\n". The join must then equal the whole reply.
    QTest::newRow("cut just before the closing empty line")
        << QList<QByteArray>{two.chopped(1), printPrefix() + "\n"} << QList<QByteArray>{two} << 1;
    // With the closing line never arriving, nothing is emitted during the loop. The quiet time
    // later hands over the unfinished text unchanged.
    QTest::newRow("closing empty line lost: the quiet time ends it")
        << QList<QByteArray>{two.chopped(1)} << QList<QByteArray>{two.chopped(1)} << 0;

    // A prefixed reply that is not a status listing is passed on at once and unchanged.
    const QByteArray bad = printPrefix() + "Bad rconpassword.\n";
    QTest::newRow("other reply as it is") << QList<QByteArray>{bad} << QList<QByteArray>{bad} << 1;
    QTest::newRow("garbage as it is") << QList<QByteArray>{"xyz"} << QList<QByteArray>{"xyz"} << 1;

    const QByteArray first = two.chopped(1);
    const QByteArray second = currentReply("q3dm2", {});
    // The second datagram starts a fresh reply, so the unfinished first one is handed over as it
    // stands. The second, being complete, follows at once, which gives two emissions during the
    // loop.
    QTest::newRow("a new reply ends an unfinished one")
        << QList<QByteArray>{first, second} << QList<QByteArray>{first, second} << 2;
    QTest::newRow("garbage ends an unfinished one")
        << QList<QByteArray>{first, "xyz"} << QList<QByteArray>{first, "xyz"} << 2;
}

void TestStatusReplyAssembler::joinsReplies()
{
    QFETCH(QList<QByteArray>, datagrams);
    QFETCH(QList<QByteArray>, replies);
    QFETCH(int, handedOverAtOnce);

    StatusReplyAssembler assembler;
    QSignalSpy spy(&assembler, &StatusReplyAssembler::replyReady);
    for (const QByteArray& datagram : datagrams)
        assembler.addDatagram(datagram);
    // This count is taken before any event loop runs, so it holds only replies emitted directly
    // from addDatagram.
    QCOMPARE(spy.size(), handedOverAtOnce);
    QTRY_COMPARE(spy.size(), replies.size());
    // After the last reply nothing may stay buffered, or the next poll's reply would be joined
    // onto stale text.
    QVERIFY(!assembler.isHolding());
    for (int i = 0; i < replies.size(); ++i)
        QCOMPARE(spy.at(i).at(0).toByteArray(), replies.at(i));
}

QTEST_GUILESS_MAIN(TestStatusReplyAssembler)
#include "tst_StatusReplyAssembler.moc"
