#pragma once

#include "launch/LaunchPlan.h"
#include "launch/ServerKeeper.h"
#include "launch/core/ServerLaunchSettings.h"
#include "platform/ServerStarter.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class AdvancedPage;
class BanIpList;
class MapRotationPage;
class RemoteAccessPage;
class StartupPage;
struct AdvancedValues;
struct RemoteAccessValues;
struct StartupValues;

// The values a launch reads: the pages' values as they stand, the Quake directory of the
// Properties dialog and the extra text of the Command Line dialog.
ServerLaunchSettings launchSettingsFrom(const StartupValues& startup, const QStringList& rotation,
                                        const AdvancedValues& advanced, const QStringList& banList,
                                        const RemoteAccessValues& remoteAccess, const QString& quakeDir,
                                        const QString& addCmdLine);

// Where a launch reads its values, handed over by the window that holds the pages.
struct LaunchSources
{
    StartupPage* startup = nullptr; // also shows the normalised server type
    const MapRotationPage* mapRotation = nullptr;
    AdvancedPage* advanced = nullptr; // also shows the script written
    const RemoteAccessPage* remoteAccess = nullptr;
    const BanIpList* banList = nullptr;
    std::function<QString()> quakeDirectory;
    std::function<QString()> commandLineText;
};

// Launches the game server from the settings on screen: writes the server script into the Quake
// directory and starts the server there.
class ServerLaunch : public QObject
{
    Q_OBJECT
public:
    // Without a starter the server runs in a tmux console.
    // Message boxes open over `window`.
    ServerLaunch(QWidget* window, LaunchSources sources, std::unique_ptr<ServerStarter> starter = nullptr);
    ~ServerLaunch() override;

    // Where a relative Quake directory is found: the folder the program started in, and after a
    // launch the Quake directory it entered.
    const QString& currentDirectory() const { return m_currentDirectory; }
    // The server is being started; its outcome is not known yet.
    bool isStarting() const { return m_starting; }

    // Where engines and the program's own server home are looked for.
    void setPlanner(LaunchPlanner planner) { m_planner = std::move(planner); }
    // The values a launch would read now.
    ServerLaunchSettings currentSettings() const;
    // The arguments the launch would add to the command line for the fields as they stand now.
    QStringList plannedAdditions() const;

public slots:
    void ToolButton7Click();

signals:
    // A server is running in its console now.
    void serverStarted(const ServerRun& run);
    // A text for the main window's status line.
    void statusMessage(const QString& text);
    // The rotation is empty: the page where it is filled should show.
    void rotationWanted();

private:
    // The Quake directory as the launch uses it; empty (after an error box) when it cannot be entered.
    QString enterQuakeDirectory(const QString& typed);
    bool writeScript(const ScriptPlace& place, const QStringList& lines);
    int normaliseServerType();
    void reportStart(int code, const ServerRun& run);

    QWidget* m_window;
    LaunchSources m_sources;
    std::unique_ptr<ServerStarter> m_starter;
    LaunchPlanner m_planner;
    QString m_currentDirectory;
    bool m_starting = false;
};
