#pragma once

#include "launch/LaunchPlan.h"
#include "launch/ServerKeeper.h"
#include "launch/core/ServerLaunchSettings.h"
#include "platform/ServerStarter.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class TForm1;

// The values a launch reads, taken from the controls as they stand: the main window's pages, the
// Properties dialog (Q3DirEdit) and the Command Line dialog (AddCmdLine).
ServerLaunchSettings launchSettingsFrom(const QWidget* mainWindow, const QWidget* properties,
                                        const QWidget* commandLine);

// Launches the game server from the settings on screen: writes the server script into the Quake
// directory and starts the server there.
class ServerLaunch : public QObject
{
    Q_OBJECT
public:
    // Without a starter the server runs in a tmux console.
    ServerLaunch(TForm1* mainWindow, QWidget* properties, QWidget* commandLine,
                 std::unique_ptr<ServerStarter> starter = nullptr);
    ~ServerLaunch() override;

    // Where a relative Quake directory is found: the folder the program started in, and after a
    // launch the Quake directory it entered.
    const QString& currentDirectory() const { return m_currentDirectory; }
    // The server is being started; its outcome is not known yet.
    bool isStarting() const { return m_starting; }

    // Where engines and the program's own server home are looked for.
    void setPlanner(LaunchPlanner planner) { m_planner = std::move(planner); }
    // The arguments the launch would add to the command line for the fields as they stand now.
    QStringList plannedAdditions() const;

public slots:
    void ToolButton7Click();

signals:
    // A server is running in its console now.
    void serverStarted(const ServerRun& run);

private:
    // The Quake directory as the launch uses it; empty (after an error box) when it cannot be entered.
    QString enterQuakeDirectory(const QString& typed);
    bool writeScript(const ScriptPlace& place, const QStringList& lines);
    int normaliseServerType();
    QString gameDirText() const;
    void reportStart(int code, const ServerRun& run);

    TForm1* m_mainWindow;
    QWidget* m_properties;
    QWidget* m_commandLine;
    std::unique_ptr<ServerStarter> m_starter;
    LaunchPlanner m_planner;
    QString m_currentDirectory;
    bool m_starting = false;
};
