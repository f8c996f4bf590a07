#pragma once

#include <QByteArray>
#include <QString>

// The kicker's remote-console texts. A datagram is four 0xFF bytes, "rcon ", the password as
// typed and a command that begins with a space; nothing follows it. Texts are single-byte.
namespace RconCommands {

QByteArray datagram(const QString& password, const QByteArray& command);

QByteArray status();
QByteArray startAnnouncement();
QByteArray announcement(const QString& before, const QString& name, const QString& after);
// By slot with clientkick: a plain "kick" takes a name only on original servers. The slot keeps
// its two-character form, so slots 0 to 9 give two blanks after the word.
QByteArray kick(const QString& slot);

} // namespace RconCommands
