#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkDatagram>
#include <QUdpSocket>

// A stand-in game server port on a local address (127.0.0.1 unless told): records every datagram
// that reaches it and answers or sends the way a server would.
class UdpStandIn
{
public:
    explicit UdpStandIn(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));

    bool isBound() const;
    quint16 port() const;

    // Everything that arrived so far, in order, with its sender.
    QList<QNetworkDatagram> received();
    QList<QByteArray> payloads();
    // Lets the event loop run until `count` datagrams in all have arrived or the time is up.
    bool waitFor(qsizetype count, int timeoutMs = 10000);
    // Waits for `count` datagrams, then hands over what arrived and forgets it.
    QList<QNetworkDatagram> take(qsizetype count, int timeoutMs = 5000);
    void clear();

    void answer(const QNetworkDatagram& to, const QByteArray& payload);
    void sendTo(quint16 port, const QByteArray& payload);
    // Sends a reply as its datagrams, pausing now and then so that no socket buffer overflows.
    void sendTo(quint16 port, const QList<QByteArray>& datagrams);

private:
    QUdpSocket m_socket;
    QList<QNetworkDatagram> m_received;
};
