#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of the bot list: the bot's name and whether it is ticked.
struct BotChoice
{
    QString name;
    bool ticked = false;
};

// The values a launch reads from the controls, named after the control that holds each. Number
// boxes hold their value already read (their minimum when the text is no integer); NetPort is
// kept as the text shown.
struct ServerLaunchSettings
{
    // Startup page
    QString serverName;
    int gameTypeIndex = -1; // -1 when no entry is selected
    int maxPlayers = 32;
    int fragLimit = 20;
    int timeLimit = 0;
    QString motd;
    QString startMapText = QStringLiteral("<none>");
    bool botChat = false;  // BotChatBox: writes bot_nochat
    QList<BotChoice> bots; // in list order
    int botLevel = 4;
    bool autoKickBots = false; // BotRB1
    int botMinPlayers = 0;
    QString netPortText = QStringLiteral("27960");
    QString gameDir = QStringLiteral("baseq3");
    QString serverTypeText = QStringLiteral("Dedicated");
    int serverTypeIndex = 1; // after normalisation: 1 dedicated, 0 listen
    int memory = 56;

    // Map Rotation page
    QStringList rotation;

    // Advanced page
    bool pure = false;
    bool cheats = false;    // ecCB
    QString serverPassword; // SrvPWEdit
    int maxRate = 0;
    int quadFactor = 0;
    int forceRespawn = 0;
    int weaponRespawn = 0;
    int gravity = 0;
    int speed = 0;
    int knockback = 0;
    bool allowDownloads = false;
    bool teamAutoJoin = false;
    bool teamForceBalance = false;
    bool allowVote = false;
    bool synchronousClients = false; // adrCB
    bool banListEnabled = false;     // ebCB
    QStringList banList;

    // Remote Access page
    bool allowRcon = false;
    QString rconPassword;

    // Properties and Command Line dialogs
    QString quakeDir;
    QString addCmdLine;
};
