#pragma once

#include "platform/ServerStarter.h"

#include <QList>

// A starter that starts nothing: it records every start and answers as told, from the event loop
// as the real one does.
class FakeServerStarter : public ServerStarter
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };

    // What every later start answers; a running server until told otherwise.
    void answer(int code, const StartedServer& server = {})
    {
        m_code = code;
        m_server = server;
    }

    using ServerStarter::start;
    void start(const QString& program, const QStringList& arguments, const QString& workingDirectory,
               QObject* context, Done done) override;

    const QList<Call>& calls() const { return m_calls; }

private:
    int m_code = kStillRunning;
    StartedServer m_server;
    QList<Call> m_calls;
};
