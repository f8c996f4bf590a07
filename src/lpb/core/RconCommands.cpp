/*
 * Builds the remote-console payloads; every command text starts with a space, so datagram() can
 * join it straight after the password.
 */
#include "lpb/core/RconCommands.h"

namespace RconCommands {

QByteArray datagram(const QString& password, const QByteArray& command)
{
    // The password goes through toLatin1, the same single-byte form the command texts use.
    return QByteArray(4, '\xff') + "rcon " + password.toLatin1() + command;
}

QByteArray status()
{
    return " status";
}

QByteArray startAnnouncement()
{
    return " say ^2T^4a^2r^4v^2o Server: LPB Kicker Started Successfully!^7";
}

QByteArray announcement(const QString& before, const QString& name, const QString& after)
{
    return " say ^2T^4a^2r^4v^2o^7: " + (before + name + after).toLatin1();
}

QByteArray kick(const QString& slot)
{
    return " clientkick " + slot.toLatin1();
}

} // namespace RconCommands
