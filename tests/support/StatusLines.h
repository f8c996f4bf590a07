#pragma once

#include <QString>
#include <QStringList>

// Reading a game server's status text in end-to-end tests.
namespace StatusLines {

// The player lines of a status reply: those after the line of dashes.
inline QStringList players(const QString& status)
{
    const QStringList lines = status.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(QStringLiteral("-- -----")))
            return lines.mid(i + 1);
    }
    return {};
}

inline bool hasBot(const QStringList& players, const QString& name)
{
    for (const QString& line : players) {
        if (line.simplified().split(QLatin1Char(' ')).contains(name) &&
            line.contains(QStringLiteral("^7bot")))
            return true;
    }
    return false;
}

} // namespace StatusLines
