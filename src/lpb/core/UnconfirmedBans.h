#pragma once

#include "lpb/core/StatusReply.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Addresses read from player lines that ran over a datagram's edge. Such a line may join one
// player's slot and name to another player's address when a piece between them was lost, so its
// address is banned only when a later reply shows the same slot, name and address on a line that
// lies inside one datagram. One entry per slot: a slot now showing someone else forgets it.
class UnconfirmedBans
{
public:
    static constexpr qsizetype MaxHeld = 64;

    void hold(const QString& slot, const QString& name, const QString& address);
    // The held addresses that `players` confirm, in the players' order; they are forgotten.
    QStringList confirmedBy(const QList<StatusPlayer>& players);
    qsizetype size() const { return m_held.size(); }

private:
    struct Held
    {
        QString name;
        QString address;
    };
    QHash<QString, Held> m_held; // by slot
};
