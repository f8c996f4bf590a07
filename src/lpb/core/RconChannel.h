#pragma once

#include "lpb/core/RconPacer.h"
#include "lpb/core/StatusReply.h"
#include "lpb/core/StatusReplyAssembler.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUdpSocket>

#include <list>

// The kicker's one UDP endpoint. Commands go out in the order given, each to the host and port
// that were the target when it was handed over, spaced by RconPacer so the server takes every one;
// the window never waits for them. The queue is short: a command waiting for the same purpose and
// target is replaced in its place, a status poll goes ahead of all but a few commands, and past
// MaxWaiting further commands are dropped. The spacing follows the server: to a place whose last
// status reply had the current layout only the server's bucket counts, so a kick goes at once;
// anywhere else (the original layout, or no status reply yet) commands keep the gap as well. A host name is
// resolved in the background. Only datagrams from the address and port of the target, or of a command sent
// lately, are taken (a server answers from the port it is polled on; anyone on the machine can send from
// another); they are joined into whole replies, and a reply that equals the one handed over before it is not
// handed over again.
class RconChannel : public QObject
{
    Q_OBJECT
public:
    explicit RconChannel(QObject* parent = nullptr);

    // Binds the endpoint to a port the system chooses. Returns false and reports the error if it
    // cannot; `address` is where replies are awaited (any local address by default).
    bool open(const QHostAddress& address = QHostAddress::Any);
    quint16 localPort() const { return m_socket.localPort(); }

    // An empty host or a port outside 1 to 65535 is reported when a command is handed over.
    void setTarget(const QString& host, int port);
    QString targetHost() const { return m_host; }
    int targetPort() const { return m_port; }
    // The address replies are taken from; null while a host name is being resolved.
    QHostAddress targetAddress() const { return m_address; }

    void setPassword(const QString& password) { m_password = password; }
    // Queues one command (its text begins with a space) for the current target, with the current
    // password. `purpose` names what it does ("kick 3"): a command still waiting for the same
    // purpose and target is replaced by this one in its place. Without a purpose the command text
    // is its purpose. The status poll waits behind at most PollWaitsBehind other commands.
    void send(const QByteArray& command, const QByteArray& purpose = {});
    qsizetype waitingCount() const { return qsizetype(m_queue.size()); }

    static constexpr qsizetype MaxWaiting =
        130; // an announcement and a kick for each of 64 slots, and a few more
    static constexpr qsizetype PollWaitsBehind = 1;
    // How long after a command the address and port it went to may still answer.
    static constexpr qint64 AnswerWindowMs = 10000;

    void setQuietTime(int ms) { m_assembler.setQuietTime(ms); }

    // The layout of the last status reply from this address and port; NotStatus before any.
    StatusLayout serverLayout(const QHostAddress& address, quint16 port) const;

signals:
    // `pieceStarts`: where the reply's second and later datagrams begin in it.
    void replyReceived(const QByteArray& reply, const QList<qsizetype>& pieceStarts);
    void datagramSent(const QByteArray& payload);
    void errorOccurred(const QString& text);
    // Something for the status line: a sender that was ignored, commands that were dropped.
    void notice(const QString& text);

private:
    struct Outgoing
    {
        QByteArray payload;
        QString host;
        QHostAddress address; // null until the host is resolved
        quint16 port = 0;
        QByteArray key; // purpose and target
    };
    using Queue = std::list<Outgoing>;

    void resolve(const QString& host);
    void hostResolved(const QString& host, const QList<QHostAddress>& addresses, const QString& error);
    void pump();
    void readDatagrams();
    bool isAnswering(const QHostAddress& sender, quint16 port);
    void ignore(const QHostAddress& sender, quint16 port);
    void takeReply(const QByteArray& reply, const QList<qsizetype>& pieceStarts);
    void dequeue(Queue::iterator item);

    QUdpSocket m_socket;
    StatusReplyAssembler m_assembler;
    RconPacer m_pacer;
    QElapsedTimer m_clock;
    QTimer m_pumpTimer;
    Queue m_queue;
    QHash<QByteArray, Queue::iterator> m_waiting; // by key
    bool m_droppedSinceEmpty = false;
    // "address:port" of each place a command went to lately, with the time it went.
    QHash<QString, qint64> m_answering;
    QSet<QString> m_ignored;
    QHash<QString, StatusLayout> m_layouts; // "address:port" of a server that answered status
    QHash<QString, QHostAddress> m_resolved;
    QSet<QString> m_lookingUp;
    QString m_host;
    int m_port = 0;
    QHostAddress m_address;
    QString m_password;
    QByteArray m_lastReply;
    bool m_hasLastReply = false;
};
