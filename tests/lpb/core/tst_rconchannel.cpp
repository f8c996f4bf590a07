/*
 * Drives an RconChannel opened on loopback against UdpStandIn peers and checks both what reaches
 * the wire and what the channel signals. Tests set a password and a target, then do one of two
 * things: send commands built by RconCommands and compare the peer's recorded payloads, or have
 * peers send status replies to channel.localPort() and count replyReceived, notice and
 * errorOccurred with QSignalSpy. Pacing is timed through datagramSent, and a 500 ms gap is
 * required wherever the channel must space commands. kicksAnLpbFromARealReply wires the full path:
 * server pieces, replyReceived, StatusReplyParser, LpbPolicy, and the resulting commands sent back
 * through the same channel.
 */
#include "StatusFixtures.h"
#include "UdpStandIn.h"
#include "lpb/core/LpbPolicy.h"
#include "lpb/core/PortCycle.h"
#include "lpb/core/RconChannel.h"
#include "lpb/core/RconCommands.h"
#include "lpb/core/StatusReplyParser.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace StatusFixtures;

namespace {

// Every test opens the channel on this address, and the checks on serverLayout and targetAddress
// compare against it too.
const QHostAddress kLoopback(QStringLiteral("127.0.0.1"));

// Builds the expected wire form of one command: four 0xff bytes, then "rcon ", then the password
// and command already joined by the caller. So rcon("pw status") is exactly what a status poll
// with password pw must look like.
QByteArray rcon(const QByteArray& passwordAndCommand)
{
    return QByteArray(4, '\xff') + "rcon " + passwordAndCommand;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies rows that the slot of the same
// name reads with QFETCH and runs once per row.
class RconChannelTest : public QObject
{
    Q_OBJECT
private slots:
    void sendsExactBytesInOrderAndSpaced();
    void followsThePortCycle();
    void takesRepliesOnlyFromTheTargetAndOnlyOnce();
    void takesLateAnswersFromAPolledPort();
    void keepsTheQueueShort();
    void kicksAnLpbFromARealReply();
    void pacesByTheLayoutOfTheLastReply_data();
    void pacesByTheLayoutOfTheLastReply();
    void resolvesHostNamesInTheBackground();
    void refusesTargetsItCannotReach_data();
    void refusesTargetsItCannotReach();
};

// Checks the exact bytes and the spacing: four datagrams must arrive in send order, each at least
// 500 ms after the previous one, and no fifth may follow within 1.5 s.
void RconChannelTest::sendsExactBytesInOrderAndSpaced()
{
    UdpStandIn server;
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setTarget(QStringLiteral("127.0.0.1"), server.port());
    // A leading blank, an inner blank and a character above 127 all survive: the expected payloads
    // carry the password unchanged, with that character as one byte.
    channel.setPassword(QStringLiteral(" p w\xe9"));
    QList<qint64> sentAt;
    QElapsedTimer clock;
    clock.start();
    connect(&channel, &RconChannel::datagramSent, this, [&] { sentAt << clock.elapsed(); });

    channel.send(RconCommands::status());
    channel.send(RconCommands::startAnnouncement());
    // The three parts are joined as given after the say prefix, so "Bob " followed by " ^7is"
    // yields the two blanks seen in the expected payload.
    channel.send(RconCommands::announcement(QStringLiteral("Warning: Player "), QStringLiteral("Bob "),
                                            QStringLiteral(" ^7is an LPB and will be removed.")));
    // The slot text is used as given: " 7" after "clientkick " gives two blanks on the wire.
    channel.send(RconCommands::kick(QStringLiteral(" 7")));
    channel.send(RconCommands::kick(QStringLiteral(" 7"))); // the same, still waiting: once is enough
    QCOMPARE(channel.waitingCount(), 3);                    // the first left at once

    QVERIFY(server.waitFor(4));
    QVERIFY(!server.waitFor(5, 1500)); // longer than any spacing: nothing more comes
    const QList<QByteArray> expected{
        rcon(" p w\xe9 status"),
        rcon(" p w\xe9 say ^2T^4a^2r^4v^2o Server: LPB Kicker Started Successfully!^7"),
        rcon(" p w\xe9 say ^2T^4a^2r^4v^2o^7: Warning: Player Bob  ^7is an LPB and will be removed."),
        rcon(" p w\xe9 clientkick  7"),
    };
    // The order on the wire equals the send order, and the dropped duplicate kick does not appear.
    QCOMPARE(server.payloads(), expected);
    QCOMPARE(sentAt.size(), 4);
    // Gaps are measured between consecutive sends, so four datagrams give three gaps, each of
    // which must be at least 500 ms.
    for (int i = 1; i < sentAt.size(); ++i)
        QVERIFY2(sentAt[i] - sentAt[i - 1] >= 500, "an original server drops rcon within 500 ms");
}

// Retargets the channel before every send with the next PortCycle tick. Each poll must land on the
// peer the cycle named, and the third port, set to 0, is never chosen.
void RconChannelTest::followsThePortCycle()
{
    UdpStandIn main, second, fourth;
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setPassword(QStringLiteral("pw"));
    PortCycle cycle;
    cycle.setPorts(main.port(), second.port(), 0, fourth.port());

    // This is the cycle for ports main, second, 0, fourth: main twice, then second, main, fourth,
    // main, with the zero port never visited.
    const QList<UdpStandIn*> expected{&main, &main, &second, &main, &fourth, &main};
    QHash<UdpStandIn*, int> counts;
    for (UdpStandIn* peer : expected) {
        channel.setTarget(QStringLiteral("127.0.0.1"), cycle.tick());
        channel.send(RconCommands::status());
        ++counts[peer];
        // The count is cumulative per peer, so waiting for counts[peer] confirms that this very
        // poll arrived before the target moves on.
        QVERIFY(peer->waitFor(counts[peer]));
    }
    QCOMPARE(main.payloads().size(), 4);
    QCOMPARE(second.payloads().size(), 1);
    QCOMPARE(fourth.payloads().size(), 1);
    QCOMPARE(main.payloads().first(), rcon("pw status"));
}

// Spoofed replies from another loopback address, and from another port on the server's own
// address, must be dropped. An exact repeat of the last accepted reply must not be emitted twice,
// while a reply that differs from the one before it is emitted again.
void RconChannelTest::takesRepliesOnlyFromTheTargetAndOnlyOnce()
{
    UdpStandIn server;
    UdpStandIn forger(QHostAddress(QStringLiteral("127.0.0.2"))); // the whole of 127/8 is this machine
    UdpStandIn localForger; // the server's own address, another port: any local user can send from it
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setTarget(QStringLiteral("127.0.0.1"), server.port());
    QSignalSpy replies(&channel, &RconChannel::replyReceived);
    QSignalSpy notices(&channel, &RconChannel::notice);

    // The three replies differ in ping and player, so an accepted forged reply would show up in
    // the payload comparisons below.
    const QByteArray forged = currentReply("q3dm1", {currentLine(0, 0, "5", "Victim", "10.0.0.9")});
    const QByteArray genuine = currentReply("q3dm1", {currentLine(0, 0, "55", "Ann", "10.0.0.1")});
    const QByteArray later = currentReply("q3dm1", {currentLine(0, 0, "56", "Ann", "10.0.0.1")});
    forger.sendTo(channel.localPort(), forged);
    localForger.sendTo(channel.localPort(), forged);
    localForger.sendTo(channel.localPort(), later);
    // The forged datagrams go out first; if any were taken, the first accepted reply would not
    // equal genuine.
    server.sendTo(channel.localPort(), genuine);
    QTRY_COMPARE(replies.size(), 1);
    server.sendTo(channel.localPort(), genuine); // identical: handled once
    server.sendTo(channel.localPort(), later);
    QTRY_COMPARE(replies.size(), 2);
    forger.sendTo(channel.localPort(), forged);
    localForger.sendTo(channel.localPort(), forged);
    server.sendTo(channel.localPort(), genuine); // differs from the last one again
    QTRY_COMPARE(replies.size(), 3);
    // Repeat suppression compares only with the last accepted reply, so genuine counts again once
    // later has come between.
    QCOMPARE(replies.at(0).at(0).toByteArray(), genuine);
    QCOMPARE(replies.at(1).at(0).toByteArray(), later);
    QCOMPARE(replies.at(2).at(0).toByteArray(), genuine);

    // Each ignored sender is named once.
    const QString polled = QStringLiteral("the kicker polls 127.0.0.1:%1.").arg(server.port());
    QStringList named;
    for (const QList<QVariant>& notice : notices)
        named << notice.at(0).toString();
    // forger sent two datagrams and localForger three, yet each sender appears once, in the order
    // first heard, with the polled address and port named.
    QCOMPARE(
        named,
        (QStringList{QStringLiteral("Reply from 127.0.0.2:%1 ignored: ").arg(forger.port()) + polled,
                     QStringLiteral("Reply from 127.0.0.1:%1 ignored: ").arg(localForger.port()) + polled}));
}

// The port cycle moves the target on; a port polled a moment ago may still answer, one never
// polled may not.
void RconChannelTest::takesLateAnswersFromAPolledPort()
{
    UdpStandIn first, second, never;
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setPassword(QStringLiteral("pw"));
    channel.setTarget(QStringLiteral("127.0.0.1"), first.port());
    channel.send(RconCommands::status());
    QVERIFY(first.waitFor(1));
    channel.setTarget(QStringLiteral("127.0.0.1"), second.port());
    QSignalSpy replies(&channel, &RconChannel::replyReceived);
    // never's forged reply is sent before first's real one, so a forgery that got through would
    // arrive as the first reply and fail the Ann check.
    never.sendTo(channel.localPort(), currentReply("q3dm1", {currentLine(0, 0, "5", "Forged", "10.0.0.9")}));
    first.sendTo(channel.localPort(), currentReply("q3dm1", {currentLine(0, 0, "55", "Ann", "10.0.0.1")}));
    QTRY_COMPARE(replies.size(), 1);
    QVERIFY(replies.at(0).at(0).toByteArray().contains("Ann"));
    // Waits after the accepted reply, so a datagram from never handled late would still raise the
    // count.
    QTest::qWait(200);
    QCOMPARE(replies.size(), 1);
}

// However many commands a flood of replies asks for, the queue stays short: one announcement and
// one kick per slot and target, a bound on the whole, and the poll near the front.
void RconChannelTest::keepsTheQueueShort()
{
    UdpStandIn server;
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setTarget(QStringLiteral("127.0.0.1"), server.port());
    channel.setPassword(QStringLiteral("pw"));
    QSignalSpy notices(&channel, &RconChannel::notice);

    channel.send(RconCommands::startAnnouncement()); // leaves at once
    for (int round = 0; round < 3; ++round) {
        for (int slot = 0; slot < 40; ++slot) {
            const QString name = QStringLiteral("P%1r%2 ").arg(slot).arg(round);
            // The second argument keys a waiting command: a later send with the same key takes the
            // earlier one's place. That is why three rounds over 40 slots still leave 40
            // announcements and 40 kicks.
            channel.send(RconCommands::announcement(QString(), name, QString()),
                         "announce " + QByteArray::number(slot));
            channel.send(RconCommands::kick(QString::number(slot).rightJustified(2)),
                         "kick " + QByteArray::number(slot));
        }
    }
    QCOMPARE(channel.waitingCount(), 80);
    QCOMPARE(notices.size(), 0);
    // 960 kicks with fresh keys overflow the bound; the queue stops at MaxWaiting and the surplus
    // is dropped.
    for (int slot = 40; slot < 1000; ++slot)
        channel.send(RconCommands::kick(QString::number(slot)), "kick " + QByteArray::number(slot));
    QCOMPARE(channel.waitingCount(), RconChannel::MaxWaiting);
    QCOMPARE(notices.size(), 1); // said once, not once per dropped command

    // A status poll is still taken at the bound, leaving one above MaxWaiting, but only one poll
    // per target waits.
    channel.send(RconCommands::status());
    channel.send(RconCommands::status()); // one poll per target waits
    QCOMPARE(channel.waitingCount(), RconChannel::MaxWaiting + 1);

    // Waits for the start announcement, the PollWaitsBehind commands ahead of the poll, and the
    // poll itself.
    QVERIFY(server.waitFor(1 + RconChannel::PollWaitsBehind + 1));
    const QList<QByteArray> first = server.payloads();
    // The poll arrives right after the first PollWaitsBehind waiting commands, not behind the
    // hundreds queued before it.
    QCOMPARE(first.at(1 + RconChannel::PollWaitsBehind), rcon("pw status"));
    // The announcement waiting for slot 0 was replaced in its place by the latest one.
    QCOMPARE(first.at(1), rcon("pw say ^2T^4a^2r^4v^2o^7: P0r2 "));
}

// A reply in pieces from the server, through parser and policy, to the kick on the wire.
void RconChannelTest::kicksAnLpbFromARealReply()
{
    UdpStandIn server;
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setTarget(QStringLiteral("127.0.0.1"), server.port());
    channel.setPassword(QStringLiteral("secret"));
    // With default options, only the ping-42 player draws commands: not the 20 bots at ping 0, nor
    // the player at ping 180.
    LpbOptions options;
    // Every reply the channel emits goes through the parser and the policy, and each Send action's
    // command goes back out through the same channel.
    connect(&channel, &RconChannel::replyReceived, this, [&](const QByteArray& reply) {
        for (const LpbAction& action :
             LpbPolicy::actionsFor(StatusReplyParser::parse(reply).players, options)) {
            if (action.kind == LpbAction::Kind::Send)
                channel.send(action.command);
        }
    });

    QList<QByteArray> lines;
    for (int i = 0; i < 20; ++i)
        lines << originalLine(i, 0, "0", "Bot" + QByteArray::number(i), "bot");
    lines << originalLine(20, 3, "42", "^2Low Ping", "10.0.0.7:27960")
          << originalLine(21, 0, "180", "Fair", "10.0.0.8:1");
    // splitLikeServer with 1000 turns the reply into several datagrams, which the channel must
    // join before the parser sees slot 20's line.
    for (const QByteArray& piece : splitLikeServer(originalReply("q3dm17", lines), 1000))
        server.sendTo(channel.localPort(), piece);

    // Exactly the announcement and the kick are sent; waiting 1.5 s for a third datagram shows
    // that nothing else followed.
    QVERIFY(server.waitFor(2));
    QVERIFY(!server.waitFor(3, 1500));
    QCOMPARE(
        server.payloads(),
        (QList<QByteArray>{
            rcon(
                "secret say ^2T^4a^2r^4v^2o^7: Warning: Player ^2Low Ping  ^7is an LPB and will be removed."),
            rcon("secret clientkick 20")}));
}

void RconChannelTest::pacesByTheLayoutOfTheLastReply_data()
{
    // Answers, in order: "current"/"original" status replies from the polled server, "pieces" a
    // long current reply in server-sized datagrams, "bad" its refusal of the password, "elsewhere"
    // a current reply from another port polled just before.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("atOnce");

    // With no status reply from the polled server yet, commands are spaced.
    QTest::newRow("no reply yet") << QStringList() << false;
    QTest::newRow("current layout") << QStringList{"current"} << true;
    QTest::newRow("current layout in pieces") << QStringList{"pieces"} << true;
    QTest::newRow("original layout") << QStringList{"original"} << false;
    QTest::newRow("only a refusal") << QStringList{"bad"} << false;
    // A refusal does not change the layout; the last status-layout reply still decides.
    QTest::newRow("current, then a refusal") << QStringList{"current", "bad"} << true;
    // The latest status reply decides, so an original one after a current one brings the spacing
    // back.
    QTest::newRow("current, then original") << QStringList{"current", "original"} << false;
    QTest::newRow("original, then current") << QStringList{"original", "current"} << true;
    // A current reply from another polled port does not change the pacing for the target.
    QTest::newRow("current from another port") << QStringList{"elsewhere"} << false;
}

// After a current server's reply, the announcement and kick it calls for leave at once; an
// original server, or one not heard from yet, gets them spaced.
void RconChannelTest::pacesByTheLayoutOfTheLastReply()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, atOnce);

    UdpStandIn server, other;
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setPassword(QStringLiteral("pw"));
    // other is polled first and server second, so the channel accepts replies from both ports, but
    // only server is the target.
    channel.setTarget(QStringLiteral("127.0.0.1"), other.port());
    channel.send(RconCommands::status());
    QVERIFY(other.waitFor(1));
    channel.setTarget(QStringLiteral("127.0.0.1"), server.port());
    channel.send(RconCommands::status());
    QVERIFY(server.waitFor(1));

    QSignalSpy replies(&channel, &RconChannel::replyReceived);
    int map = 0;
    for (const QString& answer : answers) {
        // Each reply must differ, because an exact repeat of the last accepted reply would be
        // dropped and the QTRY below would wait in vain.
        const QByteArray mapName = "map" + QByteArray::number(++map); // each reply differs
        const QByteArray player = currentLine(3, 0, "20", "Low", "10.0.0.3");
        if (answer == QLatin1String("current")) {
            server.sendTo(channel.localPort(), currentReply(mapName, {player}));
        } else if (answer == QLatin1String("original")) {
            server.sendTo(channel.localPort(),
                          originalReply(mapName, {originalLine(3, 0, "20", "Low", "10.0.0.3:1")}));
        } else if (answer == QLatin1String("pieces")) {
            QList<QByteArray> lines;
            for (int slot = 0; slot < 30; ++slot)
                lines << currentLine(slot, 0, "0", "Bot" + QByteArray::number(slot), "bot");
            const QList<QByteArray> pieces = splitLikeServer(currentReply(mapName, lines), 1000);
            QVERIFY(pieces.size() > 1);
            for (const QByteArray& piece : pieces)
                server.sendTo(channel.localPort(), piece);
        } else if (answer == QLatin1String("bad")) {
            server.sendTo(channel.localPort(), printPrefix() + "Bad rconpassword.\n");
        } else {
            other.sendTo(channel.localPort(), currentReply(mapName, {player}));
        }
        // Each answer must be emitted before the next is sent, so the order in the row is the
        // order the channel sees.
        QTRY_COMPARE(replies.size(), int(map));
    }

    const QList<QByteArray> commands{
        RconCommands::announcement(QStringLiteral("Warning: Player "), QStringLiteral("Low "),
                                   QStringLiteral(" ^7is an LPB and will be removed.")),
        RconCommands::kick(QStringLiteral(" 3")), RconCommands::kick(QStringLiteral(" 4"))};
    QElapsedTimer clock;
    clock.start();
    QList<qint64> sentAt;
    connect(&channel, &RconChannel::datagramSent, this, [&] { sentAt << clock.elapsed(); });
    for (const QByteArray& command : commands)
        channel.send(command);
    // "At once" means none of the three commands waits. "Spaced" means at least two wait, since
    // the first may have gone already.
    if (atOnce)
        QCOMPARE(channel.waitingCount(), 0);
    else
        QVERIFY2(channel.waitingCount() >= commands.size() - 1, "spaced commands wait in the queue");

    QVERIFY(server.waitFor(1 + int(commands.size())));
    for (int i = 0; i < commands.size(); ++i)
        QCOMPARE(server.payloads().at(1 + i), RconCommands::datagram(QStringLiteral("pw"), commands[i]));
    for (int i = 1; !atOnce && i < sentAt.size(); ++i)
        QVERIFY2(sentAt[i] - sentAt[i - 1] >= 500, "an original server drops rcon within 500 ms");
    // serverLayout is kept per address and port: other's entry is CurrentEngine only after its own
    // current reply, and NotStatus otherwise.
    QCOMPARE(channel.serverLayout(kLoopback, other.port()),
             answers.contains("elsewhere") ? StatusLayout::CurrentEngine : StatusLayout::NotStatus);
}

void RconChannelTest::resolvesHostNamesInTheBackground()
{
    UdpStandIn server;
    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    channel.setPassword(QStringLiteral("pw"));
    channel.setTarget(QStringLiteral("localhost"), server.port()); // from the hosts file, no traffic
    channel.send(RconCommands::status());                          // waits for the name, not the window
    QVERIFY(server.waitFor(1));
    QCOMPARE(server.payloads().first(), rcon("pw status"));
    // The name was resolved to the loopback address that the poll was sent to.
    QCOMPARE(channel.targetAddress(), kLoopback);
}

void RconChannelTest::refusesTargetsItCannotReach_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("error");
    // An empty host, a port above the 16-bit range and port 0 are each refused with the exact
    // message shown.
    QTest::newRow("no host") << QString() << 27960 << "No server address is given.";
    QTest::newRow("port above 65535") << "127.0.0.1" << 70000 << "The port 70000 is outside 1 to 65535.";
    QTest::newRow("port 0") << "127.0.0.1" << 0 << "The port 0 is outside 1 to 65535.";
}

void RconChannelTest::refusesTargetsItCannotReach()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, error);

    RconChannel channel;
    QVERIFY(channel.open(kLoopback));
    QSignalSpy errors(&channel, &RconChannel::errorOccurred);
    QSignalSpy sent(&channel, &RconChannel::datagramSent);
    channel.setTarget(host, port);
    channel.send(RconCommands::status());
    // Counted after both setTarget and send, so only one error is raised in all, nothing is queued
    // and nothing leaves.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(), error);
    QCOMPARE(channel.waitingCount(), 0);
    QCOMPARE(sent.size(), 0);
}

// Runs the slots without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(RconChannelTest)
#include "tst_rconchannel.moc"
