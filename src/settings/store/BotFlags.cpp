/*
 * Converts a list of bot ticks to a text of '1' and '0' characters and back. Reading gives false
 * for entries past the text's end or past 32 characters.
 */
#include "settings/store/BotFlags.h"

namespace {
constexpr int countedCharacters = 32;
}

QString BotFlags(const QList<bool>& ticks)
{
    QString text;
    text.reserve(ticks.size());
    for (bool ticked : ticks)
        text += ticked ? u'1' : u'0';
    return text;
}

QList<bool> ReadBotFlags(const QString& text, int count)
{
    QList<bool> ticks;
    ticks.reserve(qMax(count, 0));
    for (int i = 0; i < count; ++i)
        ticks.append(i < countedCharacters && i < text.size() && text.at(i) == u'1');
    return ticks;
}
