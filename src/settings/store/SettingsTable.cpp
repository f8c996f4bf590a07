/*
 * Holds one fixed row per Settings::Key, giving its section, its spelling on disk, its kind, its
 * default and whether it is sealed. Every lookup by key indexes the array directly, which only
 * works because a compile-time check proves that row i carries key i. find is the one lookup by
 * text: it walks every row and matches the name and the section spelling without regard to case.
 * Section spellings come from a second array indexed by Section.
 */
#include "settings/store/SettingsTable.h"

#include <array>

namespace Settings {
namespace {

// These two name the last field of each row, isProtected, so a row reads Sealed or Plain instead
// of a bare true or false.
constexpr bool Sealed = true;
constexpr bool Plain = false;
// No default of its own: the control that shows the value keeps its built-in one.
constexpr const char* Shown = nullptr;
// Written for other programs; nothing here reads it.
constexpr const char* Unread = nullptr;

// Rows must stay in the order of Key, because entry(), name(), sectionName(Key) and defaultText()
// index this array by the key's value. The disk spelling may differ from the constant:
// ServerPassword is stored as "Password" and PureServerRule as "PS". A null default (Shown or
// Unread) means the row has no default of its own.
constexpr Entry entries[] = {
    {QuakeDir, ProgramSection, "QuakeDir", Kind::Text, "", Plain},
    {MapsDir, ProgramSection, "MapsDir", Kind::Text, ".", Plain},
    {InstallDir, ProgramSection, "InstallDir", Kind::Text, ".", Plain},
    {ShowMap, ProgramSection, "ShowMap", Kind::Flag, "1", Plain},
    {Systray, ProgramSection, "Systray", Kind::Flag, "1", Plain},
    {AutoRestart, ProgramSection, "AutoRestart", Kind::Flag, "0", Plain},
    {ServerFileLoc, ProgramSection, "ServerFileLoc", Kind::Text, Unread, Plain},

    {LoadName, PlayerSection, "LoadName", Kind::Flag, Unread, Plain},
    {LoadConsole, PlayerSection, "LoadConsole", Kind::Flag, Unread, Plain},
    {MaxFPS, PlayerSection, "MaxFPS", Kind::Integer, Unread, Plain},
    {FOV, PlayerSection, "FOV", Kind::Integer, Unread, Plain},
    {ZoomFOV, PlayerSection, "ZoomFOV", Kind::Text, Unread, Plain},
    {PicMipScale, PlayerSection, "PicMipScale", Kind::Text, Unread, Plain},
    {DispFrameRate, PlayerSection, "DispFrameRate", Kind::Flag, Unread, Plain},
    {DispWep, PlayerSection, "DispWep", Kind::Flag, Unread, Plain},
    {DetailTex, PlayerSection, "DetailTex", Kind::Flag, Unread, Plain},
    {DispShadows, PlayerSection, "DispShadows", Kind::Flag, Unread, Plain},
    {ViewLag, PlayerSection, "ViewLag", Kind::Flag, Unread, Plain},
    {UseSimpleItems, PlayerSection, "UseSimpleItems", Kind::Flag, Unread, Plain},
    {FastSky, PlayerSection, "FastSky", Kind::Flag, Unread, Plain},
    {MaxPackets, PlayerSection, "MaxPackets", Kind::Integer, Unread, Plain},

    {ServerName, ServerSection, "ServerName", Kind::Text, Shown, Plain},
    {MOTD, ServerSection, "MOTD", Kind::Text, Shown, Plain},
    {GameTypeText, ServerSection, "GameTypeText", Kind::Text, "Free for All - DM", Plain},
    {GameType, ServerSection, "GameType", Kind::Integer, "2", Plain},
    {ServerType, ServerSection, "ServerType", Kind::Text, Shown, Plain},
    {Memory, ServerSection, "Memory", Kind::Integer, Shown, Plain},
    {StartMap, ServerSection, "StartMap", Kind::Text, Shown, Plain},
    {MaxPlayers, ServerSection, "MaxPlayers", Kind::Integer, Shown, Plain},
    {TimeLimit, ServerSection, "TimeLimit", Kind::Integer, Shown, Plain},
    {FragLimit, ServerSection, "FragLimit", Kind::Integer, Shown, Plain},
    {AllowBots, ServerSection, "AllowBots", Kind::Flag, Unread, Plain},
    {PureServer, ServerSection, "PureServer", Kind::Flag, Shown, Plain},
    {MinPing, ServerSection, "MinPing", Kind::Integer, Unread, Plain},
    {MaxPing, ServerSection, "MaxPing", Kind::Integer, Unread, Plain},
    {RConPW, ServerSection, "RConPW", Kind::Text, Shown, Sealed},
    {EnhConsole, ServerSection, "EnhConsole", Kind::Flag, Unread, Plain},
    {TarvoClients, ServerSection, "TarvoClients", Kind::Flag, Shown, Plain},
    {AllowRCon, ServerSection, "AllowRCon", Kind::Flag, "1", Plain},

    {BotList, BotSection, "BotList", Kind::Text, "", Plain},
    {MinBots, BotSection, "MinBots", Kind::Integer, "0", Plain},
    {AutoKick, BotSection, "AutoKick", Kind::Flag, Shown, Plain},
    {KeepBots, BotSection, "KeepBots", Kind::Flag, Shown, Plain},
    {Botlevel, BotSection, "Botlevel", Kind::Integer, Shown, Plain},
    {NoBotChat, BotSection, "NoBotChat", Kind::Flag, Shown, Plain},

    {MapRotation, MapSection, "MapRotation", Kind::List, "", Plain},

    {ServerPassword, AdvancedSection, "Password", Kind::Text, Shown, Sealed},
    {MaxRate, AdvancedSection, "MaxRate", Kind::Integer, Shown, Plain},
    {QuadFactor, AdvancedSection, "QuadFactor", Kind::Integer, Shown, Plain},
    {ForceRespawn, AdvancedSection, "ForceRespawn", Kind::Integer, Shown, Plain},
    {WeaponRespawn, AdvancedSection, "WeaponRespawn", Kind::Integer, Shown, Plain},
    {Gravity, AdvancedSection, "Gravity", Kind::Integer, Shown, Plain},
    {Speed, AdvancedSection, "Speed", Kind::Integer, Shown, Plain},
    {Knockback, AdvancedSection, "Knockback", Kind::Integer, Shown, Plain},
    {Port, AdvancedSection, "Port", Kind::Integer, Shown, Plain},
    {PureServerRule, AdvancedSection, "PS", Kind::Flag, Shown, Plain},
    {ConsoleDebug, AdvancedSection, "CD", Kind::Flag, Shown, Plain},
    {AllowDownloads, AdvancedSection, "downloads", Kind::Flag, Shown, Plain},
    {ForceAutoJoin, AdvancedSection, "FA", Kind::Flag, Shown, Plain},
    {ForceBalance, AdvancedSection, "FB", Kind::Flag, Shown, Plain},
    {AllowVoting, AdvancedSection, "AV", Kind::Flag, Shown, Plain},
    {AllowDemoRecording, AdvancedSection, "ADR", Kind::Flag, Shown, Plain},
    {EnableCheats, AdvancedSection, "EC", Kind::Flag, Shown, Plain},
    {EnableBanList, AdvancedSection, "EB", Kind::Flag, Shown, Plain},
    {BanIPList, AdvancedSection, "BanIPList", Kind::List, "", Plain},

    {RemoteHost, ToolsSection, "RemoteHost", Kind::Flag, "0", Plain},
    {LocalHost, ToolsSection, "LocalHost", Kind::Flag, "1", Plain},
    {RemoteHostAddress, ToolsSection, "RemoteHostAddress", Kind::Text, "", Plain},
    {LPBRemotePort, ToolsSection, "LPBRemotePort", Kind::Integer, Shown, Plain},
    {LPBMinPing, ToolsSection, "LPBMinPing", Kind::Integer, Shown, Plain},
    {LPBCheckRate, ToolsSection, "LPBCheckRate", Kind::Integer, Shown, Plain},
    {LPBMsg1, ToolsSection, "LPBMsg1", Kind::Text, Shown, Plain},
    {LPBMsg2, ToolsSection, "LPBMsg2", Kind::Text, Shown, Plain},
    {LPBRCon, ToolsSection, "LPBRCon", Kind::Text, Shown, Sealed},
    {LPBMsg, ToolsSection, "LPBMsg", Kind::Flag, Shown, Plain},
    {KickLPB, ToolsSection, "KickLPB", Kind::Flag, Shown, Plain},
    {BanIP, ToolsSection, "BanIP", Kind::Flag, Shown, Plain},
    {LogLPBs, ToolsSection, "LogLPBs", Kind::Flag, Shown, Plain},
    {LPBPort2, ToolsSection, "LPBPort2", Kind::Integer, Shown, Plain},
    {LPBPort3, ToolsSection, "LPBPort3", Kind::Integer, Shown, Plain},
    {LPBPort4, ToolsSection, "LPBPort4", Kind::Integer, Shown, Plain},

    {CmdLine, CommandLineSection, "CmdLine", Kind::Text, Shown, Plain},

    {RestoreFlags, GeneralSection, "RestoreFlags", Kind::Integer, "0", Plain},
};

// Runs at compile time. Each row's key must equal its index; a row inserted between MapsDir and
// InstallDir would put InstallDir's key 2 at index 3, and this returns false.
constexpr bool inKeyOrder()
{
    for (int i = 0; i < KeyCount; ++i) {
        if (entries[i].key != i)
            return false;
    }
    return true;
}
// The size test comes first in the assertion, so the build stops with this message for a missing,
// extra or misplaced row, not at some later lookup.
static_assert(std::size(entries) == KeyCount && inKeyOrder(), "one entry per key, in the order of Key");

// Indexed by Section value in the enum's order. The disk spelling is not the enum name:
// sectionNames[ToolsSection] is "ServerTools" and sectionNames[CommandLineSection] is
// "SrvCmdLine".
constexpr std::array<const char*, GeneralSection + 1> sectionNames = {
    "ProgramSettings",  "PlayerSettings", "ServerSettings", "BotSettings", "MapSettings",
    "AdvancedSettings", "ServerTools",    "SrvCmdLine",     "General",
};

} // namespace

// The span covers the whole array in Key order, so table()[k].key == k for every k below KeyCount.
std::span<const Entry> table()
{
    return entries;
}

// There is no range check: key must be below KeyCount.
const Entry& entry(Key key)
{
    return entries[key];
}

// The name is compared first; a row matches only when both the name and its section's spelling
// agree. For example, ("serversettings", "RCONPW") finds the RConPW row. The pointer refers to the
// static array and stays valid for the whole run.
const Entry* find(const QString& section, const QString& name)
{
    for (const Entry& e : entries) {
        if (name.compare(QLatin1StringView(e.name), Qt::CaseInsensitive) == 0 &&
            section.compare(QLatin1StringView(sectionNames[e.section]), Qt::CaseInsensitive) == 0)
            return &e;
    }
    // This is reached for any pair that no row names, including a known name under the wrong
    // section.
    return nullptr;
}

QString sectionName(Section section)
{
    // section must be a Section enumerator; it indexes sectionNames unchecked.
    return QString::fromLatin1(sectionNames[section]);
}

QString sectionName(Key key)
{
    // This goes through the row's section, so a key always reports the section its row names.
    return sectionName(entries[key].section);
}

QString name(Key key)
{
    // Gives the spelling on disk, which may differ from the key constant ("PS" for
    // PureServerRule).
    return QString::fromLatin1(entries[key].name);
}

QString defaultText(Key key)
{
    // A null default (Shown or Unread) comes back as empty text, the same as the "" default of
    // QuakeDir, so an empty result alone does not tell the two apart.
    return QString::fromLatin1(entries[key].defaultValue);
}

// The order is fixed: bots, advanced, maps, server, tools. The program, player, command-line and
// general sections are not in the list and so are left alone.
QList<Section> restoredSections()
{
    return {BotSection, AdvancedSection, MapSection, ServerSection, ToolsSection};
}

} // namespace Settings
