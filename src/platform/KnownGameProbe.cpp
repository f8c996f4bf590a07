/*
 * Proposes a Quake directory by trying a list of places in order and returning the first whose
 * baseq3 or baseoa folder lists a readable .pk3 file.
 */
#include "platform/KnownGameProbe.h"

#include <QDir>

namespace {

bool holdsGameData(const QString& place)
{
    for (const QString& game : {QStringLiteral("baseq3"), QStringLiteral("baseoa")}) {
        // Archives may be links into the distribution's shared data.
        const QDir folder(place + QLatin1Char('/') + game);
        // QDir::Files follows links, so a link to a readable archive counts, while a missing
        // folder lists nothing and is passed over.
        if (!folder.entryList({QStringLiteral("*.pk3")}, QDir::Files | QDir::Readable).isEmpty())
            return true;
    }
    return false;
}

} // namespace

QStringList KnownGameProbe::defaultPlaces()
{
    return {QStringLiteral("/usr/lib/openarena-server"), QStringLiteral("/usr/share/games/quake3"),
            QStringLiteral("/usr/local/games/quake3"), QDir::homePath() + QStringLiteral("/.q3a")};
}

KnownGameProbe::KnownGameProbe(QStringList places) : m_places(std::move(places)) {}

QString KnownGameProbe::find() const
{
    // Places are tried in list order, so with the default places a distribution's install is found
    // before one in the home folder.
    for (const QString& place : m_places) {
        if (holdsGameData(place))
            return place;
    }
    return {};
}
