// Datagrams no honest server sends, against the running kicker of the real windows: replies from
// another host, datagrams of the largest size, replies with thousands of lines, names with
// control characters. Each must do no more than a reply may do (show, log, ban, announce, kick),
// crash nothing, and leave the event loop turning; a plain reply afterwards is still handled.

#include "../lpb/core/StatusFixtures.h"
#include "KickerControls.h"
#include "MessageBoxWatcher.h"
#include "StartedProgram.h"
#include "TempSettings.h"
#include "UdpStandIn.h"

#include "lpb/LpbKicker.h"
#include "lpb/LpbKickerPage.h"
#include "lpb/LpbLog.h"
#include "lpb/TStatusForm.h"
#include "settings/store/SettingsStore.h"
#include "widgets/SpinField.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace StatusFixtures;

namespace {

constexpr int kLargestDatagram = 65507; // the most UDP over IPv4 carries

QByteArray playerLines(int count, int firstSlot)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i) {
        const int slot = firstSlot + i;
        lines += currentLine(slot % 100, i % 50, "200", "Player" + QByteArray::number(slot),
                             "10.3." + QByteArray::number(slot / 250 % 250) + '.' +
                                 QByteArray::number(slot % 250 + 1));
    }
    return lines;
}

QByteArray withHeader(const QByteArray& lines)
{
    return currentReply("oa_dm1", {}).chopped(1) + lines + '\n';
}

// The commands that reached the stand-in server, after the four 0xFF bytes and "rcon pw".
QStringList commandsOf(const QList<QNetworkDatagram>& datagrams)
{
    QStringList commands;
    for (const QNetworkDatagram& datagram : datagrams)
        commands << QString::fromLatin1(datagram.data().mid(11));
    return commands;
}

} // namespace

class HostileDatagramsTest : public QObject
{
    Q_OBJECT
private slots:
    void hostileInputDoesOnlyWhatAReplyMay_data();
    void hostileInputDoesOnlyWhatAReplyMay();
    void floodOfLowPingRepliesKeepsTheKickerResponsive();
};

void HostileDatagramsTest::hostileInputDoesOnlyWhatAReplyMay_data()
{
    QTest::addColumn<QString>("forger"); // the sender's address when not the server
    QTest::addColumn<QList<QByteArray>>("datagrams");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QStringList>("expectedCommands");
    QTest::addColumn<int>("statusRows"); // rows of the status window after the last reply; -1: any

    const QByteArray lpbReply = currentReply("oa_dm1", {currentLine(4, 0, "20", "Forged", "10.0.0.99")});
    QTest::newRow("reply from another host")
        << "127.0.0.2" << QList<QByteArray>{lpbReply} << QStringList() << QStringList() << 1;
    QTest::newRow("reply from the server's address, another port")
        << "127.0.0.1" << QList<QByteArray>{lpbReply} << QStringList() << QStringList() << 1;

    QTest::newRow("largest datagram, no reply")
        << QString() << QList<QByteArray>{QByteArray(kLargestDatagram, 'A')} << QStringList() << QStringList()
        << 1;

    QByteArray garbage(kLargestDatagram, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 256);
    garbage.replace(0, printPrefix().size(), printPrefix());
    QTest::newRow("largest datagram, binary after print")
        << QString() << QList<QByteArray>{garbage} << QStringList() << QStringList() << 1;

    // A player line nearly as long as a datagram allows: a name of 65 000 characters.
    const QByteArray longLine = withHeader(currentLine(7, 0, "300", QByteArray(65000, 'N'), "10.0.0.7"));
    QVERIFY(longLine.size() <= kLargestDatagram);
    QTest::newRow("largest datagram, one long name")
        << QString() << QList<QByteArray>{longLine} << QStringList() << QStringList() << 2;

    const QByteArray manyPlayers = withHeader(playerLines(800, 0));
    QVERIFY(manyPlayers.size() <= kLargestDatagram);
    QTest::newRow("800 players in one datagram")
        << QString() << QList<QByteArray>{manyPlayers} << QStringList() << QStringList() << 801;

    QByteArray junk;
    for (int i = 0; i < 8000; ++i)
        junk += (i % 3 ? " 1 x\n" : "-- --\n");
    QTest::newRow("8000 lines that are no player")
        << QString() << QList<QByteArray>{withHeader(junk)} << QStringList() << QStringList() << 1;

    // Three thousand lines over a few hundred datagrams, an LPB in the first line: only what the
    // kicker holds of one reply counts, the rest comes as pieces of no reply.
    const QByteArray thousands =
        withHeader(currentLine(3, 0, "10", "Early", "10.0.0.3") + playerLines(3000, 10));
    QTest::newRow("3000 lines over many datagrams")
        << QString() << splitLikeServer(thousands, 1000) << QStringList{"Name:Early    Ping:10   IP:10.0.0.3"}
        << QStringList{" say ^2T^4a^2r^4v^2o^7: Warning: Player Early  ^7is an LPB and will be removed.",
                       " clientkick  3"}
        << -1;

    const QByteArray control("\x01"
                             "Ev\x1b[2J\til\x7f\x08"
                             "\x00"
                             "X\xa0\x85Y",
                             16);
    const QByteArray controlReply = currentReply("oa_dm1", {currentLine(4, 0, "20", control, "10.0.0.4")});
    QTest::newRow("name with control characters")
        << QString() << QList<QByteArray>{controlReply}
        << QStringList{"Name:" + QString::fromLatin1(control) + "    Ping:20   IP:10.0.0.4"}
        << QStringList{" say ^2T^4a^2r^4v^2o^7: Warning: Player " + QString::fromLatin1(control) +
                           "  ^7is an LPB and will be removed.",
                       " clientkick  4"}
        << 2;
}

void HostileDatagramsTest::hostileInputDoesOnlyWhatAReplyMay()
{
    QFETCH(QString, forger);
    const bool forged = !forger.isEmpty();
    QFETCH(QList<QByteArray>, datagrams);
    QFETCH(QStringList, expectedLog);
    QFETCH(QStringList, expectedCommands);
    QFETCH(int, statusRows);

    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    const KickerPageControls page(program.main()->lpbKickerPage());
    LpbKicker* kicker = program.windows->kicker();
    QTableWidget* statusGrid = StatusWindowControls(program.windows->status()).StatusGrid;

    UdpStandIn server(QHostAddress::LocalHost);
    UdpStandIn stranger(QHostAddress(forged ? forger : QStringLiteral("127.0.0.2")));
    QVERIFY(server.isBound());
    QVERIFY(stranger.isBound());
    page.LPBPortSpin->setValue(server.port());
    page.LPBRcon->setText("pw");
    QTest::mouseClick(page.LpbButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return server.received().size() == 1; }, 5000));
    server.clear();

    int beats = 0;
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, this, [&beats] { ++beats; });
    heartbeat.start(20);
    int handled = 0;
    connect(&kicker->channel(), &RconChannel::replyReceived, this, [&handled] { ++handled; });
    MessageBoxWatcher boxes;

    const quint16 kickerPort = kicker->channel().localPort();
    (forged ? stranger : server).sendTo(kickerPort, datagrams);
    if (forged) {
        // Sent after the forgery, from the server: once it is in, the forgery has been read too.
        server.sendTo(kickerPort, {printPrefix() + "Bad rconpassword.\n"});
    }
    QVERIFY(QTest::qWaitFor([&] { return handled > 0; }, 20000));
    // The joiner hands over what it holds after a quiet time: wait until nothing more comes.
    int seen = -1;
    while (seen != handled) {
        seen = handled;
        QTest::qWait(400);
    }
    if (statusRows >= 0)
        QCOMPARE(statusGrid->rowCount(), statusRows);
    QCOMPARE(program.windows->lpbLog()->lines(), expectedLog);
    QCOMPARE(page.LPBcnt->text(), QString::number(expectedLog.size()));
    QVERIFY(QTest::qWaitFor([&] { return kicker->channel().waitingCount() == 0; }, 10000));
    QTest::qWait(200);
    QCOMPARE(commandsOf(server.received()), expectedCommands);
    QCOMPARE(stranger.received().size(), 0);
    QCOMPARE(boxes.texts(), QStringList());
    if (forged) {
        QCOMPARE(program.main()->statusText(),
                 QStringLiteral("Reply from %1:%2 ignored: the kicker polls 127.0.0.1:%3.")
                     .arg(forger)
                     .arg(stranger.port())
                     .arg(server.port()));
    }

    // The loop still turns, and a plain reply from the server is still acted on.
    const int beatsBefore = beats;
    QVERIFY(QTest::qWaitFor([&] { return beats >= beatsBefore + 3; }, 10000));
    server.clear();
    server.sendTo(kickerPort, {currentReply("oa_dm1", {currentLine(9, 0, "30", "Probe", "10.0.0.9")})});
    QVERIFY(QTest::qWaitFor([&] { return page.LPBcnt->text() == QString::number(expectedLog.size() + 1); },
                            10000));
    QCOMPARE(program.windows->lpbLog()->lines().last(), QString("Name:Probe    Ping:30   IP:10.0.0.9"));
    QCOMPARE(statusGrid->rowCount(), 2);
    QVERIFY(QTest::qWaitFor([&] { return server.received().size() == 2; }, 10000));
    QCOMPARE(commandsOf(server.received()).last(), QString(" clientkick  9"));
    QCOMPARE(boxes.texts(), QStringList());
}

// Fifty different replies from the server, each with 600 low-ping players: the commands they ask
// for stay within the queue's bound, the polls still go out period after period, and the event
// loop keeps turning.
void HostileDatagramsTest::floodOfLowPingRepliesKeepsTheKickerResponsive()
{
    constexpr int kReplies = 50;
    constexpr int kLines = 600;
    constexpr int kPeriodMs = 2000;
    TempSettings settings;
    SettingsStore().WriteValue("ProgramSettings", "InstallDir", "/opt/tarvo");
    StartedProgram program;
    QVERIFY(program.waitUntilLoaded());
    const KickerPageControls page(program.main()->lpbKickerPage());
    LpbKicker* kicker = program.windows->kicker();

    UdpStandIn server(QHostAddress::LocalHost);
    page.LPBPortSpin->setValue(server.port());
    page.LPBRcon->setText("pw");
    page.SpinCheckLPB->setValue(kPeriodMs / 1000);
    QTest::mouseClick(page.LpbButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return server.received().size() == 1; }, 5000));
    server.clear();

    QElapsedTimer clock;
    clock.start();
    QList<qint64> pollTimes;
    int beats = 0;
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, this, [&] {
        ++beats;
        for (const QNetworkDatagram& datagram : server.received()) {
            if (datagram.data().endsWith(" status"))
                pollTimes << clock.elapsed();
        }
        server.clear();
    });
    heartbeat.start(20);
    int handled = 0;
    connect(&kicker->channel(), &RconChannel::replyReceived, this, [&handled] { ++handled; });
    MessageBoxWatcher boxes;

    qsizetype longestQueue = 0;
    const quint16 kickerPort = kicker->channel().localPort();
    for (int n = 0; n < kReplies; ++n) {
        QByteArray lines;
        for (int slot = 0; slot < kLines; ++slot)
            lines += currentLine(
                slot, n, QByteArray::number((slot + n) % 90), "Low" + QByteArray::number(slot),
                "10.5." + QByteArray::number(slot / 250) + '.' + QByteArray::number(slot % 250 + 1));
        const int beatsBefore = beats;
        server.sendTo(kickerPort, splitLikeServer(withHeader(lines), 1000));
        QVERIFY2(QTest::qWaitFor([&] { return handled == n + 1; }, 20000), qPrintable(QString::number(n)));
        longestQueue = qMax(longestQueue, kicker->channel().waitingCount());
        // The loop turns between replies.
        QVERIFY(QTest::qWaitFor([&] { return beats > beatsBefore + 1; }, 5000));
    }
    QCOMPARE(page.LPBcnt->text(), QString::number(kReplies * kLines));
    // One poll may stand beyond the bound.
    QVERIFY2(longestQueue <= RconChannel::MaxWaiting + 1, qPrintable(QString::number(longestQueue)));

    // Polls keep coming while the queue is full: none waits behind the flood's commands.
    const qint64 floodEnd = clock.elapsed();
    QVERIFY(QTest::qWaitFor([&] { return clock.elapsed() > floodEnd + 3 * kPeriodMs; }, 4 * kPeriodMs));
    QVERIFY(kicker->channel().waitingCount() > 0);
    QVERIFY2(pollTimes.size() >= 2, qPrintable(QString::number(pollTimes.size())));
    pollTimes.prepend(0);
    pollTimes << clock.elapsed();
    for (qsizetype i = 1; i < pollTimes.size(); ++i)
        QVERIFY2(pollTimes[i] - pollTimes[i - 1] <= 3 * kPeriodMs,
                 qPrintable(
                     QStringLiteral("no poll from %1 ms to %2 ms").arg(pollTimes[i - 1]).arg(pollTimes[i])));
    QCOMPARE(boxes.texts(), QStringList());
    QTest::mouseClick(page.LpbButton, Qt::LeftButton);
}

QTEST_MAIN(HostileDatagramsTest)
#include "tst_hostiledatagrams.moc"
