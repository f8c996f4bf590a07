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
        Send,       // command: an rcon command text (announcement or kick), password not included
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
// and the server's own local player are left alone: they have no network ping.
class LpbPolicy
{
public:
    static QList<LpbAction> actionsFor(const QList<StatusPlayer>& players, const LpbOptions& options);

    static bool isExempt(const StatusPlayer& player);
    static QString logLine(const StatusPlayer& player);
    // Rows for the status window's grid: every player except connecting and zombie slots.
    static QList<QStringList> statusRows(const QList<StatusPlayer>& players);
};
