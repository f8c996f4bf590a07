#include "RconClient.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkDatagram>
#include <QThread>

namespace {

const QByteArray kPrintHeader("\xff\xff\xff\xffprint\n");
constexpr int kQuietMs = 150;

// A copy of the server's leaky bucket for one port, a little stricter than the server's own
// (burst 10, one per 1000 ms), shared by every client of this test process.
struct Bucket
{
    int used = 0;
    qint64 lastMs = 0;
};

constexpr int kBurst = 9;
constexpr qint64 kPeriodMs = 1100;

QElapsedTimer& clock()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer;
}

// The server's rule: true when a request now would be taken, and then counts it.
bool takeRequest(Bucket& bucket)
{
    const qint64 now = clock().elapsed();
    const qint64 interval = now - bucket.lastMs;
    const qint64 expired = interval / kPeriodMs;
    if (expired > bucket.used || interval < 0) {
        bucket.used = 0;
        bucket.lastMs = now;
    } else {
        bucket.used -= int(expired);
        bucket.lastMs = now - interval % kPeriodMs;
    }
    if (bucket.used < kBurst) {
        ++bucket.used;
        return true;
    }
    return false;
}

QHash<quint16, Bucket>& buckets()
{
    static QHash<quint16, Bucket> all;
    return all;
}

} // namespace

RconClient::RconClient(quint16 port, QString password) : m_port(port), m_password(std::move(password))
{
    m_socket.bind(QHostAddress::LocalHost, 0);
}

void RconClient::waitForRateLimit()
{
    Bucket& bucket = buckets()[m_port];
    while (!takeRequest(bucket))
        QThread::msleep(50);
}

bool RconClient::send(const QString& command, QString* reply, int timeoutMs)
{
    m_datagrams.clear();
    // Drop leftovers of an earlier reply.
    while (m_socket.hasPendingDatagrams())
        m_socket.receiveDatagram();

    const QByteArray packet =
        QByteArray("\xff\xff\xff\xffrcon ") + m_password.toLatin1() + ' ' + command.toLatin1();
    QDeadlineTimer deadline(timeoutMs);
    for (int attempt = 0; attempt < 2 && m_datagrams.isEmpty(); ++attempt) {
        waitForRateLimit();
        m_socket.writeDatagram(packet, QHostAddress::LocalHost, m_port);
        const int wait = attempt == 0 ? int(deadline.remainingTime() / 2) : int(deadline.remainingTime());
        receiveReply(qMax(wait, 1));
    }
    if (m_datagrams.isEmpty())
        return false;
    if (reply) {
        QByteArray text;
        for (const QByteArray& datagram : m_datagrams)
            text += datagram.startsWith(kPrintHeader) ? datagram.mid(kPrintHeader.size()) : datagram;
        *reply = QString::fromLatin1(text);
    }
    return true;
}

QString RconClient::ask(const QString& command, int timeoutMs)
{
    QString reply;
    send(command, &reply, timeoutMs);
    return reply;
}

bool RconClient::receiveReply(int firstReplyMs)
{
    int wait = firstReplyMs;
    while (m_socket.waitForReadyRead(wait)) {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = m_socket.receiveDatagram();
            if (datagram.senderPort() == m_port && datagram.senderAddress().isLoopback())
                m_datagrams << datagram.data();
        }
        // Nothing marks the last datagram of a reply: a short quiet time ends it.
        if (!m_datagrams.isEmpty())
            wait = kQuietMs;
    }
    return !m_datagrams.isEmpty();
}
