#pragma once

#include <QString>
#include <QStringList>

#include <span>

// Every value the programs keep in the settings file, named once. Call sites name a value by its
// constant (Settings::MaxPlayers); the spelling on disk lives only in the table.
namespace Settings {

enum Section
{
    ProgramSection,
    PlayerSection,
    ServerSection,
    BotSection,
    MapSection,
    AdvancedSection,
    ToolsSection,
    CommandLineSection,
    GeneralSection,
};

enum Key
{
    // Program
    QuakeDir,
    MapsDir,
    InstallDir,
    ShowMap,
    Systray,
    AutoRestart,
    ServerFileLoc,
    // Player (written by the installer only)
    LoadName,
    LoadConsole,
    MaxFPS,
    FOV,
    ZoomFOV,
    PicMipScale,
    DispFrameRate,
    DispWep,
    DetailTex,
    DispShadows,
    ViewLag,
    UseSimpleItems,
    FastSky,
    MaxPackets,
    // Server
    ServerName,
    MOTD,
    GameTypeText,
    GameType,
    ServerType,
    Memory,
    StartMap,
    MaxPlayers,
    TimeLimit,
    FragLimit,
    AllowBots,
    PureServer,
    MinPing,
    MaxPing,
    RConPW,
    EnhConsole,
    TarvoClients,
    AllowRCon,
    // Bots
    BotList,
    MinBots,
    AutoKick,
    KeepBots,
    Botlevel,
    NoBotChat,
    // Maps
    MapRotation,
    // Advanced
    ServerPassword,
    MaxRate,
    QuadFactor,
    ForceRespawn,
    WeaponRespawn,
    Gravity,
    Speed,
    Knockback,
    Port,
    PureServerRule,
    ConsoleDebug,
    AllowDownloads,
    ForceAutoJoin,
    ForceBalance,
    AllowVoting,
    AllowDemoRecording,
    EnableCheats,
    EnableBanList,
    BanIPList,
    // LPB kicker
    RemoteHost,
    LocalHost,
    RemoteHostAddress,
    LPBRemotePort,
    LPBMinPing,
    LPBCheckRate,
    LPBMsg1,
    LPBMsg2,
    LPBRCon,
    LPBMsg,
    KickLPB,
    BanIP,
    LogLPBs,
    LPBPort2,
    LPBPort3,
    LPBPort4,
    // Extra command line
    CmdLine,
    // Program state
    RestoreFlags,

    KeyCount
};

enum class Kind
{
    Text,
    Integer,
    Flag,
    List
};

struct Entry
{
    Key key;
    Section section;
    const char* name;
    Kind kind;
    // The value read when the file lacks it; none: the control keeps what it shows.
    const char* defaultValue;
    // A password, kept in sealed form.
    bool isProtected;
};

// In the order of Key.
std::span<const Entry> table();
const Entry& entry(Key key);
// The table's entry for a section and value name, matched without regard to case; none if absent.
const Entry* find(const QString& section, const QString& name);

QString sectionName(Section section);
QString sectionName(Key key);
QString name(Key key);
// The table default; empty when the entry has none.
QString defaultText(Key key);

// What Restore Defaults deletes to restore every server setting, in the order it deletes them.
QList<Section> restoredSections();

} // namespace Settings
