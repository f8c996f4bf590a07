#include "settings/store/ListCodec.h"

namespace {

constexpr QChar quote = u'"';

bool needsQuotes(const QString& item)
{
    for (QChar c : item) {
        if (c.unicode() <= 32 || c == quote || c == u',')
            return true;
    }
    return false;
}

QString quoted(const QString& item)
{
    QString text = item;
    text.replace(quote, QStringLiteral("\"\""));
    return quote + text + quote;
}

bool isSkippedBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QString JoinList(const QStringList& items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items.at(i);
        // An empty last item is written as "" so that it is not lost on the way back: a text
        // ending in a comma reads as one item fewer. This also covers the list of one empty item.
        const bool emptyLast = item.isEmpty() && i == items.size() - 1;
        parts.append(emptyLast || needsQuotes(item) ? quoted(item) : item);
    }
    return parts.join(u',');
}

QStringList SplitList(const QString& text)
{
    QStringList items;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < size && isSkippedBlank(text.at(pos)))
            ++pos;
    };

    skipBlanks();
    // A NUL ends the text, as it did for the character strings this encoding was made for.
    while (pos < size && text.at(pos) != QChar(u'\0')) {
        QString item;
        if (text.at(pos) == quote) {
            ++pos;
            while (pos < size) {
                if (text.at(pos) == quote) {
                    if (pos + 1 < size && text.at(pos + 1) == quote) {
                        item += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += text.at(pos++);
            }
        } else {
            const qsizetype start = pos;
            while (pos < size && text.at(pos).unicode() > 32 && text.at(pos) != u',')
                ++pos;
            item = text.mid(start, pos - start);
        }
        items.append(item);
        skipBlanks();
        if (pos < size && text.at(pos) == u',') {
            ++pos;
            skipBlanks();
        }
    }
    return items;
}
