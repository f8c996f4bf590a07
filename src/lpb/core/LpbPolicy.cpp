/*
 * Implements the kicker's decisions as static functions over parsed status players. actionsFor
 * walks the players in order; for each player with a numeric ping below the threshold who is not
 * exempt, it emits log, ban, announce, kick and count actions as the options say, and the caller
 * carries them out. isBannable checks for a dotted IPv4 address with an optional port, and
 * notBannedNotice and logLine format texts for the status line and the log.
 */
#include "lpb/core/LpbPolicy.h"

#include "lpb/core/RconCommands.h"

#include <QRegularExpression>

namespace {

// Log lines are cut to this many characters.
constexpr int kMaxLogLine = 255;

QStringList rowOf(const StatusPlayer& player)
{
    return {player.name, player.ping, player.address};
}

} // namespace

bool LpbPolicy::isBannable(const QString& address)
{
    // Static, so the pattern is built once; groups 1 to 4 are the octets and group 5 is the
    // optional port, none with leading zeros.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((0|[1-9][0-9]{0,2})\.(0|[1-9][0-9]{0,2})\.)"
                                                           R"((0|[1-9][0-9]{0,2})\.(0|[1-9][0-9]{0,2}))"
                                                           R"((?::([1-9][0-9]{0,4}))?)")));
    const QRegularExpressionMatch m = form.match(address);
    if (!m.hasMatch())
        return false;
    for (int octet = 1; octet <= 4; ++octet) {
        if (m.captured(octet).toInt() > 255)
            return false;
    }
    // A port of 99999 fits the five-digit pattern but fails the 65535 bound; an address with no
    // port passes.
    return !m.hasCaptured(5) || m.captured(5).toInt() <= 65535;
}

QString LpbPolicy::notBannedNotice(const QString& text)
{
    constexpr qsizetype kMaxShown = 80;
    // A text over 80 characters is shown as its first 80 followed by three dots.
    const QString shown = text.size() > kMaxShown ? text.left(kMaxShown) + QStringLiteral("...") : text;
    return QStringLiteral("Not banned: \"%1\" is no IPv4 address (a.b.c.d or a.b.c.d:port).").arg(shown);
}

bool LpbPolicy::isExempt(const StatusPlayer& player)
{
    // Compared in lower case, so "BOT" or "Localhost" is exempt too.
    const QString address = player.address.toLower();
    return address == QLatin1String("bot") || address == QLatin1String("localhost") ||
           address == QLatin1String("loopback");
}

QString LpbPolicy::logLine(const StatusPlayer& player)
{
    return (QLatin1String("Name:") + player.name + QLatin1String("   Ping:") + player.ping +
            QLatin1String("   IP:") + player.address)
        .left(kMaxLogLine);
}

QList<QStringList> LpbPolicy::statusRows(const QList<StatusPlayer>& players)
{
    QList<QStringList> rows;
    for (const StatusPlayer& player : players) {
        // Only players in the Active state become rows.
        if (player.state == PlayerState::Active)
            rows.append(rowOf(player));
    }
    return rows;
}

QList<LpbAction> LpbPolicy::actionsFor(const QList<StatusPlayer>& players, const LpbOptions& options)
{
    using Kind = LpbAction::Kind;
    QList<LpbAction> actions;
    for (const StatusPlayer& player : players) {
        if (player.state == PlayerState::Zombie) {
            // Zombie and connecting slots give only a status text and are never acted on, whatever
            // their ping.
            actions.append({Kind::StatusText, QStringLiteral("ZMBI: Zombie Detected, flushing..."), {}, {}});
            continue;
        }
        if (player.state == PlayerState::Connecting) {
            actions.append(
                {Kind::StatusText, QStringLiteral("CNCT: Client Connect Detected, ignoring..."), {}, {}});
            continue;
        }
        bool isNumber = false;
        const int ping = player.ping.toInt(&isNumber);
        // A ping that is not a number is skipped; with minPing 100, a ping of 99 is acted on and a
        // ping of 100 is not.
        if (!isNumber || ping >= options.minPing || isExempt(player))
            continue;

        if (options.logLpbs)
            actions.append({Kind::Log, logLine(player), rowOf(player), {}});
        if (options.banIp) {
            // An immediate Ban needs a valid address from a line inside one datagram; a valid
            // address from a line over an edge becomes HoldBan with slot, name and address, and an
            // invalid one becomes NotBanned.
            if (!isBannable(player.address))
                actions.append({Kind::NotBanned, player.address, {}, {}});
            else if (player.inOneDatagram)
                actions.append({Kind::Ban, player.address, {}, {}});
            else
                actions.append(
                    {Kind::HoldBan, player.address, {player.slot, player.name, player.address}, {}});
        }
        // The trimmed slot forms the purpose text, so a slot of " 3" and one of "3" both give
        // "kick 3".
        const QString slot = player.slot.trimmed();
        if (options.announce) {
            actions.append(
                {Kind::Send,
                 {},
                 {QStringLiteral("announce ") + slot},
                 RconCommands::announcement(options.messageBefore, player.name, options.messageAfter)});
        }
        // The pause before the kick is the channel's spacing between commands.
        if (options.kick)
            actions.append(
                {Kind::Send, {}, {QStringLiteral("kick ") + slot}, RconCommands::kick(player.slot)});
        // Count closes the actions of each acted-on player, whichever options are on.
        actions.append({Kind::Count, {}, {}, {}});
    }
    return actions;
}
