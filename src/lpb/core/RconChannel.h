#pragma once

#include "lpb/core/RconPacer.h"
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

// The kicker's one UDP endpoint. Commands go out in the order given, each to the host and port
// that were the target when it was handed over, spaced by RconPacer so the server takes every one;
// the window never waits for them. A host name is resolved in the background. Only datagrams from
// the target host's address are taken; they are joined into whole replies, and a reply that equals
// the one handed over before it is not handed over again.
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
    // password. A datagram identical to one still waiting is not queued twice.
    void send(const QByteArray& command);
    qsizetype waitingCount() const { return m_queue.size(); }

    void setQuietTime(int ms) { m_assembler.setQuietTime(ms); }

signals:
    void replyReceived(const QByteArray& reply);
    void datagramSent(const QByteArray& payload);
    void errorOccurred(const QString& text);

private:
    struct Outgoing
    {
        QByteArray payload;
        QString host;
        QHostAddress address; // null until the host is resolved
        quint16 port = 0;
    };

    void resolve(const QString& host);
    void hostResolved(const QString& host, const QList<QHostAddress>& addresses, const QString& error);
    void pump();
    void readDatagrams();
    void takeReply(const QByteArray& reply);

    QUdpSocket m_socket;
    StatusReplyAssembler m_assembler;
    RconPacer m_pacer;
    QElapsedTimer m_clock;
    QTimer m_pumpTimer;
    QList<Outgoing> m_queue;
    QHash<QString, QHostAddress> m_resolved;
    QSet<QString> m_lookingUp;
    QString m_host;
    int m_port = 0;
    QHostAddress m_address;
    QString m_password;
    QByteArray m_lastReply;
    bool m_hasLastReply = false;
};
