#include "lpb/core/RconChannel.h"

#include "lpb/core/RconCommands.h"

#include <QHostInfo>
#include <QNetworkDatagram>

namespace {

constexpr int kMaxDatagram = 65536;

QHostAddress firstUsable(const QList<QHostAddress>& addresses)
{
    // Game servers listen on IPv4 first; take IPv6 only when there is nothing else.
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    }
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

} // namespace

RconChannel::RconChannel(QObject* parent) : QObject(parent), m_socket(this), m_assembler(this)
{
    m_clock.start();
    m_pumpTimer.setSingleShot(true);
    m_pumpTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pumpTimer, &QTimer::timeout, this, &RconChannel::pump);
    connect(&m_socket, &QUdpSocket::readyRead, this, &RconChannel::readDatagrams);
    connect(&m_assembler, &StatusReplyAssembler::replyReady, this, &RconChannel::takeReply);
}

bool RconChannel::open(const QHostAddress& address)
{
    if (m_socket.state() == QAbstractSocket::BoundState)
        return true;
    if (m_socket.bind(address, 0))
        return true;
    emit errorOccurred(m_socket.errorString());
    return false;
}

void RconChannel::setTarget(const QString& host, int port)
{
    m_port = port;
    if (host == m_host && !m_address.isNull())
        return;
    m_host = host;
    m_address = QHostAddress();
    if (host.isEmpty())
        return;
    QHostAddress literal;
    if (literal.setAddress(host)) {
        m_address = literal;
        return;
    }
    // Keep answering to the address found last time while the name is looked up again.
    m_address = m_resolved.value(host);
    resolve(host);
}

void RconChannel::resolve(const QString& host)
{
    if (m_lookingUp.contains(host))
        return;
    m_lookingUp.insert(host);
    QHostInfo::lookupHost(host, this, [this, host](const QHostInfo& info) {
        hostResolved(host, info.addresses(),
                     info.error() == QHostInfo::NoError ? QString() : info.errorString());
    });
}

void RconChannel::hostResolved(const QString& host, const QList<QHostAddress>& addresses,
                               const QString& error)
{
    m_lookingUp.remove(host);
    const QHostAddress address = firstUsable(addresses);
    if (address.isNull()) {
        m_resolved.remove(host);
        if (host == m_host)
            m_address = QHostAddress();
        bool dropped = false;
        for (qsizetype i = m_queue.size() - 1; i >= 0; --i) {
            if (m_queue[i].host == host && m_queue[i].address.isNull()) {
                m_queue.removeAt(i);
                dropped = true;
            }
        }
        if (dropped || host == m_host)
            emit errorOccurred(QStringLiteral("Cannot find the server \"%1\": %2")
                                   .arg(host, error.isEmpty() ? QStringLiteral("no address") : error));
    } else {
        m_resolved.insert(host, address);
        if (host == m_host)
            m_address = address;
        for (Outgoing& item : m_queue) {
            if (item.host == host && item.address.isNull())
                item.address = address;
        }
    }
    pump();
}

void RconChannel::send(const QByteArray& command)
{
    if (m_host.isEmpty()) {
        emit errorOccurred(QStringLiteral("No server address is given."));
        return;
    }
    if (m_port < 1 || m_port > 65535) {
        emit errorOccurred(QStringLiteral("The port %1 is outside 1 to 65535.").arg(m_port));
        return;
    }
    if (m_socket.state() != QAbstractSocket::BoundState && !open())
        return;
    Outgoing item{RconCommands::datagram(m_password, command), m_host, m_address, quint16(m_port)};
    for (const Outgoing& waiting : m_queue) {
        if (waiting.payload == item.payload && waiting.host == item.host && waiting.port == item.port)
            return;
    }
    m_queue.append(item);
    pump();
}

void RconChannel::pump()
{
    while (!m_queue.isEmpty() && !m_queue.first().address.isNull()) {
        const qint64 now = m_clock.elapsed();
        const qint64 at = m_pacer.earliestSend(now);
        if (at > now) {
            m_pumpTimer.start(int(at - now));
            return;
        }
        const Outgoing item = m_queue.takeFirst();
        m_pacer.recordSend(now);
        if (m_socket.writeDatagram(item.payload, item.address, item.port) < 0)
            emit errorOccurred(m_socket.errorString());
        else
            emit datagramSent(item.payload);
    }
}

void RconChannel::readDatagrams()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxDatagram);
        const QHostAddress sender = datagram.senderAddress();
        if (m_address.isNull() || !sender.isEqual(m_address, QHostAddress::TolerantConversion))
            continue;
        m_assembler.addDatagram(datagram.data());
    }
}

void RconChannel::takeReply(const QByteArray& reply)
{
    if (m_hasLastReply && reply == m_lastReply)
        return;
    m_lastReply = reply;
    m_hasLastReply = true;
    emit replyReceived(reply);
}
