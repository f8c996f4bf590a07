#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUdpSocket>

// Talks to a game server's remote console on 127.0.0.1, one command at a time, and waits for the
// whole reply. Keeps to the server's rate limit for rcon (a burst, then one a second per sender
// address), so no command is silently dropped.
class RconClient
{
public:
    RconClient(quint16 port, QString password);

    // Sends the command and returns the reply with every datagram's "print" header removed and the
    // datagrams joined. Sends once more if nothing comes back (the server drops a limited request
    // unseen). Returns false when no reply came.
    bool send(const QString& command, QString* reply, int timeoutMs = 5000);
    // The reply text, empty when none came.
    QString ask(const QString& command, int timeoutMs = 5000);

    // The datagrams of the last reply as they arrived.
    const QList<QByteArray>& lastDatagrams() const { return m_datagrams; }

private:
    void waitForRateLimit();
    bool receiveReply(int firstReplyMs);

    quint16 m_port;
    QString m_password;
    QUdpSocket m_socket;
    QList<QByteArray> m_datagrams;
};
