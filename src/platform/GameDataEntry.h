#pragma once

#include <QString>

// What a file of the game's data (an entry of a .pk3 archive, or a file below a game folder)
// holds for the map list.
struct GameDataEntry
{
    enum class Kind
    {
        Other,
        Map,       // maps/NAME.bsp
        Levelshot, // levelshots/NAME.jpg or .tga, the map's picture
    };
    Kind kind = Kind::Other;
    QString map; // the map's name as the entry spells it
};

// Folder and extension are matched without regard to case, as the game matches them; entries in
// deeper folders are neither maps nor pictures to the game.
GameDataEntry ClassifyGameDataEntry(const QString& path);

// A map name that the server script can carry as it is: ASCII letters, digits and _ - . + only.
bool IsPlainMapName(const QString& name);
