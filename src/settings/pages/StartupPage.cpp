#include "settings/pages/StartupPage.h"
#include "ui_StartupPage.h"

#include "settings/ScriptText.h"
#include "settings/StoreWrite.h"
#include "settings/store/BotFlags.h"
#include "widgets/EditableCombo.h"
#include "widgets/TypingRefusal.h"

#include <QListWidgetItem>

namespace {
const QString ServerSettings = QStringLiteral("ServerSettings");
const QString BotSettings = QStringLiteral("BotSettings");
} // namespace

StartupPage::StartupPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::StartupPage>())
{
    m_ui->setupUi(this);

    // A check list on the window's grey, as the other panels.
    QPalette listPalette = m_ui->BotListBox1->palette();
    listPalette.setColor(QPalette::Base, listPalette.color(QPalette::Window));
    m_ui->BotListBox1->setPalette(listPalette);

    // Long built-in texts show their beginning.
    m_ui->ServerNameEdit->setCursorPosition(0);
    m_ui->MotdEdit->setCursorPosition(0);

    for (QComboBox* box : {m_ui->GameTypeBox, m_ui->ServerTypeBox, m_ui->GameDirCombo})
        clearIndexWhenTyped(box);

    // These texts go into the server script or its command line as they stand.
    refuseTyping(m_ui->ServerNameEdit, QStringLiteral("Server Name"), UnwritableReason);
    refuseTyping(m_ui->MotdEdit, QStringLiteral("Msg of The Day"), UnwritableReason);
    refuseTyping(m_ui->GameDirCombo->lineEdit(), QStringLiteral("Game Directory"), GameDirProblem);

    connect(m_ui->ServerNameEdit, &QLineEdit::textChanged, this, &StartupPage::ServerNameEditChange);
    connect(m_ui->MotdEdit, &QLineEdit::textChanged, this, &StartupPage::MotdEditChange);
    connect(m_ui->GameTypeBox, &QComboBox::currentTextChanged, this, &StartupPage::GameTypeBoxChange);
    // Picking the item whose text was typed changes only the index: stored all the same.
    connect(m_ui->GameTypeBox, &QComboBox::activated, this, &StartupPage::GameTypeBoxChange);
    connect(m_ui->ServerTypeBox, &QComboBox::currentTextChanged, this, &StartupPage::ServerTypeBoxChange);
    connect(m_ui->memtouse, &SpinField::changed, this, &StartupPage::memtouseChange);
    connect(m_ui->StartMapBox, &QComboBox::currentTextChanged, this, &StartupPage::StartMapBoxChange);
    connect(m_ui->MaxPlayers, &SpinField::changed, this, &StartupPage::MaxPlayersChange);
    connect(m_ui->TimeLimit, &SpinField::changed, this, &StartupPage::TimeLimitChange);
    connect(m_ui->Fraglimit, &SpinField::changed, this, &StartupPage::FraglimitChange);
    connect(m_ui->BotListBox1, &QListWidget::itemChanged, this, &StartupPage::BotListBox1Click);
    connect(m_ui->SpinBotMin, &SpinField::changed, this, &StartupPage::SpinBotMinChange);
    connect(m_ui->BotRB1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BotRB1Click();
    });
    connect(m_ui->BotRB2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BotRB2Click();
    });
    connect(m_ui->SpinBotLevel, &SpinField::changed, this, &StartupPage::SpinBotLevelChange);
    connect(m_ui->BotChatBox, &QCheckBox::toggled, this, &StartupPage::BotChatBoxClick);
}

StartupPage::~StartupPage() = default;

QList<bool> StartupPage::botTicks() const
{
    QList<bool> ticks;
    for (int row = 0; row < m_ui->BotListBox1->count(); ++row)
        ticks << (m_ui->BotListBox1->item(row)->checkState() == Qt::Checked);
    return ticks;
}

void StartupPage::setBotTicks(const QList<bool>& ticks)
{
    m_settingTicks = true;
    for (int row = 0; row < m_ui->BotListBox1->count(); ++row)
        m_ui->BotListBox1->item(row)->setCheckState(row < ticks.size() && ticks.at(row) ? Qt::Checked
                                                                                        : Qt::Unchecked);
    m_settingTicks = false;
}

QString StartupPage::skillLevelText(int level)
{
    static const QStringList names{QString(),
                                   QStringLiteral("I can Win!"),
                                   QStringLiteral("Easy"),
                                   QStringLiteral("Hurt me plenty"),
                                   QStringLiteral("Hardcore"),
                                   QStringLiteral("(Nightmare!)")};
    const QString name = level >= 0 && level < names.size() ? names.at(level) : QString();
    return QStringLiteral("Bot skill level: %1 - %2").arg(level).arg(name);
}

void StartupPage::ServerNameEditChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerSettings, QStringLiteral("ServerName"), m_ui->ServerNameEdit->text());
    });
}

void StartupPage::MotdEditChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerSettings, QStringLiteral("MOTD"), m_ui->MotdEdit->text());
    });
}

void StartupPage::GameTypeBoxChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerSettings, QStringLiteral("GameTypeText"), m_ui->GameTypeBox->currentText());
        store.WriteInt(ServerSettings, QStringLiteral("GameType"), m_ui->GameTypeBox->currentIndex());
    });
}

void StartupPage::ServerTypeBoxChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerSettings, QStringLiteral("ServerType"), m_ui->ServerTypeBox->currentText());
    });
}

void StartupPage::memtouseChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerSettings, QStringLiteral("Memory"), m_ui->memtouse->value());
    });
}

void StartupPage::StartMapBoxChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerSettings, QStringLiteral("StartMap"), m_ui->StartMapBox->currentText());
    });
}

void StartupPage::MaxPlayersChange()
{
    const int value = m_ui->MaxPlayers->value();
    const bool stored = writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerSettings, QStringLiteral("MaxPlayers"), value);
    });
    if (stored)
        emit statusMessage(QStringLiteral("Max players allowed is: %1").arg(value));
}

void StartupPage::TimeLimitChange()
{
    const int value = m_ui->TimeLimit->value();
    emit statusMessage(QStringLiteral("TimeLimit: %1").arg(value));
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerSettings, QStringLiteral("TimeLimit"), value);
    });
}

void StartupPage::FraglimitChange()
{
    const int value = m_ui->Fraglimit->value();
    emit statusMessage(QStringLiteral("FragLimit: %1").arg(value));
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerSettings, QStringLiteral("FragLimit"), value);
    });
}

void StartupPage::BotListBox1Click()
{
    if (m_settingTicks)
        return;
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(BotSettings, QStringLiteral("BotList"), BotFlags(botTicks()));
    });
}

void StartupPage::SpinBotMinChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(BotSettings, QStringLiteral("MinBots"), m_ui->SpinBotMin->value());
    });
}

void StartupPage::BotRB1Click()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(BotSettings, QStringLiteral("AutoKick"), m_ui->BotRB1->isChecked());
        store.WriteFlag(BotSettings, QStringLiteral("KeepBots"), false);
    });
}

void StartupPage::BotRB2Click()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(BotSettings, QStringLiteral("KeepBots"), m_ui->BotRB2->isChecked());
        store.WriteFlag(BotSettings, QStringLiteral("AutoKick"), false);
    });
}

void StartupPage::SpinBotLevelChange()
{
    const int level = m_ui->SpinBotLevel->value();
    const bool stored = writeStore(
        this, [&](SettingsStore& store) { store.WriteInt(BotSettings, QStringLiteral("Botlevel"), level); });
    if (stored)
        emit statusMessage(skillLevelText(level));
}

void StartupPage::BotChatBoxClick()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(BotSettings, QStringLiteral("NoBotChat"), m_ui->BotChatBox->isChecked());
    });
}
