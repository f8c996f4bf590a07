/*
 * Drives the kicker. The page's switch starts or stops a timer that polls status over RCON, and
 * every reply arriving on the channel is parsed, shown and turned into actions. Target host and
 * port are re-read from the page before each poll or switch, and the password just before each
 * send. Bans are kept free of duplicates, and not-banned notices go out once per text.
 */
#include "lpb/LpbKicker.h"

#include "lpb/LpbKickerPage.h"
#include "lpb/LpbKickerState.h"
#include "lpb/LpbLog.h"
#include "lpb/TStatusForm.h"
#include "lpb/core/LpbPolicy.h"
#include "lpb/core/RconCommands.h"
#include "lpb/core/StatusReplyParser.h"
#include "settings/BanIpList.h"
#include "widgets/MessageBoxes.h"

LpbKicker::LpbKicker(LpbKickerPage* page, LpbLog* log, BanIpList* banList, TStatusForm* statusWindow,
                     QObject* parent)
    : QObject(parent), m_page(page), m_state(page->state()), m_log(log), m_banList(banList),
      m_statusWindow(statusWindow)
{
    m_timer.setObjectName(QStringLiteral("LPBTimer"));
    // The page's switch, its disable request and its period change all route here; the kicker, not
    // the page, owns the timer.
    connect(&m_timer, &QTimer::timeout, this, &LpbKicker::LPBTimerTimer);
    connect(page, &LpbKickerPage::kickerSwitchClicked, this, &LpbKicker::LpbButtonClick);
    // A disable request is ignored while stopped, since LpbButtonClick would otherwise enable.
    connect(page, &LpbKickerPage::disableKickerRequested, this, [this] {
        if (enabled())
            LpbButtonClick();
    });
    connect(page, &LpbKickerPage::checkPeriodChanged, this, &LpbKicker::setPeriod);
    connect(&m_channel, &RconChannel::replyReceived, this, &LpbKicker::UDP1DataArrival);
    connect(&m_channel, &RconChannel::notice, this, &LpbKicker::statusMessage);
    connect(&m_channel, &RconChannel::errorOccurred, this,
            [this](const QString& text) { MessageBoxes::showError(m_page, text); });
    // Replies are taken whether or not the kicker polls, so the endpoint opens with the program.
    m_channel.open();
}

bool LpbKicker::enabled() const
{
    return m_state->running();
}

void LpbKicker::chooseTarget()
{
    const LpbKickerValues values = m_page->values();
    const QString host = values.localHost ? QStringLiteral("127.0.0.1") : values.remoteHost;
    m_cycle.setPorts(values.mainPort, values.port2, values.port3, values.port4);
    m_channel.setTarget(host, m_cycle.currentPort());
}

void LpbKicker::send(const QByteArray& command, const QByteArray& purpose)
{
    // The password as it stands when the command is built.
    m_channel.setPassword(m_page->values().rconPassword);
    m_channel.send(command, purpose);
}

void LpbKicker::ban(const QString& address)
{
    // Exact string match against the list; an address already there is not appended again.
    if (!m_banList->entries().contains(address))
        m_banList->append(address);
}

void LpbKicker::notBanned(const QString& text)
{
    constexpr qsizetype kMaxNamed = 256;
    if (m_notBannedNamed.contains(text))
        return;
    // The set is emptied wholesale at 256 texts, so after that a text already announced can be
    // announced once more.
    if (m_notBannedNamed.size() >= kMaxNamed)
        m_notBannedNamed.clear();
    m_notBannedNamed.insert(text);
    emit statusMessage(LpbPolicy::notBannedNotice(text));
}

void LpbKicker::LpbButtonClick()
{
    // The target is refreshed before either branch; stopping needs no checks.
    chooseTarget();
    if (enabled()) {
        m_timer.stop();
        m_state->setRunning(false);
        return;
    }
    const LpbKickerValues values = m_page->values();
    if (values.rconPassword.isEmpty()) {
        MessageBoxes::showMessage(
            m_page, QStringLiteral("You must setup an RCon Password before enabling this feature!"));
        return;
    }
    if (values.minPingZero) {
        MessageBoxes::showMessage(m_page, QStringLiteral("MinPing 0!?! you better fix that."));
        return;
    }
    // Running is set before setPeriod, which starts the timer only when running; 10 seconds
    // becomes a 10000 ms interval.
    m_state->setRunning(true);
    setPeriod(values.checkSeconds * 1000);
    send(RconCommands::startAnnouncement());
}

void LpbKicker::setPeriod(int milliseconds)
{
    m_timer.setInterval(milliseconds);
    if (enabled())
        m_timer.start();
}

void LpbKicker::LPBTimerTimer()
{
    chooseTarget();
    // The channel target is taken before tick() moves the cycle on.
    m_cycle.tick();
    send(RconCommands::status());
}

void LpbKicker::UDP1DataArrival(const QByteArray& reply, const QList<qsizetype>& pieceStarts)
{
    const StatusReply parsed = StatusReplyParser::parse(reply, pieceStarts);
    // Every reply is shown, whether or not polling is on.
    m_statusWindow->showReply(QString::fromLatin1(reply), LpbPolicy::statusRows(parsed.players));

    const LpbOptions options = m_page->values().options;
    // Held addresses confirmed by this reply are banned only when Ban IP is ticked, and before
    // this reply's own actions run.
    const QStringList confirmed = m_unconfirmed.confirmedBy(parsed.players);
    if (options.banIp) {
        for (const QString& address : confirmed)
            ban(address);
    }
    for (const LpbAction& action : LpbPolicy::actionsFor(parsed.players, options)) {
        switch (action.kind) {
        case LpbAction::Kind::StatusText:
            emit statusMessage(action.text);
            break;
        case LpbAction::Kind::Log:
            m_log->addEntry(action.text, action.row);
            break;
        case LpbAction::Kind::Ban:
            ban(action.text);
            break;
        case LpbAction::Kind::HoldBan:
            m_unconfirmed.hold(action.row.value(0), action.row.value(1), action.row.value(2));
            break;
        case LpbAction::Kind::NotBanned:
            notBanned(action.text);
            break;
        case LpbAction::Kind::Send:
            send(action.command, action.row.value(0).toLatin1());
            break;
        case LpbAction::Kind::Count:
            m_log->countOne();
            break;
        }
    }
}
