/*
 * Builds every window and helper of the server manager once, then joins them with signals and
 * lambdas that hold raw pointers to objects owned here. The order of steps matters: the main
 * window comes first because the other parts are handed its pages. The ban list is taken before
 * the launch sources capture it. The launch object exists before wireServerOutput connects to it.
 * Only after everything exists is the plain-text pass run over every window. Lambdas read their
 * values when they are called, not when they are wired, so later changes in the properties window
 * or the game-directory box are picked up.
 */
#include "shell/ProgramWindows.h"

#include "console/EnhancedConsolePage.h"
#include "console/ServerOutputWindow.h"
#include "launch/GameDirComboPicks.h"
#include "launch/GameDirectoryList.h"
#include "launch/GameMapSource.h"
#include "launch/MapRotationPage.h"
#include "launch/ServerKeeper.h"
#include "launch/ServerLaunch.h"
#include "lpb/LpbKicker.h"
#include "lpb/LpbKickerPage.h"
#include "lpb/LpbLog.h"
#include "lpb/TStatusForm.h"
#include "platform/KnownGameProbe.h"
#include "settings/BanIpList.h"
#include "settings/pages/AdvancedPage.h"
#include "settings/pages/StartupPage.h"
#include "shell/TAboutForm.h"
#include "shell/TCmdLineForm.h"
#include "shell/TForm1.h"
#include "shell/TOpeningForm.h"
#include "shell/TPropForm.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PlainText.h"
#include "widgets/WindowAccessibility.h"

#include <QComboBox>
#include <QSystemTrayIcon>

// A null probe is replaced by a default one, so m_probe is never null after construction.
ProgramWindows::ProgramWindows(std::unique_ptr<KnownGameProbe> probe)
    : m_probe(probe ? std::move(probe) : std::make_unique<KnownGameProbe>()),
      m_gameDirectories(std::make_unique<GameDirectoryList>())
{
    // The splash and status windows present themselves to screen readers as windows.
    WindowAccessibility::install();
    // Created first because most later steps reach into its pages.
    m_form1 = std::make_unique<TForm1>();
    m_propForm = std::make_unique<TPropForm>();
    m_aboutForm = std::make_unique<TAboutForm>();
    // The opening form only borrows these pointers; it is declared after them in the header, so it
    // is destroyed before they are.
    m_openingForm =
        std::make_unique<TOpeningForm>(m_form1.get(), m_propForm.get(), nullptr, m_gameDirectories.get());
    m_statusForm = std::make_unique<TStatusForm>();
    m_form7 = std::make_unique<TForm7>();
    m_cmdLineForm = std::make_unique<TCmdLineForm>();
    m_openingForm->setCommandLineForm(m_cmdLineForm.get());
    m_openingForm->setKnownGameProbe(m_probe.get());
    m_form1->setDialogs(m_propForm.get(), m_cmdLineForm.get(), m_aboutForm.get());
    // The splash is shown whenever the main window's load timer fires, not at construction.
    QObject::connect(m_form1.get(), &TForm1::loadTimerFired, m_openingForm.get(), &TOpeningForm::showSplash);
    // This must come before launchSources(), which copies m_banList; done the other way round, the
    // launch would hold a null ban list.
    m_banList = m_form1->advancedPage()->banList();
    m_launch = std::make_unique<ServerLaunch>(m_form1.get(), launchSources());
    QObject::connect(m_form1.get(), &TForm1::launchRequested, m_launch.get(),
                     &ServerLaunch::ToolButton7Click);
    // Launch status goes to the main window's status text, as the LPB and map messages below do.
    QObject::connect(m_launch.get(), &ServerLaunch::statusMessage, m_form1.get(), &TForm1::setStatusText);
    TForm1* main = m_form1.get();
    // Captures main by pointer; m_launch is declared after m_form1, so the launch and this
    // connection go away before the main window does.
    QObject::connect(m_launch.get(), &ServerLaunch::rotationWanted, main,
                     [main] { main->selectPage(QStringLiteral("Map Rotation")); });
    ServerLaunch* launch = m_launch.get();
    // Asks the launch for its planned additions each time the command-line form wants them, so the
    // form never shows a stale copy.
    m_cmdLineForm->setAdditionsSource([launch] { return launch->plannedAdditions(); });
    // Must run after m_launch exists, since it connects to serverStarted. It also creates
    // m_serverOutput, which the label pass at the end needs.
    wireServerOutput();

    LpbKickerPage* kickerPage = m_form1->lpbKickerPage();
    // Both objects are created with the kicker page as their first argument; the header notes they
    // are owned by the pages they work on, so they are not deleted here.
    m_lpbLog = new LpbLog(kickerPage, m_banList);
    m_kicker = new LpbKicker(kickerPage, m_lpbLog, m_banList, m_statusForm.get(), m_form1.get());
    QObject::connect(m_lpbLog, &LpbLog::statusMessage, m_form1.get(), &TForm1::setStatusText);
    QObject::connect(m_kicker, &LpbKicker::statusMessage, m_form1.get(), &TForm1::setStatusText);
    TStatusForm* statusWindow = m_statusForm.get();
    // show, raise and activate bring the status window to the front whether it was hidden or only
    // covered.
    QObject::connect(kickerPage, &LpbKickerPage::statusWindowRequested, statusWindow, [statusWindow] {
        statusWindow->show();
        statusWindow->raise();
        statusWindow->activateWindow();
    });

    TPropForm* properties = m_propForm.get();
    MapRotationPage* mapPage = m_form1->mapRotationPage();
    // The maps directory and the preview switch are read from the properties window at each
    // preview, not copied now.
    mapPage->setPreviewSource([properties] { return properties->mapsDirectory(); },
                              [properties] { return properties->mapPreviewEnabled(); });
    StartupPage* startup = m_form1->startupPage();
    // Lets the map page clear the startup page's start map through a callback, without holding the
    // startup page itself.
    mapPage->setStartMapReset([startup] { startup->showNoStartMap(); });
    mapPage->setScriptBuffer(m_form1->advancedPage()->scriptBuffer());
    QComboBox* gameDir = startup->gameDirectoryBox();
    // The game-directory box lists directories from m_gameDirectories, found under the Quake
    // directory that the properties window holds at the time of the call.
    new GameDirComboPicks(gameDir, m_gameDirectories.get(),
                          [properties] { return properties->quakeDirectory(); });

    auto* gameMaps = new GameMapSource(
        mapPage, [properties] { return properties->quakeDirectory(); },
        [gameDir] { return gameDir->currentText(); });
    // A new Quake directory and a new game-directory text both schedule a fresh read of the game's
    // maps.
    QObject::connect(properties, &TPropForm::quakeDirectoryChanged, gameMaps, &GameMapSource::scheduleRead);
    QObject::connect(gameDir, &QComboBox::currentTextChanged, gameMaps, &GameMapSource::scheduleRead);
    // The maps that were read go to the map page, and the reader's messages go to the status line.
    QObject::connect(gameMaps, &GameMapSource::mapsRead, mapPage, &MapRotationPage::setGameMaps);
    QObject::connect(gameMaps, &GameMapSource::statusMessage, m_form1.get(), &TForm1::setStatusText);

    // Labels show settings values, file names and what the server sent: never guessed as markup.
    for (QWidget* window :
         {static_cast<QWidget*>(m_form1.get()), static_cast<QWidget*>(m_propForm.get()),
          static_cast<QWidget*>(m_aboutForm.get()), static_cast<QWidget*>(m_openingForm.get()),
          static_cast<QWidget*>(m_statusForm.get()), static_cast<QWidget*>(m_form7.get()),
          static_cast<QWidget*>(m_cmdLineForm.get()), static_cast<QWidget*>(m_serverOutput.get())})
        PlainText::fixLabels(window);
}

// Defined here, where every owned type is complete, as std::unique_ptr requires for a
// forward-declared type.
ProgramWindows::~ProgramWindows() = default;

// The lambdas capture raw pointers, so the sources are only valid while this object lives;
// m_banList must already be set.
LaunchSources ProgramWindows::launchSources() const
{
    TForm1* main = m_form1.get();
    TPropForm* properties = m_propForm.get();
    TCmdLineForm* commandLine = m_cmdLineForm.get();
    return {main->startupPage(),
            main->mapRotationPage(),
            main->advancedPage(),
            main->remoteAccessPage(),
            m_banList,
            [properties] { return properties->quakeDirectory(); },
            [commandLine] { return commandLine->commandLineText(); }};
}

// Moves each running server's output, notices and restart failures from the keeper to the output
// window, the tray and an error box.
void ProgramWindows::wireServerOutput()
{
    m_serverOutput = std::make_unique<ServerOutputWindow>();
    m_keeper = std::make_unique<ServerKeeper>();
    ServerKeeper* keeper = m_keeper.get();
    ServerOutputWindow* output = m_serverOutput.get();
    TPropForm* properties = m_propForm.get();
    TForm1* main = m_form1.get();
    // Auto-restart is asked of the properties window each time, so toggling it affects a server
    // that is already running.
    keeper->setAutoRestart([properties] { return properties->autoRestartEnabled(); });
    // Each server the launch starts is handed to the keeper to watch.
    QObject::connect(m_launch.get(), &ServerLaunch::serverStarted, keeper, &ServerKeeper::adopt);
    QObject::connect(keeper, &ServerKeeper::outputLines, output, &ServerOutputWindow::appendOutput);
    QObject::connect(keeper, &ServerKeeper::notice, output, &ServerOutputWindow::appendNotice);
    // The port is read from the keeper when the state changes, so the window shows the port of the
    // server that is now running or stopped.
    QObject::connect(keeper, &ServerKeeper::runningChanged, output,
                     [output, keeper](bool running) { output->setRunning(running, keeper->port()); });
    // The output window's stop button stops the server through the keeper.
    QObject::connect(output, &ServerOutputWindow::stopRequested, keeper, &ServerKeeper::stop);
    // Keeper notifications appear as tray balloons titled "Server", through the main window's tray
    // icon.
    QObject::connect(keeper, &ServerKeeper::notification, main, [main](const QString& text) {
        main->trayIcon()->showMessage(QStringLiteral("Server"), text);
    });
    // Shown once the keeper's own handling is over: the box waits in a loop of its own.
    QObject::connect(
        keeper, &ServerKeeper::restartsExhausted, output,
        [output](const QString& text) { MessageBoxes::showError(output, text); }, Qt::QueuedConnection);
    // The enhanced console page can ask for the output window; it is brought to the front the same
    // way as the status window.
    QObject::connect(main->enhancedConsolePage(), &EnhancedConsolePage::serverOutputRequested, output,
                     [output] {
                         output->show();
                         output->raise();
                         output->activateWindow();
                     });
}
