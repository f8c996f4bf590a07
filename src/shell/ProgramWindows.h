/*
 * Owns every window of the server manager for the life of the program and hands out plain pointers
 * to them. Most parts are held in unique_ptr members, which are destroyed in the reverse of their
 * declaration order. That order puts the keeper before the output window, the launch before the
 * main window, and the probe last of all. The ban list, LPB log and kicker are only pointed to,
 * because the pages they were created on own them.
 */
#pragma once

#include "platform/KnownGameProbe.h"

#include <memory>

struct LaunchSources;
class TForm1;
class TPropForm;
class TAboutForm;
class TOpeningForm;
class TStatusForm;
class TForm7;
class TCmdLineForm;
class GameDirectoryList;
class ServerLaunch;
class BanIpList;
class LpbLog;
class LpbKicker;
class ServerKeeper;
class ServerOutputWindow;

// Every window of the server manager, created once in a fixed order and kept until the end.
class ProgramWindows
{
public:
    // Without a probe, a first start looks for a game in the usual places.
    explicit ProgramWindows(std::unique_ptr<KnownGameProbe> probe = nullptr);
    // Out of line so that the unique_ptr members of forward-declared types are destroyed where
    // those types are complete.
    ~ProgramWindows();

    TForm1* mainWindow() const { return m_form1.get(); }
    TPropForm* properties() const { return m_propForm.get(); }
    TAboutForm* about() const { return m_aboutForm.get(); }
    TOpeningForm* opening() const { return m_openingForm.get(); }
    TStatusForm* status() const { return m_statusForm.get(); }
    TForm7* form7() const { return m_form7.get(); }
    TCmdLineForm* commandLine() const { return m_cmdLineForm.get(); }
    // The ban list belongs to the advanced page; this pointer stays valid only while the main
    // window does.
    BanIpList* banList() const { return m_banList; }
    LpbLog* lpbLog() const { return m_lpbLog; }
    LpbKicker* kicker() const { return m_kicker; }
    ServerLaunch* launch() const { return m_launch.get(); }
    ServerKeeper* keeper() const { return m_keeper.get(); }
    ServerOutputWindow* serverOutput() const { return m_serverOutput.get(); }

private:
    // Must be called after m_launch is set; it creates m_serverOutput and m_keeper.
    void wireServerOutput();
    // Copies m_banList, so it must run after that field is set.
    LaunchSources launchSources() const;

    // Declared first, so it is destroyed last; the opening form keeps a raw pointer to it.
    std::unique_ptr<KnownGameProbe> m_probe;
    std::unique_ptr<GameDirectoryList> m_gameDirectories;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TPropForm> m_propForm;
    std::unique_ptr<TAboutForm> m_aboutForm;
    std::unique_ptr<TOpeningForm> m_openingForm;
    std::unique_ptr<TStatusForm> m_statusForm;
    std::unique_ptr<TForm7> m_form7;
    std::unique_ptr<TCmdLineForm> m_cmdLineForm;
    std::unique_ptr<ServerLaunch> m_launch;
    std::unique_ptr<ServerOutputWindow> m_serverOutput;
    // Declared after m_serverOutput, so the keeper is destroyed before the window it feeds.
    std::unique_ptr<ServerKeeper> m_keeper;
    // Owned by the pages they work on.
    BanIpList* m_banList = nullptr;
    LpbLog* m_lpbLog = nullptr;
    LpbKicker* m_kicker = nullptr;
};
