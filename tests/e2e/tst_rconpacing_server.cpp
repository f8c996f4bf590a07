#include "GameServerFixture.h"

#include "lpb/core/RconChannel.h"
#include "lpb/core/RconCommands.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

// The kicker's channel against a real dedicated server, which takes a burst of 10 rcon commands
// from one address and then one a second, dropping the rest unseen. The server prints each
// command it takes ("Rcon from ADDRESS: COMMAND"), so its output shows which arrived.
class RconPacingServerTest : public QObject
{
    Q_OBJECT
private slots:
    void burstArrivesWhole();
};

namespace {

const QHostAddress kLoopback(QStringLiteral("127.0.0.1"));

QStringList sayLines(const QByteArray& tag, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("say %1 burst line %2").arg(QString::fromLatin1(tag)).arg(i);
    return lines;
}

// The lines the server printed as taken, in the order it took them.
QStringList taken(const QString& output, const QStringList& lines)
{
    QList<std::pair<qsizetype, QString>> found;
    for (const QString& line : lines) {
        const qsizetype at = output.indexOf(QStringLiteral(": ") + line + QLatin1Char('\n'));
        if (at >= 0)
            found.append({at, line});
    }
    std::sort(found.begin(), found.end());
    QStringList ordered;
    for (const auto& item : found)
        ordered << item.second;
    return ordered;
}

} // namespace

void RconPacingServerTest::burstArrivesWhole()
{
    GameServerFixture server;
    QVERIFY(server.isValid());
    QVERIFY(server.writeScript({"rconpassword " + server.rconPassword(), "map oa_dm1"}));
    QVERIFY(server.startServer());
    QVERIFY2(server.waitUntilAnswering(), qPrintable(server.serverOutput()));
    const QByteArray tag = QByteArray::number(QRandomGenerator::global()->generate(), 36);
    // Every sender on this address shares the server's bucket: let the fixture's own commands drain.
    QTest::qWait(2500);

    // Through the channel: a poll, whose reply shows the current layout, then the burst.
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setTarget(QStringLiteral("127.0.0.1"), server.port());
    channel.setPassword(server.rconPassword());
    QSignalSpy replies(&channel, &RconChannel::replyReceived);
    channel.send(RconCommands::status());
    QTRY_VERIFY_WITH_TIMEOUT(!replies.isEmpty(), 5000);
    QCOMPARE(channel.serverLayout(kLoopback, server.port()), StatusLayout::CurrentEngine);

    const QStringList paced = sayLines("paced" + tag, 14);
    for (const QString& line : paced)
        channel.send(' ' + line.toLatin1());
    // What the bucket allows left at once; the rest waits in the queue, not in the window.
    QCOMPARE(channel.waitingCount(), paced.size() - (RconPacer::BucketLimit - 1));
    QTRY_COMPARE_WITH_TIMEOUT(channel.waitingCount(), 0, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(taken(server.serverOutput(), paced), paced, 5000);

    // Unpaced, a burst like it loses commands: the limit is in force on this server.
    const QStringList raw = sayLines("raw" + tag, 14);
    QUdpSocket plain;
    QVERIFY(plain.bind(kLoopback, 0));
    for (const QString& line : raw)
        plain.writeDatagram(RconCommands::datagram(server.rconPassword(), ' ' + line.toLatin1()), kLoopback,
                            server.port());
    QTest::qWait(1000);
    const QStringList rawTaken = taken(server.serverOutput(), raw);
    QVERIFY2(!rawTaken.isEmpty() && rawTaken.size() < raw.size(), qPrintable(rawTaken.join('\n')));
}

QTEST_MAIN(RconPacingServerTest)
#include "tst_rconpacing_server.moc"
