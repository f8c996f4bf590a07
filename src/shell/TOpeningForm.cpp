/*
 * Splash window that fills the main window's pages, the Properties window and the Command Line
 * window from the store. The constructor starts nine timers at once. Each stage slot first stops
 * its own timer, so the stages run once, in the order of their intervals, from Properties at 10 ms
 * to HideTimer at 700 ms. The intervals are counted from construction, not from showSplash.
 * StageReads::run wraps each stage's reads, and setStageText both shows the stage and emits
 * stageTextChanged. ValueLoader and SafeTimer are the two that can fire more than once.
 */
#include "shell/TOpeningForm.h"
#include "ui_TOpeningForm.h"

#include "launch/GameDirectoryList.h"
#include "launch/MapRotationPage.h"
#include "lpb/LpbKickerPage.h"
#include "settings/pages/AdvancedPage.h"
#include "settings/pages/RemoteAccessPage.h"
#include "settings/pages/StartupPage.h"
#include "settings/store/SettingsStore.h"
#include "shell/StageReads.h"
#include "shell/TCmdLineForm.h"
#include "shell/TForm1.h"
#include "shell/TPropForm.h"
#include "widgets/ShellPictures.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

TOpeningForm::TOpeningForm(TForm1* mainWindow, TPropForm* properties, TCmdLineForm* commandLine,
                           GameDirectoryList* gameDirectories, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TOpeningForm>()), m_main(mainWindow),
      m_properties(properties), m_commandLine(commandLine), m_gameDirectories(gameDirectories)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(492, 193);
    m_ui->Image1->setPixmap(ShellPictures::splashPicture(m_ui->Image1->size()));
    m_ui->Image1->lower();

    m_propertiesTimer = addTimer("Properties", 10, &TOpeningForm::PropertiesTimer);
    m_startupTimer = addTimer("Startup", 50, &TOpeningForm::StartupTimer);
    m_mapTimer = addTimer("Map", 100, &TOpeningForm::MapTimer);
    m_valueLoaderTimer = addTimer("ValueLoader", 175, &TOpeningForm::ValueLoaderTimer);
    m_enhConsoleTimer = addTimer("EnhConsole", 200, &TOpeningForm::EnhConsoleTimer);
    m_remAccessTimer = addTimer("RemAccess", 400, &TOpeningForm::RemAccessTimer);
    m_advancedTimer = addTimer("Advanced", 500, &TOpeningForm::AdvancedTimer);
    m_hideTimer = addTimer("HideTimer", 700, &TOpeningForm::HideTimerTimer);
    m_safeTimer = addTimer("SafeTimer", 2000, &TOpeningForm::SafeTimerTimer);
}

TOpeningForm::~TOpeningForm() = default;

QTimer* TOpeningForm::addTimer(const char* name, int interval, void (TOpeningForm::*stage)())
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    // Precise timers hold to the millisecond intervals, so stages that are close together, such as
    // 175 and 200 ms, keep their order.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, stage);
    timer->start();
    return timer;
}

QTimer* TOpeningForm::timer(const QString& name) const
{
    // Only the form's own timers are searched, by the object names given in addTimer, such as
    // "HideTimer".
    return findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
}

void TOpeningForm::setStageText(const QString& text)
{
    m_ui->LoadLabel->setText(text);
    emit stageTextChanged(text);
}

void TOpeningForm::showSplash()
{
    // Centred on the primary screen's free area; with no screen, the window opens wherever it
    // already is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
}

void TOpeningForm::PropertiesTimer()
{
    m_propertiesTimer->stop();
    setStageText(QStringLiteral("Loading Properties..."));
    StageReads::run(this, [this](StageReads& reads) {
        // m_probe may be null; then a first start proposes no game directory.
        m_properties->loadFrom(reads, m_probe);

        // A Quake directory that cannot be listed is reported; the bot settings and the command
        // line still load, or the next edit would store the built-in values over them.
        reads.goingOn([&] {
            m_main->startupPage()->appendGameDirectories(
                m_gameDirectories->choicesFor(m_properties->quakeDirectory()));
        });

        m_ui->ProgressBar1->setValue(10);
        setStageText(QStringLiteral("Loading Properties...Bot Info..."));

        m_main->startupPage()->loadBotsFrom(reads);
        m_commandLine->loadFrom(reads);
    });
}

void TOpeningForm::StartupTimer()
{
    m_startupTimer->stop();
    setStageText(QStringLiteral("Loading Startup..."));
    StageReads::run(this, [this](StageReads& reads) {
        // Only a store marked with RestoreFlags 2 by SaveSettings1Click is loaded. Any other
        // value, including none at all, goes to InitlizeDefaults, and no server values are loaded.
        if (reads.store().ReadInt(Settings::RestoreFlags) != 2) {
            InitlizeDefaults();
            return;
        }
        m_main->startupPage()->loadServerFrom(reads);
        m_main->advancedPage()->loadServerPureFrom(reads);
        m_main->remoteAccessPage()->loadServerValuesFrom(reads);
        // Writing 2 back keeps the mark for the next start.
        reads.store().WriteInt(Settings::RestoreFlags, 2);
        m_ui->ProgressBar1->setValue(20);
    });
}

void TOpeningForm::InitlizeDefaults()
{
    // Only the stage text changes here; the timer was already stopped by StartupTimer.
    m_startupTimer->stop();
    setStageText(QStringLiteral("Initlizing Registry..."));
}

void TOpeningForm::MapTimer()
{
    m_mapTimer->stop();
    setStageText(QStringLiteral("Loading Maps..."));
    StageReads::run(this, [this](StageReads& reads) {
        m_main->mapRotationPage()->loadFrom(reads);
        m_ui->ProgressBar1->setValue(40);
    });
}

void TOpeningForm::ValueLoaderTimer()
{
    // Counted from construction, this ticks at about 175 and 350 ms. MapTimer's 40 becomes 41,
    // EnhConsoleTimer sets 60 at 200 ms, the second tick makes 61, and RemAccessTimer stops the
    // ticker at 400 ms and sets 80.
    m_ui->ProgressBar1->setValue(m_ui->ProgressBar1->value() + 1);
}

void TOpeningForm::EnhConsoleTimer()
{
    m_enhConsoleTimer->stop();
    setStageText(QStringLiteral("Loading Console..."));
    m_ui->ProgressBar1->setValue(60);
}

void TOpeningForm::RemAccessTimer()
{
    m_valueLoaderTimer->stop();
    m_remAccessTimer->stop();
    setStageText(QStringLiteral("Loading Remote Access Security..."));
    m_ui->ProgressBar1->setValue(80);
    StageReads::run(this, [this](StageReads& reads) {
        m_main->remoteAccessPage()->loadAccessFrom(reads);
        m_main->lpbKickerPage()->loadFrom(reads);
    });
}

void TOpeningForm::AdvancedTimer()
{
    m_advancedTimer->stop();
    setStageText(QStringLiteral("Loading Advanced Setup..."));
    StageReads::run(this, [this](StageReads& reads) {
        m_main->advancedPage()->loadFrom(reads);
        // The bar reaches 100 here, at 500 ms, before HideTimer hides the window at 700 ms.
        m_ui->ProgressBar1->setValue(100);
    });
}

void TOpeningForm::HideTimerTimer()
{
    m_hideTimer->stop();
    hide();
    // SafeTimer is stopped along with the hide, so it fires at 2000 ms only if HideTimer has not
    // run by then.
    m_safeTimer->stop();
    m_main->setStatusText(QStringLiteral("Tarvo Loaded Successfully."));
}

void TOpeningForm::SafeTimerTimer()
{
    // SafeTimer keeps repeating every 2000 ms, restarting the Properties and Startup stages each
    // time, until HideTimerTimer stops it.
    m_propertiesTimer->start();
    m_startupTimer->start();
}
