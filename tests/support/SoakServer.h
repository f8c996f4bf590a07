#pragma once

// A stand-in game server on 127.0.0.1 for long runs of the kicker: it answers each "status" with
// a reply that differs from the one before (players join and leave, scores move, a player
// connects now and then, and every `lpbEvery`-th reply holds one low-ping player), cut into
// datagrams the way a server cuts long replies, and it counts the commands that reach it.
// Header-only, so the benchmarks can use it without the test library.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QObject>
#include <QUdpSocket>

#include <algorithm>

class SoakServer
{
public:
    static constexpr int SplitAt = 1000; // text bytes per datagram, as servers flush

    explicit SoakServer(int lpbEvery, bool answerPolls = true) : m_lpbEvery(lpbEvery)
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        m_answerPolls = answerPolls;
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] { readAll(); });
    }

    // A long run keeps only the counts, so that its own memory stays flat.
    void setKeepCommands(bool keep) { m_keepCommands = keep; }

    quint16 port() const { return m_socket.localPort(); }
    int polls() const { return m_polls; }
    int announcements() const { return m_announcements; }
    int kicks() const { return m_kicks; }
    int otherCommands() const { return m_other; }
    const QList<QByteArray>& commands() const { return m_commands; }

    static bool hasLpb(int poll, int lpbEvery) { return poll % lpbEvery == 0; }
    static QByteArray lpbName(int poll) { return "^1Low" + QByteArray::number(poll); }
    // Slots 20 to 29 in turn, so kicks that wait together are not folded into one.
    static int lpbSlot(int poll, int lpbEvery) { return 20 + poll / lpbEvery % 10; }

    // The reply for the n-th poll (n from 1).
    static QByteArray reply(int n, int lpbEvery)
    {
        QByteArray text = "map: oa_dm1\n"
                          "cl score ping name            address                                 rate \n"
                          "-- ----- ---- --------------- --------------------------------------- -----\n";
        text += line(0, n % 7, "0", "Sarge", "bot");
        text += line(1, n % 5, "0", "Major", "bot");
        // A sliding group of people: one joins or leaves at almost every poll.
        const int first = n / 3;
        const int count = 4 + n % 9;
        for (int k = first; k < first + count; ++k) {
            const int slot = 2 + k % 16;
            text += line(slot, (n + k) % 40, QByteArray::number(100 + (k * 37) % 300),
                         "^" + QByteArray::number(k % 8) + "Player" + QByteArray::number(k),
                         "10.1." + QByteArray::number(k / 250) + '.' + QByteArray::number(k % 250 + 1));
        }
        if (n % 7 == 0)
            text += line(19, 0, "CON", "Joining", "10.2.0.1");
        if (hasLpb(n, lpbEvery))
            text += line(lpbSlot(n, lpbEvery), 0, QByteArray::number(5 + n % 60), lpbName(n),
                         "10.9." + QByteArray::number(n / 250 % 250) + '.' + QByteArray::number(n % 250 + 1));
        return text + '\n';
    }

    static QList<QByteArray> datagrams(const QByteArray& text)
    {
        QList<QByteArray> pieces;
        for (qsizetype at = 0; at < text.size(); at += SplitAt)
            pieces.append(QByteArray(4, '\xff') + "print\n" + text.mid(at, SplitAt));
        return pieces;
    }

    // Sends the n-th reply to a local port, unasked.
    void push(int n, quint16 toPort)
    {
        for (const QByteArray& piece : datagrams(reply(n, m_lpbEvery)))
            m_socket.writeDatagram(piece, QHostAddress::LocalHost, toPort);
    }

private:
    static QByteArray line(int slot, int score, const QByteArray& ping, const QByteArray& name,
                           const QByteArray& address)
    {
        int visible = 0;
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name[i] == '^' && i + 1 < name.size())
                ++i;
            else
                ++visible;
        }
        const bool word = ping == "CON" || ping == "ZMB";
        return QByteArray::number(slot).rightJustified(2) + ' ' +
               QByteArray::number(score).rightJustified(5) + ' ' + (word ? ping : ping.rightJustified(4)) +
               ' ' + name + QByteArray(std::max(1, 16 - visible), ' ') + "^7" + address +
               QByteArray(std::max(1, 39 - int(address.size())), ' ') + " 25000\n";
    }

    void readAll()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = m_socket.receiveDatagram();
            const QByteArray payload = datagram.data();
            if (m_keepCommands)
                m_commands.append(payload);
            if (payload.endsWith(" status")) {
                ++m_polls;
                if (!m_answerPolls)
                    continue;
                for (const QByteArray& piece : datagrams(reply(m_polls, m_lpbEvery)))
                    m_socket.writeDatagram(piece, datagram.senderAddress(), quint16(datagram.senderPort()));
            } else if (payload.contains(" say ")) {
                ++m_announcements;
            } else if (payload.contains(" clientkick ")) {
                ++m_kicks;
            } else {
                ++m_other;
            }
        }
    }

    QUdpSocket m_socket;
    int m_lpbEvery;
    bool m_answerPolls = true;
    bool m_keepCommands = true;
    int m_polls = 0;
    int m_announcements = 0;
    int m_kicks = 0;
    int m_other = 0;
    QList<QByteArray> m_commands;
};
