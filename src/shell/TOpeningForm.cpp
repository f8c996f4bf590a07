#include "shell/TOpeningForm.h"
#include "ui_TOpeningForm.h"

#include "launch/GameDirectoryList.h"
#include "platform/KnownGameProbe.h"
#include "settings/store/BotFlags.h"
#include "settings/store/ListCodec.h"
#include "settings/store/SettingsStore.h"
#include "shell/LoadInto.h"
#include "shell/StageReads.h"
#include "shell/TCmdLineForm.h"
#include "shell/TForm1.h"
#include "shell/TPropForm.h"
#include "widgets/Controls.h"
#include "widgets/IntegerText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ShellPictures.h"
#include "widgets/SpinField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {
const QString kProgram = QStringLiteral("ProgramSettings");
const QString kServer = QStringLiteral("ServerSettings");
const QString kBots = QStringLiteral("BotSettings");
const QString kTools = QStringLiteral("ServerTools");
const QString kAdvanced = QStringLiteral("AdvancedSettings");

// Reads a stored text that must be an integer when present.
int integerText(const QString& text)
{
    const std::optional<qint32> value = parseInteger(text);
    if (!value)
        throw StoreError::notAnInteger(text);
    return *value;
}

void loadText(StageReads& reads, const QObject* root, const QString& section, const QString& name,
              const QString& control)
{
    reads.value([&](const SettingsStore& store) {
        auto* field = ::control<QLineEdit>(root, control);
        LoadInto::text(field, store.ReadValue(section, name, field->text()));
    });
}

void loadSpin(StageReads& reads, const QObject* root, const QString& section, const QString& name,
              const QString& control)
{
    reads.value([&](const SettingsStore& store) {
        auto* field = ::control<SpinField>(root, control);
        LoadInto::spin(field, store.ReadInt(section, name, field->value()));
    });
}

void loadCheck(StageReads& reads, const QObject* root, const QString& section, const QString& name,
               const QString& control)
{
    reads.value([&](const SettingsStore& store) {
        auto* box = ::control<QCheckBox>(root, control);
        LoadInto::check(box, store.ReadFlag(section, name, box->isChecked()));
    });
}
} // namespace

TOpeningForm::TOpeningForm(TForm1* mainWindow, TPropForm* properties, TCmdLineForm* commandLine,
                           GameDirectoryList* gameDirectories, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::TOpeningForm), m_main(mainWindow), m_properties(properties),
      m_commandLine(commandLine), m_gameDirectories(gameDirectories)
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

TOpeningForm::~TOpeningForm()
{
    delete m_ui;
}

QTimer* TOpeningForm::addTimer(const char* name, int interval, void (TOpeningForm::*stage)())
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, stage);
    timer->start();
    return timer;
}

QTimer* TOpeningForm::timer(const QString& name) const
{
    return findChild<QTimer*>(name, Qt::FindDirectChildrenOnly);
}

void TOpeningForm::setStageText(const QString& text)
{
    m_ui->LoadLabel->setText(text);
    emit stageTextChanged(text);
}

void TOpeningForm::showSplash()
{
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
        auto* quakeDir = control<QLineEdit>(m_properties, QStringLiteral("Q3DirEdit"));
        auto* mapsDir = control<QLineEdit>(m_properties, QStringLiteral("Q3Maps"));
        reads.value([&](const SettingsStore& store) {
            LoadInto::text(quakeDir, store.ReadValue(kProgram, QStringLiteral("QuakeDir"), QString()));
            if (!store.HasValue(kProgram, QStringLiteral("QuakeDir")))
                proposeQuakeDirectory(quakeDir);
        });
        reads.value([&](const SettingsStore& store) {
            LoadInto::text(mapsDir,
                           store.ReadValue(kProgram, QStringLiteral("MapsDir"), QStringLiteral(".")));
        });
        if (mapsDir->text().size() == 1)
            reads.value([&](const SettingsStore& store) {
                LoadInto::text(mapsDir,
                               store.ReadValue(kProgram, QStringLiteral("InstallDir"), QStringLiteral(".")) +
                                   QStringLiteral("/Maps"));
            });
        reads.value([&](const SettingsStore& store) {
            LoadInto::check(control<QCheckBox>(m_properties, QStringLiteral("MapPrevCB")),
                            store.ReadFlag(kProgram, QStringLiteral("ShowMap"), true));
        });
        reads.value([&](const SettingsStore& store) {
            LoadInto::check(control<QCheckBox>(m_properties, QStringLiteral("SystrayCB")),
                            store.ReadFlag(kProgram, QStringLiteral("Systray"), true));
        });
        reads.value([&](const SettingsStore& store) {
            LoadInto::check(control<QCheckBox>(m_properties, QStringLiteral("AutoRestartCB")),
                            store.ReadFlag(kProgram, QStringLiteral("AutoRestart"), false));
        });

        // A Quake directory that cannot be listed is reported; the bot settings and the command
        // line still load, or the next edit would store the built-in values over them.
        reads.goingOn([&] {
            LoadInto::appendChoices(control<QComboBox>(m_main, QStringLiteral("GameDirCombo")),
                                    m_gameDirectories->choicesFor(quakeDir->text()));
        });

        m_ui->ProgressBar1->setValue(10);
        setStageText(QStringLiteral("Loading Properties...Bot Info..."));

        reads.value([&](const SettingsStore& store) {
            auto* bots = control<QListWidget>(m_main, QStringLiteral("BotListBox1"));
            LoadInto::ticks(bots, ReadBotFlags(store.ReadValue(kBots, QStringLiteral("BotList"), QString()),
                                               bots->count()));
        });
        // A text that is no integer ends the stage.
        reads.value([&](const SettingsStore& store) {
            const QString minBots = store.ReadValue(kBots, QStringLiteral("MinBots"), QString());
            LoadInto::spin(control<SpinField>(m_main, QStringLiteral("SpinBotMin")),
                           minBots.isEmpty() ? 0 : integerText(minBots));
        });
        reads.value([&](const SettingsStore& store) {
            auto* autoKick = control<QRadioButton>(m_main, QStringLiteral("BotRB1"));
            LoadInto::radio(autoKick,
                            store.ReadFlag(kBots, QStringLiteral("AutoKick"), autoKick->isChecked()));
        });
        reads.value([&](const SettingsStore& store) {
            auto* keepBots = control<QRadioButton>(m_main, QStringLiteral("BotRB2"));
            LoadInto::radio(keepBots,
                            store.ReadFlag(kBots, QStringLiteral("KeepBots"), keepBots->isChecked()));
        });
        reads.value([&](const SettingsStore& store) {
            const QString botLevel = store.ReadValue(kBots, QStringLiteral("Botlevel"), QString());
            if (!botLevel.isEmpty())
                LoadInto::spin(control<SpinField>(m_main, QStringLiteral("SpinBotLevel")),
                               integerText(botLevel));
        });
        loadCheck(reads, m_main, kBots, QStringLiteral("NoBotChat"), QStringLiteral("BotChatBox"));

        loadText(reads, m_commandLine, QStringLiteral("SrvCmdLine"), QStringLiteral("CmdLine"),
                 QStringLiteral("AddCmdLine"));
    });
}

void TOpeningForm::proposeQuakeDirectory(QLineEdit* quakeDir)
{
    // Only shown: the field is stored when the user accepts the Properties dialog.
    const QString found = m_probe ? m_probe->find() : QString();
    if (found.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(found);
    LoadInto::text(quakeDir, shown);
    m_properties->setStatusText(QStringLiteral("Found a game in %1. Press Ok to keep it.").arg(shown));
}

void TOpeningForm::StartupTimer()
{
    m_startupTimer->stop();
    setStageText(QStringLiteral("Loading Startup..."));
    StageReads::run(this, [this](StageReads& reads) {
        if (reads.store().ReadInt(QStringLiteral("General"), QStringLiteral("RestoreFlags"), 0) != 2) {
            InitlizeDefaults();
            return;
        }
        loadText(reads, m_main, kServer, QStringLiteral("ServerName"), QStringLiteral("ServerNameEdit"));
        loadText(reads, m_main, kServer, QStringLiteral("MOTD"), QStringLiteral("MotdEdit"));
        auto* gameType = control<QComboBox>(m_main, QStringLiteral("GameTypeBox"));
        reads.value([&](const SettingsStore& store) {
            LoadInto::comboText(gameType, store.ReadValue(kServer, QStringLiteral("GameTypeText"),
                                                          QStringLiteral("Free for All - DM")));
        });
        reads.value([&](const SettingsStore& store) {
            LoadInto::comboIndex(gameType, store.ReadInt(kServer, QStringLiteral("GameType"), 2));
        });
        reads.value([&](const SettingsStore& store) {
            auto* serverType = control<QComboBox>(m_main, QStringLiteral("ServerTypeBox"));
            LoadInto::comboText(serverType, store.ReadValue(kServer, QStringLiteral("ServerType"),
                                                            serverType->currentText()));
        });
        loadSpin(reads, m_main, kServer, QStringLiteral("Memory"), QStringLiteral("memtouse"));
        reads.value([&](const SettingsStore& store) {
            auto* startMap = control<QComboBox>(m_main, QStringLiteral("StartMapBox"));
            LoadInto::comboText(
                startMap, store.ReadValue(kServer, QStringLiteral("StartMap"), startMap->currentText()));
        });
        loadSpin(reads, m_main, kServer, QStringLiteral("MaxPlayers"), QStringLiteral("MaxPlayers"));
        loadSpin(reads, m_main, kServer, QStringLiteral("TimeLimit"), QStringLiteral("TimeLimit"));
        loadSpin(reads, m_main, kServer, QStringLiteral("FragLimit"), QStringLiteral("Fraglimit"));
        loadCheck(reads, m_main, kServer, QStringLiteral("PureServer"), QStringLiteral("PureCB"));
        loadText(reads, m_main, kServer, QStringLiteral("RConPW"), QStringLiteral("RCONEdit"));
        loadCheck(reads, m_main, kServer, QStringLiteral("TarvoClients"),
                  QStringLiteral("TarvoClientCheckBox"));
        reads.store().WriteInt(QStringLiteral("General"), QStringLiteral("RestoreFlags"), 2);
        m_ui->ProgressBar1->setValue(20);
    });
}

void TOpeningForm::InitlizeDefaults()
{
    m_startupTimer->stop();
    setStageText(QStringLiteral("Initlizing Registry..."));
}

void TOpeningForm::MapTimer()
{
    m_mapTimer->stop();
    setStageText(QStringLiteral("Loading Maps..."));
    StageReads::run(this, [this](StageReads& reads) {
        reads.value([&](const SettingsStore& store) {
            const QString rotation =
                store.ReadValue(QStringLiteral("MapSettings"), QStringLiteral("MapRotation"), QString());
            LoadInto::listItems(control<QListWidget>(m_main, QStringLiteral("RotateMapListBox")),
                                SplitList(rotation));
        });
        m_ui->ProgressBar1->setValue(40);
    });
}

void TOpeningForm::ValueLoaderTimer()
{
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
        reads.value([&](const SettingsStore& store) {
            LoadInto::check(control<QCheckBox>(m_main, QStringLiteral("AllowRCON_CB")),
                            store.ReadFlag(kServer, QStringLiteral("AllowRCon"), true));
        });
        auto* remote = control<QRadioButton>(m_main, QStringLiteral("LPBRadio2"));
        reads.value([&](const SettingsStore& store) {
            LoadInto::radio(remote, store.ReadFlag(kTools, QStringLiteral("RemoteHost"), false));
        });
        reads.value([&](const SettingsStore& store) {
            LoadInto::radio(control<QRadioButton>(m_main, QStringLiteral("LPBRadio1")),
                            store.ReadFlag(kTools, QStringLiteral("LocalHost"), true));
        });
        if (remote->isChecked()) {
            auto* address = control<QLineEdit>(m_main, QStringLiteral("LPBServerEdit"));
            reads.value([&](const SettingsStore& store) {
                LoadInto::text(address,
                               store.ReadValue(kTools, QStringLiteral("RemoteHostAddress"), QString()));
            });
            address->setEnabled(true);
            address->setPalette(QPalette());
        }
        loadSpin(reads, m_main, kTools, QStringLiteral("LPBRemotePort"), QStringLiteral("LPBPortSpin"));
        loadSpin(reads, m_main, kTools, QStringLiteral("LPBMinPing"), QStringLiteral("SpinMinPing"));
        loadSpin(reads, m_main, kTools, QStringLiteral("LPBCheckRate"), QStringLiteral("SpinCheckLPB"));
        loadText(reads, m_main, kTools, QStringLiteral("LPBMsg1"), QStringLiteral("msg1"));
        loadText(reads, m_main, kTools, QStringLiteral("LPBMsg2"), QStringLiteral("msg2"));
        loadText(reads, m_main, kTools, QStringLiteral("LPBRCon"), QStringLiteral("LPBRcon"));
        loadCheck(reads, m_main, kTools, QStringLiteral("LPBMsg"), QStringLiteral("LPBMsg"));
        loadCheck(reads, m_main, kTools, QStringLiteral("KickLPB"), QStringLiteral("KickCB"));
        loadCheck(reads, m_main, kTools, QStringLiteral("BanIP"), QStringLiteral("BanIPCB"));
        loadCheck(reads, m_main, kTools, QStringLiteral("LogLPBs"), QStringLiteral("LogLPBsCB"));
        for (const QString& port :
             {QStringLiteral("LPBPort2"), QStringLiteral("LPBPort3"), QStringLiteral("LPBPort4")})
            loadSpin(reads, m_main, kTools, port, port);
    });
}

void TOpeningForm::AdvancedTimer()
{
    m_advancedTimer->stop();
    setStageText(QStringLiteral("Loading Advanced Setup..."));
    StageReads::run(this, [this](StageReads& reads) {
        loadText(reads, m_main, kAdvanced, QStringLiteral("Password"), QStringLiteral("SrvPWEdit"));
        const QList<QPair<QString, QString>> spins = {
            {QStringLiteral("MaxRate"), QStringLiteral("SpinMaxRate")},
            {QStringLiteral("QuadFactor"), QStringLiteral("SpinQuad")},
            {QStringLiteral("ForceRespawn"), QStringLiteral("SpinForRespawn")},
            {QStringLiteral("WeaponRespawn"), QStringLiteral("SpinWepRespawn")},
            {QStringLiteral("Gravity"), QStringLiteral("SpinGravity")},
            {QStringLiteral("Speed"), QStringLiteral("SpinSpeed")},
            {QStringLiteral("Knockback"), QStringLiteral("SpinKnockback")},
        };
        for (const auto& [name, field] : spins)
            loadSpin(reads, m_main, kAdvanced, name, field);
        const QList<QPair<QString, QString>> boxes = {
            {QStringLiteral("PS"), QStringLiteral("PureCB")},
            {QStringLiteral("CD"), QStringLiteral("ConDB")},
            {QStringLiteral("downloads"), QStringLiteral("downloadsCB")},
            {QStringLiteral("FA"), QStringLiteral("faCB")},
            {QStringLiteral("FB"), QStringLiteral("fbCB")},
            {QStringLiteral("AV"), QStringLiteral("avCB")},
            {QStringLiteral("ADR"), QStringLiteral("adrCB")},
            {QStringLiteral("EC"), QStringLiteral("ecCB")},
            {QStringLiteral("EB"), QStringLiteral("ebCB")},
        };
        for (const auto& [name, box] : boxes)
            loadCheck(reads, m_main, kAdvanced, name, box);
        reads.value([&](const SettingsStore& store) {
            LoadInto::listItems(
                control<QListWidget>(m_main, QStringLiteral("BanListBox")),
                SplitList(store.ReadValue(kAdvanced, QStringLiteral("BanIPList"), QString())));
        });
        m_ui->ProgressBar1->setValue(100);
    });
}

void TOpeningForm::HideTimerTimer()
{
    m_hideTimer->stop();
    hide();
    m_safeTimer->stop();
    m_main->setStatusText(QStringLiteral("Tarvo Loaded Successfully."));
}

void TOpeningForm::SafeTimerTimer()
{
    m_propertiesTimer->start();
    m_startupTimer->start();
}
