#pragma once

#include <QList>
#include <QString>

// One "1" or "0" per bot of the bot list, in list order.
QString BotFlags(const QList<bool>& ticks);
// The ticks for `count` entries read from a stored bot flags text; only the first 32 characters count.
QList<bool> ReadBotFlags(const QString& text, int count);
