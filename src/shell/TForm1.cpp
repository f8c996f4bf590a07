/*
 * Main window that hosts the settings pages in a notebook and routes menu, toolbar and tray
 * actions to the dialogs handed in by setDialogs. The constructor builds the toolbar and the
 * pages, then starts a 5 ms LoadTimer whose single tick emits loadTimerFired. The dialogs are held
 * through QPointer and checked before each use, so an action before setDialogs does nothing. Save
 * Settings copies the pages' values into the store. Restore Defaults deletes store sections and
 * starts the program anew. Minimizing can move the window into the tray when the Properties window
 * allows it.
 */
#include "shell/TForm1.h"
#include "ui_TForm1.h"
#include "widgets/ShellPictures.h"

#include "console/EnhancedConsolePage.h"
#include "launch/MapRotationPage.h"
#include "lpb/LpbKickerPage.h"
#include "platform/DetachedProcess.h"
#include "settings/StoreWrite.h"
#include "settings/pages/AdvancedPage.h"
#include "settings/pages/RemoteAccessPage.h"
#include "settings/pages/StartupPage.h"
#include "settings/store/SettingsStore.h"
#include "shell/TAboutForm.h"
#include "shell/TCmdLineForm.h"
#include "shell/TPropForm.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

namespace {
// A stand-alone page holding only a notice label at a fixed spot; it declares no statusMessage
// signal, so addPages connects nothing to it.
QWidget* makeServersPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ServersPage"));
    auto* notice = new QLabel(
        QStringLiteral("For now, this page will be unavaliable until Tarvo Enterprise Server v3.0"), page);
    notice->setObjectName(QStringLiteral("ServersNotice"));
    notice->move(96, 48);
    notice->adjustSize();
    return page;
}

// Turns section enums into the names the store's DeleteSection takes, keeping the given order.
QStringList sectionNames(const QList<Settings::Section>& sections)
{
    QStringList names;
    for (const Settings::Section section : sections)
        names << Settings::sectionName(section);
    return names;
}

// Sections that Restore Defaults deletes for the page showing.
QStringList sectionsOfPage(const QString& caption)
{
    // Captions must match the tab texts in addPages exactly. Startup covers both the server and
    // the bot sections. Remote Access, Enhanced Console and Servers fall through to an empty list,
    // for which restoreDefaults deletes nothing.
    if (caption == QLatin1String("Startup"))
        return sectionNames({Settings::ServerSection, Settings::BotSection});
    if (caption == QLatin1String("Map Rotation"))
        return sectionNames({Settings::MapSection});
    if (caption == QLatin1String("Advanced"))
        return sectionNames({Settings::AdvancedSection});
    if (caption == QLatin1String("LPB Kicker"))
        return sectionNames({Settings::ToolsSection});
    return {};
}
} // namespace

// The tray check starts as the system's own query and the restart target as this executable; the
// header's setters can replace both.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::TForm1>()), m_loadTimer(new QTimer(this)),
      m_trayIcon(new QSystemTrayIcon(this)), m_restartProgram(QCoreApplication::applicationFilePath()),
      m_trayAvailable(&QSystemTrayIcon::isSystemTrayAvailable)
{
    m_ui->setupUi(this);
    setWindowIcon(ShellPictures::programIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildToolBar();
    addPages();

    m_trayIcon->setObjectName(QStringLiteral("TrayIcon1"));
    m_trayIcon->setIcon(windowIcon());
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &TForm1::TrayIcon1Click);

    connect(m_ui->Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(m_ui->Properties1, &QAction::triggered, this, &TForm1::Properties1Click);
    connect(m_ui->CommandLine1, &QAction::triggered, this, &TForm1::CommandLine1Click);
    connect(m_ui->About1, &QAction::triggered, this, &TForm1::About1Click);
    connect(m_ui->Tothispageonly1, &QAction::triggered, this, &TForm1::Tothispageonly1Click);
    connect(m_ui->ToAllTarvoValues1, &QAction::triggered, this, &TForm1::ToAllTarvoValues1Click);
    connect(m_ui->SaveSettings1, &QAction::triggered, this, &TForm1::SaveSettings1Click);

    m_loadTimer->setObjectName(QStringLiteral("LoadTimer"));
    // The timer repeats every 5 ms until LoadTimerTimer stops it on its first tick, so
    // loadTimerFired is emitted once, shortly after the event loop starts.
    m_loadTimer->setInterval(5);
    connect(m_loadTimer, &QTimer::timeout, this, &TForm1::LoadTimerTimer);
    m_loadTimer->start();

    // The client area keeps its size; the window is not resizable.
    setFixedSize(sizeHint().expandedTo(QSize(529, 324 + m_ui->MainMenu1->sizeHint().height())));
    // Centred on the screen; the client area is placed, so the frame's margins do not shift it.
    if (const QScreen* shownOn = screen())
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), shownOn->availableGeometry()));
}

TForm1::~TForm1() = default;

void TForm1::setDialogs(TPropForm* properties, TCmdLineForm* commandLine, TAboutForm* about)
{
    m_propForm = properties;
    m_cmdLineForm = commandLine;
    m_aboutForm = about;
}

void TForm1::buildToolBar()
{
    struct Button
    {
        const char* name;
        QIcon picture;
        const char* tooltip;
        QAction* action;
    };
    auto* open = new QAction(ShellPictures::openPicture(), QStringLiteral("Open"), this);
    open->setEnabled(false);
    // No text: a tool button without a tool tip of its own would show the action's text as one.
    auto* spare = new QAction(ShellPictures::sparePicture(), QString(), this);
    spare->setEnabled(false);
    auto* launch = new QAction(ShellPictures::launchPicture(), QStringLiteral("Launch Quake 3 Server"), this);
    connect(launch, &QAction::triggered, this, &TForm1::launchRequested);

    // The button widget exists only after addAction, so the name and the accessible name go on the
    // widget it returns; toolButton() later finds buttons by these names.
    auto addButton = [this](const QString& name, QAction* action, const QString& tooltip,
                            const QString& accessibleName) {
        action->setToolTip(tooltip);
        m_ui->ToolBar1->addAction(action);
        QWidget* button = m_ui->ToolBar1->widgetForAction(action);
        button->setObjectName(name);
        button->setAccessibleName(accessibleName);
    };
    // Gaps are plain 8-pixel widgets, not QToolButtons, so toolButton() never returns them even
    // though they carry ToolButton names.
    auto addSeparator = [this](const QString& name) {
        auto* gap = new QWidget(m_ui->ToolBar1);
        gap->setObjectName(name);
        gap->setFixedWidth(8);
        m_ui->ToolBar1->addWidget(gap);
    };
    addSeparator(QStringLiteral("ToolButton3"));
    addButton(QStringLiteral("ToolButton2"), open, QStringLiteral("Open"), open->text());
    // The spare button has an empty tool tip but is announced to accessibility tools as Save
    // Settings; it stays disabled and has no handler.
    addButton(QStringLiteral("ToolButton1"), spare, QString(), QStringLiteral("Save Settings"));
    addSeparator(QStringLiteral("ToolButton4"));
    m_ui->Properties1->setIcon(ShellPictures::propertiesPicture());
    // The toolbar gets its own Properties action, wired to the same slot as the menu item, so both
    // open the same window.
    auto* properties = new QAction(ShellPictures::propertiesPicture(), QStringLiteral("Properties..."), this);
    connect(properties, &QAction::triggered, this, &TForm1::Properties1Click);
    addButton(QStringLiteral("ToolButton5"), properties, QStringLiteral("Properties..."), properties->text());
    addSeparator(QStringLiteral("ToolButton6"));
    addButton(QStringLiteral("ToolButton7"), launch, QStringLiteral("Launch Quake 3 Server"), launch->text());
    // The menu item ends without an icon; the picture shows only on the toolbar's Properties
    // button.
    m_ui->Properties1->setIcon(QIcon());
}

QToolButton* TForm1::toolButton(const QString& name) const
{
    return m_ui->ToolBar1->findChild<QToolButton*>(name);
}

void TForm1::addPages()
{
    // Pages are created without a parent; addTab hands each one to the notebook, which then owns
    // it.
    m_startup = new StartupPage;
    m_mapRotation = new MapRotationPage;
    m_advanced = new AdvancedPage;
    m_remoteAccess = new RemoteAccessPage;
    m_lpbKicker = new LpbKickerPage;
    m_console = new EnhancedConsolePage;
    const QList<QPair<QWidget*, QString>> pages = {
        {m_startup, QStringLiteral("Startup")},         {m_mapRotation, QStringLiteral("Map Rotation")},
        {m_advanced, QStringLiteral("Advanced")},       {m_remoteAccess, QStringLiteral("Remote Access")},
        {m_lpbKicker, QStringLiteral("LPB Kicker")},    {m_console, QStringLiteral("Enhanced Console")},
        {makeServersPage(), QStringLiteral("Servers")},
    };
    for (const auto& [page, caption] : pages) {
        m_ui->TabbedNotebook1->addTab(page, caption);
        // The signal is looked up by name at run time, so pages that do not declare
        // statusMessage(QString) are skipped instead of producing a failed connection.
        if (page->metaObject()->indexOfSignal("statusMessage(QString)") >= 0)
            connect(page, SIGNAL(statusMessage(QString)), this, SLOT(setStatusText(QString)));
    }
    m_ui->TabbedNotebook1->setCurrentIndex(0);
}

void TForm1::setStatusText(const QString& text)
{
    m_ui->StatusBar1->showMessage(text);
}

QString TForm1::statusText() const
{
    return m_ui->StatusBar1->currentMessage();
}

QString TForm1::activePageCaption() const
{
    return m_ui->TabbedNotebook1->tabText(m_ui->TabbedNotebook1->currentIndex());
}

void TForm1::selectPage(const QString& caption)
{
    // Every tab is checked, so with duplicate captions the last match is selected; an unknown
    // caption leaves the current page unchanged.
    for (int i = 0; i < m_ui->TabbedNotebook1->count(); ++i) {
        if (m_ui->TabbedNotebook1->tabText(i) == caption)
            m_ui->TabbedNotebook1->setCurrentIndex(i);
    }
}

bool TForm1::event(QEvent* event)
{
    // Hovering a menu item sends its status tip, empty here; only the program writes the status
    // line, and nothing clears it.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Each showing by the program (at start, and back from the tray) checks the install folder.
    // It runs just after the window appears so its message box does not open inside the show.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &TForm1::FormShow);
}

void TForm1::FormShow()
{
    MessageBoxes::guarded(this, [this] {
        const QString installDir = SettingsStore().ReadValue(Settings::InstallDir);
        if (installDir == QLatin1String("."))
            MessageBoxes::showMessage(
                this, QStringLiteral("Please select your Quake 3 Maps Directory in Settings | Properties."));
        // The maps path is set even after the reminder: a stored "." gives "./Maps", and
        // "/games/q3" gives "/games/q3/Maps".
        if (m_propForm)
            m_propForm->setMapsDirectory(installDir + QStringLiteral("/Maps"));
    });
}

void TForm1::LoadTimerTimer()
{
    // Stopping before the emit means a handler that runs its own event loop still sees only one
    // tick.
    m_loadTimer->stop();
    emit loadTimerFired();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Deferred so that the hide comes after the minimize has been handled; a state change that
    // leaves the window unminimized does nothing here.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, &TForm1::AppHide);
}

void TForm1::AppHide()
{
    // Hiding needs the Properties window to exist and its tray box to be checked; otherwise the
    // minimize stays an ordinary one.
    if (!m_propForm || !m_propForm->systrayEnabled())
        return;
    // Without a tray there would be no way back to a hidden window: stay an ordinary minimize.
    if (!m_trayAvailable())
        return;
    // The icon is shown here and hidden again only in closeEvent, so it stays in the tray after
    // the window comes back.
    m_trayIcon->show();
    hide();
}

void TForm1::TrayIcon1Click()
{
    // Every activation reason restores the window. show() alone would leave it minimized, so the
    // minimized bit is cleared as well.
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TForm1::Exit1Click()
{
    // The kicker is turned off before closing, because closeEvent ends the whole program.
    m_lpbKicker->disableKicker();
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The icon leaves the notification area before quit. Quit is queued so that this close
    // finishes first.
    m_trayIcon->hide();
    // Closing the main window ends the program, whatever other windows are open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void TForm1::Properties1Click()
{
    if (!m_propForm)
        return;
    // Show, raise and activate bring forward a window that is already open but covered, as well as
    // opening a hidden one; the Command Line and About actions follow the same steps.
    m_propForm->show();
    m_propForm->raise();
    m_propForm->activateWindow();
}

void TForm1::CommandLine1Click()
{
    if (!m_cmdLineForm)
        return;
    m_cmdLineForm->show();
    m_cmdLineForm->raise();
    m_cmdLineForm->activateWindow();
}

void TForm1::About1Click()
{
    if (!m_aboutForm)
        return;
    m_aboutForm->show();
    m_aboutForm->raise();
    m_aboutForm->activateWindow();
}

void TForm1::Tothispageonly1Click()
{
    restoreDefaults(sectionsOfPage(activePageCaption()));
}

void TForm1::ToAllTarvoValues1Click()
{
    // All the sections that Settings::restoredSections lists, turned into store names.
    restoreDefaults(sectionNames(Settings::restoredSections()));
}

void TForm1::restoreDefaults(const QStringList& sections)
{
    // Every section is deleted inside one guarded call. If that call reports failure, no message
    // appears and the program is not restarted.
    const bool deleted = MessageBoxes::guarded(this, [&] {
        SettingsStore store;
        for (const QString& section : sections)
            store.DeleteSection(section);
    });
    if (!deleted)
        return;
    MessageBoxes::showMessage(this, QStringLiteral("Click OK to reload Tarvo Server."));
    restartProgram();
}

void TForm1::restartProgram()
{
    // The new instance must be running before this one goes, or the user is left with nothing.
    QString error;
    // The new instance starts with no arguments. On failure this instance stays open and shows the
    // error, since the sections are already gone.
    if (!DetachedProcess::start(m_restartProgram, {}, &error)) {
        MessageBoxes::showError(this,
                                QStringLiteral("Tarvo Server could not be started again (%1): %2\n"
                                               "The settings were restored; restart the program yourself.")
                                    .arg(m_restartProgram, error));
        return;
    }
    close();
}

void TForm1::SaveSettings1Click()
{
    const bool saved = MessageBoxes::guarded(this, [this] {
        SettingsStore store;
        const StartupValues startup = m_startup->values();
        const RemoteAccessValues remoteAccess = m_remoteAccess->values();
        store.WriteValue(Settings::ServerName, startup.serverName);
        store.WriteValue(Settings::MOTD, startup.motd);
        store.WriteValue(Settings::GameTypeText, startup.gameTypeText);
        store.WriteInt(Settings::GameType, startup.gameTypeIndex);
        store.WriteValue(Settings::ServerType, startup.serverTypeText);
        store.WriteInt(Settings::Memory, startup.memory);
        store.WriteValue(Settings::StartMap, startup.startMapText);
        store.WriteInt(Settings::MaxPlayers, startup.maxPlayers);
        store.WriteInt(Settings::TimeLimit, startup.timeLimit);
        store.WriteInt(Settings::FragLimit, startup.fragLimit);
        store.WriteFlag(Settings::PureServer, m_advanced->values().pure);
        store.WriteValue(Settings::RConPW, remoteAccess.rconPassword);
        store.WriteFlag(Settings::TarvoClients, remoteAccess.tarvoClients);
        // StartupTimer on the splash loads the stored server values only when RestoreFlags is 2,
        // so this write is what makes the next start read them back.
        store.WriteInt(Settings::RestoreFlags, 2);
    });
    if (saved)
        setStatusText(QStringLiteral("Settings Saved!"));
}
