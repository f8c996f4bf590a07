/*
 * Writes the fixed first-run values into a settings store one after another in the table's order,
 * each turned into the store's text form when the table is built.
 */
#include "installer/FirstRunSettings.h"

#include "settings/store/SettingsStore.h"

namespace installer::FirstRunSettings {
namespace {

// One first-run value as the store writes it: flags as 1 or 0, integers in decimal.
struct FirstRunValue
{
    // Each constructor converts one C++ type to text and, in debug builds only, asserts that the
    // key's declared kind matches, so a flag given a number or a text key given a bool is caught.
    FirstRunValue(Settings::Key k, bool on) : key(k), text(on ? QStringLiteral("1") : QStringLiteral("0"))
    {
        Q_ASSERT(Settings::entry(k).kind == Settings::Kind::Flag);
    }
    FirstRunValue(Settings::Key k, int number) : key(k), text(QString::number(number))
    {
        Q_ASSERT(Settings::entry(k).kind == Settings::Kind::Integer);
    }
    FirstRunValue(Settings::Key k, QString value) : key(k), text(std::move(value))
    {
        Q_ASSERT(Settings::entry(k).kind == Settings::Kind::Text);
    }

    Settings::Key key;
    QString text;
};

} // namespace

QString messageOfTheDay()
{
    return QStringLiteral("Welcome to the Beastly Server! Play fair and have fun.");
}

void write(SettingsStore& store, const QString& installationDirectory)
{
    using namespace Settings;
    // The installation folder feeds only the server file location: "/home/u/Tarvo" gives
    // "/home/u/Tarvo/default.cfg".
    const FirstRunValue values[] = {
        {ServerFileLoc, installationDirectory + QStringLiteral("/default.cfg")},

        {LoadName, false},
        {LoadConsole, false},
        {MaxFPS, 100},
        {FOV, 90},
        {ZoomFOV, QStringLiteral("22.5")},
        {PicMipScale, QStringLiteral("1")},
        {DispFrameRate, false},
        {DispWep, true},
        {DetailTex, true},
        {DispShadows, true},
        {ViewLag, true},
        {UseSimpleItems, false},
        {FastSky, false},
        {MaxPackets, 30},

        {ServerName, QStringLiteral("Tarvo - Beastly Server")},
        {MOTD, messageOfTheDay()},
        {ServerType, QStringLiteral("Dedicated")},
        {Memory, 56},
        {StartMap, QStringLiteral("<none>")},
        {MaxPlayers, 32},
        {TimeLimit, 20},
        {FragLimit, 20},
        {AllowBots, false},
        {PureServer, false},
        {MinPing, 0},
        {MaxPing, 0},
        {RConPW, QString()},
        {EnhConsole, true},
        {TarvoClients, false},
    };
    // Every value goes through the same text write whatever its kind; the kind was checked when
    // the table was built.
    for (const FirstRunValue& value : values)
        store.WriteValue(value.key, value.text);
}

} // namespace installer::FirstRunSettings
