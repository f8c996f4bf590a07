/*
 * Records every start, then answers from the event loop with the set code and server; an empty
 * program, or a set code of kNotStarted, answers kNotStarted with an empty server.
 */
#include "FakeServerStarter.h"

#include <QTimer>

void FakeServerStarter::start(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory, QObject* context, Done done)
{
    m_calls.append({program, arguments, workingDirectory});
    const int code = program.isEmpty() ? kNotStarted : m_code;
    const StartedServer server = code == kNotStarted ? StartedServer() : m_server;
    QTimer::singleShot(0, context, [done, code, server] { done(code, server); });
}
