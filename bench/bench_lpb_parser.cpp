// Times the kicker's status parsing and its reaction to a reply: a 64-player reply through the
// parser (and the policy), the time from a reply leaving a stand-in server on 127.0.0.1 to the
// kick arriving back there, beside a bare UDP echo over the same kind of socket pair, and the time
// from the reply to a poll leaving the stand-in to the first announcement arriving, in each layout.

#include "lpb/core/LpbPolicy.h"
#include "lpb/core/RconChannel.h"
#include "lpb/core/RconCommands.h"
#include "lpb/core/StatusReplyParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QHostAddress kLoopback(QStringLiteral("127.0.0.1"));
const QByteArray kPrefix = QByteArray(4, '\xff') + "print\n";

QByteArray currentReply(int lpbPing)
{
    QByteArray reply = kPrefix + "map: oa_dm1\n" +
                       "cl score ping name            address                                 rate \n" +
                       "-- ----- ---- --------------- --------------------------------------- -----\n";
    for (int i = 0; i < 64; ++i) {
        const QByteArray ping = QByteArray::number(i == 63 ? lpbPing : 150 + i);
        const QByteArray name = "^" + QByteArray::number(i % 8) + "Player " + QByteArray::number(i);
        const QByteArray address = "10.1.0." + QByteArray::number(i + 1);
        reply += QByteArray::number(i).rightJustified(2) + "     0 " + ping.rightJustified(4) + ' ' + name +
                 QByteArray(std::max(1, 16 - int(name.size()) + 2), ' ') + "^7" + address +
                 QByteArray(39 - address.size(), ' ') + " 25000\n";
    }
    return reply + '\n';
}

QByteArray originalReply(int lpbPing = -1)
{
    QByteArray reply = kPrefix + "map: q3dm17\n" +
                       "num score ping name            lastmsg address               qport rate\n" +
                       "--- ----- ---- --------------- ------- --------------------- ----- -----\n";
    for (int i = 0; i < 64; ++i) {
        const QByteArray name = "Player  " + QByteArray::number(i);
        const QByteArray address = "10.1.0." + QByteArray::number(i + 1) + ":27960";
        const int ping = lpbPing < 0 ? 40 + i : (i == 63 ? lpbPing : 150 + i);
        reply += QByteArray::number(i).rightJustified(3) + "     0 " +
                 QByteArray::number(ping).rightJustified(4) + ' ' + name + "^7" +
                 QByteArray(16 - name.size(), ' ') + "     50 " + address +
                 QByteArray(22 - address.size(), ' ') + " 1234 25000\n";
    }
    return reply + '\n';
}

double medianMicros(std::vector<qint64>& nanos)
{
    std::sort(nanos.begin(), nanos.end());
    return nanos[nanos.size() / 2] / 1000.0;
}

void report(const char* what, std::vector<qint64> nanos)
{
    const double median = medianMicros(nanos);
    std::printf("%-58s median %9.2f us   p90 %9.2f us   (%zu runs)\n", what, median,
                nanos[nanos.size() * 9 / 10] / 1000.0, nanos.size());
}

std::vector<qint64> timeRuns(int runs, const std::function<void()>& work)
{
    std::vector<qint64> nanos;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        nanos.push_back(timer.nsecsElapsed());
    }
    return nanos;
}

// From the stand-in server's send to the first datagram back at it.
qint64 roundTrip(QUdpSocket& server, const QByteArray& payload, quint16 toPort)
{
    QElapsedTimer timer;
    timer.start();
    server.writeDatagram(payload, kLoopback, toPort);
    while (!server.hasPendingDatagrams())
        QCoreApplication::processEvents();
    const qint64 elapsed = timer.nsecsElapsed();
    server.receiveDatagram();
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 2000;

    const QByteArray current = currentReply(20);
    const QByteArray original = originalReply();
    if (StatusReplyParser::parse(current).players.size() != 64 ||
        StatusReplyParser::parse(original).players.size() != 64) {
        std::fprintf(stderr, "benchmark replies do not parse to 64 players\n");
        return 1;
    }
    std::printf("reply sizes: current layout %lld bytes, original layout %lld bytes\n",
                qlonglong(current.size()), qlonglong(original.size()));
    report("parse, 64 players, current layout", timeRuns(runs, [&] { StatusReplyParser::parse(current); }));
    report("parse, 64 players, original layout", timeRuns(runs, [&] { StatusReplyParser::parse(original); }));
    LpbOptions options;
    report("parse + policy, 64 players, one LPB", timeRuns(runs, [&] {
               LpbPolicy::actionsFor(StatusReplyParser::parse(current).players, options);
           }));

    QUdpSocket server;
    server.bind(kLoopback, 0);
    const int trips = 300;

    // Bare echo: a socket that sends back what it gets, at once.
    QUdpSocket echo;
    echo.bind(kLoopback, 0);
    QObject::connect(&echo, &QUdpSocket::readyRead, [&] {
        while (echo.hasPendingDatagrams()) {
            const QNetworkDatagram d = echo.receiveDatagram();
            echo.writeDatagram(d.data(), d.senderAddress(), d.senderPort());
        }
    });
    std::vector<qint64> echoTimes;
    for (int i = 0; i < trips; ++i)
        echoTimes.push_back(roundTrip(server, current, echo.localPort()));
    report("bare UDP echo of the same reply (round trip)", echoTimes);

    // The kicker: join, compare, parse, policy, queue, kick out. A fresh channel each time so
    // its command spacing starts empty, as for the first kick after a quiet spell.
    options.announce = false;
    std::vector<qint64> kickTimes;
    for (int i = 0; i < trips; ++i) {
        RconChannel channel;
        channel.open(kLoopback);
        channel.setTarget(QStringLiteral("127.0.0.1"), server.localPort());
        channel.setPassword(QStringLiteral("pw"));
        QObject::connect(&channel, &RconChannel::replyReceived, [&](const QByteArray& reply) {
            for (const LpbAction& a :
                 LpbPolicy::actionsFor(StatusReplyParser::parse(reply).players, options)) {
                if (a.kind == LpbAction::Kind::Send)
                    channel.send(a.command);
            }
        });
        kickTimes.push_back(roundTrip(server, currentReply(i % 90), channel.localPort()));
    }
    report("reply arrives -> kick datagram back (round trip)", kickTimes);

    // As the kicker runs: a poll goes out, the stand-in answers it at once with one LPB, and the
    // announcement comes back. The channel learns the server's layout from that same reply.
    options.announce = true;
    auto pollAnswered = [&](const QByteArray& reply) {
        RconChannel channel;
        channel.open(kLoopback);
        channel.setTarget(QStringLiteral("127.0.0.1"), server.localPort());
        channel.setPassword(QStringLiteral("pw"));
        QObject::connect(&channel, &RconChannel::replyReceived, [&](const QByteArray& text) {
            for (const LpbAction& a :
                 LpbPolicy::actionsFor(StatusReplyParser::parse(text).players, options)) {
                if (a.kind == LpbAction::Kind::Send)
                    channel.send(a.command, a.row.value(0).toLatin1());
            }
        });
        channel.send(RconCommands::status());
        while (!server.hasPendingDatagrams())
            QCoreApplication::processEvents();
        server.receiveDatagram();
        const qint64 elapsed = roundTrip(server, reply, channel.localPort());
        while (server.hasPendingDatagrams())
            server.receiveDatagram();
        return elapsed;
    };
    std::vector<qint64> currentTimes, originalTimes;
    for (int i = 0; i < trips; ++i)
        currentTimes.push_back(pollAnswered(currentReply(20 + i % 50)));
    report("current layout: reply to poll -> first announcement", currentTimes);
    for (int i = 0; i < 20; ++i)
        originalTimes.push_back(pollAnswered(originalReply(20 + i % 50)));
    report("original layout: reply to poll -> first announcement", originalTimes);
    return 0;
}
