#include "platform/TmuxConsoleFinder.h"

#include "platform/ConsoleSession.h"
#include "platform/TmuxClient.h"
#include "platform/TmuxSocket.h"

#include <QPointer>
#include <QTimer>

const QString TmuxConsoleFinder::kSessionName = ConsoleSession::name();

namespace {

// "=" asks tmux for the exact name; without it any session whose name starts so would match.
QString sessionTarget()
{
    return QLatin1Char('=') + TmuxConsoleFinder::kSessionName;
}

} // namespace

TmuxConsoleFinder::TmuxConsoleFinder(QObject* parent) : ConsoleFinder(parent), m_tmux(new TmuxClient(this)) {}

void TmuxConsoleFinder::probe(QObject* context, std::function<void(bool found)> done)
{
    // Without a tmux server there is no console: answer without starting a tmux client, still
    // from the event loop like every other answer.
    if (!TmuxSocket::mayHaveServer()) {
        QTimer::singleShot(0, context, [done] { done(false); });
        return;
    }
    const QPointer<QObject> guard(context);
    m_tmux->run({QStringLiteral("has-session"), QStringLiteral("-t"), sessionTarget()},
                [guard, done](bool ok, const QByteArray&) {
                    if (guard)
                        done(ok);
                });
}

void TmuxConsoleFinder::locate(QObject* context, std::function<void(const QString& target)> done)
{
    const QPointer<QObject> guard(context);
    auto answer = [guard, done](const QString& target) {
        if (guard)
            done(target);
    };
    if (!TmuxSocket::mayHaveServer()) {
        QTimer::singleShot(0, context, [answer] { answer({}); });
        return;
    }
    // Three steps, each only after the one before succeeded: the session, its active pane, select it.
    m_tmux->run({QStringLiteral("has-session"), QStringLiteral("-t"), sessionTarget()},
                [this, answer](bool found, const QByteArray&) {
                    if (!found)
                        return answer({});
                    m_tmux->run({QStringLiteral("display-message"), QStringLiteral("-p"),
                                 QStringLiteral("-t"), sessionTarget() + QLatin1Char(':'),
                                 QStringLiteral("#{pane_id}")},
                                [this, answer](bool ok, const QByteArray& output) {
                                    const QString pane = QString::fromLatin1(output.trimmed());
                                    if (!ok || !pane.startsWith(QLatin1Char('%')))
                                        return answer({});
                                    m_tmux->run({QStringLiteral("select-pane"), QStringLiteral("-t"), pane},
                                                [answer, pane](bool selected, const QByteArray&) {
                                                    answer(selected ? pane : QString());
                                                });
                                });
                });
}
