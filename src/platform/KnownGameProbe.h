#pragma once

#include <QString>
#include <QStringList>

// Looks for a game already installed in the places the distributions and the game's own
// installers use, to propose it as the Quake directory on a first start.
class KnownGameProbe
{
public:
    // /usr/lib/openarena-server, /usr/share/games/quake3, /usr/local/games/quake3, ~/.q3a
    static QStringList defaultPlaces();

    explicit KnownGameProbe(QStringList places = defaultPlaces());
    // The first place whose baseq3 or baseoa folder holds a game archive (.pk3); empty when none.
    QString find() const;

private:
    QStringList m_places;
};
