#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a player slot shows in a status reply.
enum class PlayerState
{
    Active,     // a ping number
    Connecting, // CNCT (original servers) or CON (current servers)
    Zombie,     // ZMBI or ZMB: a slot being freed
};

// One player line of a status reply. The texts keep the forms the kicker's log, grid and commands
// use: Slot is the slot number right-aligned in two characters (" 3", "12"), Name is the name as
// the server holds it (colour codes included) followed by one space, Ping is the ping column's
// text (digits, or the connecting/zombie word), Address is the address column's text.
struct StatusPlayer
{
    QString slot;
    QString score;
    QString ping;
    QString name;
    QString address;
    PlayerState state = PlayerState::Active;
    // False when the line ran over the edge of a datagram of a reply in pieces: its head and its
    // tail may then come from two different players if a piece between them was lost.
    bool inOneDatagram = true;

    bool operator==(const StatusPlayer&) const = default;
};

enum class StatusLayout
{
    NotStatus,     // anything that is no status reply: "Bad rconpassword.", other output, garbage
    Original,      // num score ping name lastmsg address qport rate
    CurrentEngine, // cl score ping name address rate
};

struct StatusReply
{
    StatusLayout layout = StatusLayout::NotStatus;
    QString map;
    QList<StatusPlayer> players;
    // Lines between the column titles and the closing empty line that are no player line.
    QStringList unreadLines;
};
