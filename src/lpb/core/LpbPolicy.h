#pragma once

#include "lpb/core/StatusReply.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The kicker's options as its page shows them when a reply is handled.
struct LpbOptions
{
    int minPing = 100;
    bool logLpbs = true;
    bool banIp = false;
    bool announce = true;
    bool kick = true;
    QString messageBefore = QStringLiteral("Warning: Player ");
    QString messageAfter = QStringLiteral(" ^7is an LPB and will be removed.");
};

// One step of handling a reply, to be carried out in list order.
struct LpbAction
{
    enum class Kind
    {
        StatusText, // text: for the status line (connecting or zombie slot)
        Log,        // text: the log line; row: Name, Ping, Address for the LPB grid
        Ban,        // text: the address to append to the banned address list
        HoldBan,    // text: an address read from a line over a datagram's edge; row: Slot, Name,
                    // Address, to be banned when a later reply confirms them (UnconfirmedBans)
        NotBanned,  // text: an address column that is no address, left out of the banned list
        Send,       // command: an rcon command text (announcement or kick), password not included;
                    // row: its purpose, one per slot ("announce 3", "kick 3")
        Count,      // one more LPB for the counter
    };
    Kind kind;
    QString text;
    QStringList row;
    QByteArray command;

    bool operator==(const LpbAction&) const = default;
};

// Turns the players of one reply into the kicker's actions: for every player whose ping is below
// the threshold, in line order, log, ban, announce, kick and count, each as the options say. Bots
// and the server's own local player are left alone: they have no network ping. Only an address is
// banned, and only from a line that lies inside one datagram; a line over a datagram's edge may
// join one player's slot and name to another's address, so its address waits for confirmation.
class LpbPolicy
{
public:
    static QList<LpbAction> actionsFor(const QList<StatusPlayer>& players, const LpbOptions& options);

    static bool isExempt(const StatusPlayer& player);
    // What the game's ban filter takes: an IPv4 address in dotted decimal (no leading zeros),
    // optionally with ":port" (1 to 65535), as both reply layouts print a player's address.
    static bool isBannable(const QString& address);
    // The status line's word on a text that was not banned (a long text is cut).
    static QString notBannedNotice(const QString& text);
    static QString logLine(const StatusPlayer& player);
    // Rows for the status window's grid: every player except connecting and zombie slots.
    static QList<QStringList> statusRows(const QList<StatusPlayer>& players);
};
