/*
 * Binds a UDP socket to a free port and collects what arrives in m_received. received drains the
 * socket into that list, which keeps growing until take or clear empties it. Tests wait for a
 * count, read payloads, answer senders, or send to a local port.
 */
#include "UdpStandIn.h"

#include <QTest>

UdpStandIn::UdpStandIn(const QHostAddress& address)
{
    // A failed bind fails the running test with the socket's error text.
    QVERIFY2(m_socket.bind(address, 0), qPrintable(m_socket.errorString()));
}

bool UdpStandIn::isBound() const
{
    return m_socket.state() == QAbstractSocket::BoundState;
}

quint16 UdpStandIn::port() const
{
    return m_socket.localPort();
}

QList<QNetworkDatagram> UdpStandIn::received()
{
    while (m_socket.hasPendingDatagrams())
        m_received << m_socket.receiveDatagram();
    return m_received;
}

QList<QByteArray> UdpStandIn::payloads()
{
    QList<QByteArray> texts;
    for (const QNetworkDatagram& datagram : received())
        texts << datagram.data();
    return texts;
}

bool UdpStandIn::waitFor(qsizetype count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return received().size() >= count; }, timeoutMs);
}

QList<QNetworkDatagram> UdpStandIn::take(qsizetype count, int timeoutMs)
{
    (void)waitFor(count, timeoutMs);
    // Whatever arrived is returned even if fewer than count came in time, so callers check the
    // size.
    const QList<QNetworkDatagram> taken = received();
    m_received.clear();
    return taken;
}

void UdpStandIn::clear()
{
    // Draining first makes datagrams already queued on the socket be dropped too.
    received();
    m_received.clear();
}

void UdpStandIn::answer(const QNetworkDatagram& to, const QByteArray& payload)
{
    m_socket.writeDatagram(payload, to.senderAddress(), quint16(to.senderPort()));
}

void UdpStandIn::sendTo(quint16 port, const QByteArray& payload)
{
    QVERIFY(m_socket.writeDatagram(payload, QHostAddress::LocalHost, port) == payload.size());
}

void UdpStandIn::sendTo(quint16 port, const QList<QByteArray>& datagrams)
{
    for (qsizetype i = 0; i < datagrams.size(); ++i) {
        sendTo(port, datagrams[i]);
        // Pauses 5 ms after every eighth datagram: with 20 datagrams, after indices 7 and 15.
        if (i % 8 == 7)
            QTest::qWait(5);
    }
}
