#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

// Joins the datagrams of one rcon reply. A long reply comes as several datagrams, each with its
// own four 0xFF bytes and "print" line; only the first carries the "map:" line, a datagram can end
// in the middle of a line, and nothing marks the last one. A reply is whole when it ends with the
// closing empty line, or when no further datagram has come for the quiet time. Datagrams that
// start no status reply and follow none are handed over as they are.
class StatusReplyAssembler : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultQuietMs = 150;
    // A flood can make no reply longer than this; what is held is handed over then.
    static constexpr qsizetype MaxReplyBytes = 64 * 1024;

    explicit StatusReplyAssembler(QObject* parent = nullptr);

    void setQuietTime(int ms) { m_quiet.setInterval(ms); }
    void addDatagram(const QByteArray& datagram);
    bool isHolding() const { return !m_pending.isEmpty(); }

signals:
    void replyReady(const QByteArray& reply);

private:
    void handOver();

    QByteArray m_pending;
    QTimer m_quiet;
};
