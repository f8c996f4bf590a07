/*
 * Keeps addresses from split player lines, one per slot, until a later status reply confirms or
 * contradicts them; hold() fills the table and confirmedBy() drains it.
 */
#include "lpb/core/UnconfirmedBans.h"

void UnconfirmedBans::hold(const QString& slot, const QString& name, const QString& address)
{
    // At MaxHeld entries a new slot evicts whichever entry the hash yields first; a slot already
    // held is overwritten.
    if (!m_held.contains(slot) && m_held.size() >= MaxHeld)
        m_held.erase(m_held.begin()); // a real server has no more slots; this is a flood
    m_held.insert(slot, {name, address});
}

QStringList UnconfirmedBans::confirmedBy(const QList<StatusPlayer>& players)
{
    QStringList confirmed;
    for (const StatusPlayer& player : players) {
        const auto held = m_held.constFind(player.slot);
        if (held == m_held.constEnd() || !player.inOneDatagram)
            continue;
        if (held->name == player.name && held->address == player.address)
            confirmed.append(held->address);
        // Erased whether or not it matched, since a line inside one datagram settles that slot
        // either way; split lines leave it held.
        m_held.erase(held);
    }
    return confirmed;
}
