#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

// Joins the datagrams of one rcon reply. A long reply comes as several datagrams, each with its
// own four 0xFF bytes and "print" line; only the first carries the "map:" line, a datagram can end
// in the middle of a line, and nothing marks the last one. A reply is whole when it ends with the
// closing empty line, or when no further datagram has come for the quiet time. Datagrams that
// start no status reply and follow none are handed over as they are. With each reply come the
// offsets at which its second and later datagrams begin, so that a reader can tell which lines
// lie inside one datagram.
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
    void replyReady(const QByteArray& reply, const QList<qsizetype>& pieceStarts);

private:
    void handOver();

    QByteArray m_pending;
    QList<qsizetype> m_pieceStarts;
    QTimer m_quiet;
};
