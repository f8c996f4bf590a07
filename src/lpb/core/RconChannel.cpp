/*
 * Sends rcon commands over one UDP socket and hands back assembled replies. Each queued command is
 * keyed by purpose, host and port, so a repeat only refreshes the payload that is waiting. Status
 * polls go near the front and other commands go to the back, and a cap drops further non-poll
 * commands. pump sends from the head once its address is resolved and the pacer allows it, with a
 * pacing rule chosen by the layout learnt from that endpoint's replies. Incoming datagrams count
 * only if they come from the polled target or from an endpoint sent to within the answer window;
 * the assembler joins them, and takeReply drops a reply equal to the previous one.
 */
#include "lpb/core/RconChannel.h"

#include "lpb/core/RconCommands.h"
#include "lpb/core/StatusReplyParser.h"

#include <QHostInfo>
#include <QNetworkDatagram>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMaxDatagram = 65536;

QHostAddress firstUsable(const QList<QHostAddress>& addresses)
{
    // Game servers listen on IPv4 first; take IPv6 only when there is nothing else.
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    }
    // With no IPv4 address, the first address of any kind is used; an empty list gives a null
    // address, which hostResolved treats as a failure.
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}

// The same text for an IPv4 sender whether the socket reports it plain or mapped into IPv6.
QString addressText(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

QString endpointText(const QHostAddress& address, quint16 port)
{
    return addressText(address) + QLatin1Char(':') + QString::number(port);
}

// The limit on remembered ignored senders; past it the set is cleared, so a sender is reported
// again only after such a clear.
constexpr qsizetype kMaxIgnoredNamed = 256;

} // namespace

RconChannel::RconChannel(QObject* parent) : QObject(parent), m_socket(this), m_assembler(this)
{
    // This monotonic clock times the pacer and the answer windows.
    m_clock.start();
    // Single-shot: pump restarts it only when the head still has to wait.
    m_pumpTimer.setSingleShot(true);
    m_pumpTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pumpTimer, &QTimer::timeout, this, &RconChannel::pump);
    connect(&m_socket, &QUdpSocket::readyRead, this, &RconChannel::readDatagrams);
    connect(&m_assembler, &StatusReplyAssembler::replyReady, this, &RconChannel::takeReply);
}

bool RconChannel::open(const QHostAddress& address)
{
    // An already bound socket is kept; otherwise it binds to any free port on the given address,
    // and a failure is reported.
    if (m_socket.state() == QAbstractSocket::BoundState)
        return true;
    if (m_socket.bind(address, 0))
        return true;
    emit errorOccurred(m_socket.errorString());
    return false;
}

void RconChannel::setTarget(const QString& host, int port)
{
    // The port is always updated; an unchanged host that already has an address needs no new
    // lookup.
    m_port = port;
    if (host == m_host && !m_address.isNull())
        return;
    m_host = host;
    m_address = QHostAddress();
    if (host.isEmpty())
        return;
    QHostAddress literal;
    // A literal address needs no lookup.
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
    // Only one lookup per host runs at a time; later calls rely on its result.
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
    // A failed lookup forgets the cached address and drops queued commands still waiting for one;
    // commands that already hold an address stay.
    if (address.isNull()) {
        m_resolved.remove(host);
        if (host == m_host)
            m_address = QHostAddress();
        bool dropped = false;
        for (auto item = m_queue.begin(); item != m_queue.end();) {
            const auto next = std::next(item);
            if (item->host == host && item->address.isNull()) {
                dequeue(item);
                dropped = true;
            }
            item = next;
        }
        // An error is reported when commands were dropped or when the current target cannot be
        // reached.
        if (dropped || host == m_host)
            emit errorOccurred(QStringLiteral("Cannot find the server \"%1\": %2")
                                   .arg(host, error.isEmpty() ? QStringLiteral("no address") : error));
    } else {
        m_resolved.insert(host, address);
        if (host == m_host)
            m_address = address;
        // Commands queued before the lookup finished take the new address.
        for (Outgoing& item : m_queue) {
            if (item.host == host && item.address.isNull())
                item.address = address;
        }
    }
    // Pumped in both cases: the head may now be sendable, or a removal may have uncovered a
    // resolved item.
    pump();
}

void RconChannel::send(const QByteArray& command, const QByteArray& purpose)
{
    // The target and the socket are checked before queuing; each failure is reported and the
    // command is not queued.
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
    // For example, purpose "kick 3" to host h on port p gives "kick 3\nh\np"; with no purpose, the
    // command text stands in for it.
    const QByteArray key =
        (purpose.isEmpty() ? command : purpose) + '\n' + m_host.toUtf8() + '\n' + QByteArray::number(m_port);
    const QByteArray payload = RconCommands::datagram(m_password, command);
    // A command with the same key still queued only takes the newer payload, so repeated kicks for
    // one slot go out once.
    if (const auto waiting = m_waiting.constFind(key); waiting != m_waiting.constEnd()) {
        (*waiting)->payload = payload;
        return;
    }
    const bool isPoll = command == RconCommands::status();
    // Polls are never refused; other commands are refused at MaxWaiting, with one notice until the
    // queue empties.
    if (!isPoll && waitingCount() >= MaxWaiting) {
        if (!m_droppedSinceEmpty)
            emit notice(
                QStringLiteral("%1 commands are waiting for the server: the kicker leaves out further "
                               "announcements and kicks until they have gone.")
                    .arg(waitingCount()));
        m_droppedSinceEmpty = true;
        return;
    }
    // A poll goes in after at most PollWaitsBehind waiting items, so a backlog of kicks cannot
    // hold it back for long.
    auto at = m_queue.begin();
    if (isPoll)
        std::advance(at, std::min(waitingCount(), PollWaitsBehind));
    else
        at = m_queue.end();
    // The key maps to the queued item, so a later duplicate can find it.
    m_waiting.insert(key, m_queue.insert(at, Outgoing{payload, m_host, m_address, quint16(m_port), key}));
    pump();
}

void RconChannel::dequeue(Queue::iterator item)
{
    // The item leaves both the index and the queue; an empty queue re-arms the one-time overflow
    // notice.
    m_waiting.remove(item->key);
    m_queue.erase(item);
    if (m_queue.empty())
        m_droppedSinceEmpty = false;
}

void RconChannel::pump()
{
    // Stops at a head whose address is still unresolved, holding everything behind it in order.
    while (!m_queue.empty() && !m_queue.front().address.isNull()) {
        const qint64 now = m_clock.elapsed();
        const Outgoing& head = m_queue.front();
        // An endpoint whose replies were read as the current engine's layout is paced by the
        // bucket alone; any other or unknown endpoint also gets spacing between commands.
        const RconPacer::Rule rule = serverLayout(head.address, head.port) == StatusLayout::CurrentEngine
                                         ? RconPacer::Rule::BucketOnly
                                         : RconPacer::Rule::Spaced;
        const qint64 at = m_pacer.earliestSend(now, rule);
        if (at > now) {
            m_pumpTimer.start(int(at - now));
            return;
        }
        // Copied before dequeue, which erases the head.
        const Outgoing item = m_queue.front();
        dequeue(m_queue.begin());
        // Recorded before the write, so a failed write still counts against the pacing.
        m_pacer.recordSend(now);
        if (m_socket.writeDatagram(item.payload, item.address, item.port) < 0) {
            emit errorOccurred(m_socket.errorString());
            continue;
        }
        // Each send prunes stale entries, keeping only endpoints sent to within the answer window.
        for (auto place = m_answering.begin(); place != m_answering.end();) {
            if (now - place.value() > AnswerWindowMs)
                place = m_answering.erase(place);
            else
                ++place;
        }
        // Replies from this endpoint count as answers for AnswerWindowMs from now.
        m_answering.insert(endpointText(item.address, item.port), now);
        emit datagramSent(item.payload);
    }
}

StatusLayout RconChannel::serverLayout(const QHostAddress& address, quint16 port) const
{
    return m_layouts.value(endpointText(address, port), StatusLayout::NotStatus);
}

bool RconChannel::isAnswering(const QHostAddress& sender, quint16 port)
{
    // The current target's address and port always count, with plain and mapped IPv4 forms treated
    // as equal.
    if (!m_address.isNull() && port == m_port && sender.isEqual(m_address, QHostAddress::TolerantConversion))
        return true;
    const auto sent = m_answering.constFind(endpointText(sender, port));
    return sent != m_answering.constEnd() && m_clock.elapsed() - sent.value() <= AnswerWindowMs;
}

void RconChannel::ignore(const QHostAddress& sender, quint16 port)
{
    const QString from = endpointText(sender, port);
    if (m_ignored.contains(from))
        return;
    if (m_ignored.size() >= kMaxIgnoredNamed)
        m_ignored.clear();
    m_ignored.insert(from);
    // The notice names what is polled: the resolved address and port, plus the host name when it
    // differs from that address.
    QString polled = m_address.isNull() ? m_host : addressText(m_address);
    polled += QLatin1Char(':') + QString::number(m_port);
    if (!m_address.isNull() && m_host != addressText(m_address))
        polled += QStringLiteral(" (%1)").arg(m_host);
    emit notice(QStringLiteral("Reply from %1 ignored: the kicker polls %2.").arg(from, polled));
}

void RconChannel::readDatagrams()
{
    bool relearned = false;
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxDatagram);
        const QHostAddress sender = datagram.senderAddress();
        const quint16 port = quint16(datagram.senderPort());
        if (!isAnswering(sender, port)) {
            ignore(sender, port);
            continue;
        }
        // Learnt before the reply is handed over, so the commands it calls for are paced by it.
        const StatusLayout layout = StatusReplyParser::layoutOf(datagram.data());
        if (layout != StatusLayout::NotStatus) {
            StatusLayout& known = m_layouts[endpointText(sender, port)];
            // relearned is set when any sender's layout appears or changes within this batch.
            relearned = relearned || known != layout;
            known = layout;
        }
        // Every accepted datagram goes to the assembler, status text or not; the assembler signals
        // replyReady with whole replies.
        m_assembler.addDatagram(datagram.data());
    }
    if (relearned)
        pump(); // what waits may go sooner now
}

void RconChannel::takeReply(const QByteArray& reply, const QList<qsizetype>& pieceStarts)
{
    // Identical consecutive replies are passed on only once.
    if (m_hasLastReply && reply == m_lastReply)
        return;
    m_lastReply = reply;
    m_hasLastReply = true;
    emit replyReceived(reply, pieceStarts);
}
