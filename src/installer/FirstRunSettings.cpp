#include "installer/FirstRunSettings.h"

#include "settings/store/SettingsStore.h"

namespace installer::FirstRunSettings {

QString messageOfTheDay()
{
    return QStringLiteral("Welcome to the Beastly Server! Play fair and have fun.");
}

void write(SettingsStore& store, const QString& installationDirectory)
{
    store.WriteValue("ProgramSettings", "ServerFileLoc",
                     installationDirectory + QStringLiteral("/default.cfg"));

    store.WriteFlag("PlayerSettings", "LoadName", false);
    store.WriteFlag("PlayerSettings", "LoadConsole", false);
    store.WriteInt("PlayerSettings", "MaxFPS", 100);
    store.WriteInt("PlayerSettings", "FOV", 90);
    store.WriteValue("PlayerSettings", "ZoomFOV", "22.5");
    store.WriteValue("PlayerSettings", "PicMipScale", "1");
    store.WriteFlag("PlayerSettings", "DispFrameRate", false);
    store.WriteFlag("PlayerSettings", "DispWep", true);
    store.WriteFlag("PlayerSettings", "DetailTex", true);
    store.WriteFlag("PlayerSettings", "DispShadows", true);
    store.WriteFlag("PlayerSettings", "ViewLag", true);
    store.WriteFlag("PlayerSettings", "UseSimpleItems", false);
    store.WriteFlag("PlayerSettings", "FastSky", false);
    store.WriteInt("PlayerSettings", "MaxPackets", 30);

    store.WriteValue("ServerSettings", "ServerName", "Tarvo - Beastly Server");
    store.WriteValue("ServerSettings", "MOTD", messageOfTheDay());
    store.WriteValue("ServerSettings", "ServerType", "Dedicated");
    store.WriteInt("ServerSettings", "Memory", 56);
    store.WriteValue("ServerSettings", "StartMap", "<none>");
    store.WriteInt("ServerSettings", "MaxPlayers", 32);
    store.WriteInt("ServerSettings", "TimeLimit", 20);
    store.WriteInt("ServerSettings", "FragLimit", 20);
    store.WriteFlag("ServerSettings", "AllowBots", false);
    store.WriteFlag("ServerSettings", "PureServer", false);
    store.WriteInt("ServerSettings", "MinPing", 0);
    store.WriteInt("ServerSettings", "MaxPing", 0);
    store.WriteValue("ServerSettings", "RConPW", QString());
    store.WriteFlag("ServerSettings", "EnhConsole", true);
    store.WriteFlag("ServerSettings", "TarvoClients", false);
}

} // namespace installer::FirstRunSettings
