/*
 * Builds the Startup page and writes each server and bot control to the settings store on every
 * change, each slot passing its keys to writeStore with the page as context. Loading is split into
 * loadBotsFrom and loadServerFrom, each a series of separate reads.value steps. Updates made by
 * code that must not be stored either block the control's signals (showServerType, showNoStartMap)
 * or raise m_settingTicks (setBotTicks), which BotListBox1Click checks. values() reads every
 * control back into StartupValues, and some slots also emit statusMessage for the main window.
 */
#include "settings/pages/StartupPage.h"
#include "ui_StartupPage.h"

#include "settings/ScriptText.h"
#include "settings/StoreWrite.h"
#include "settings/pages/StoredControls.h"
#include "settings/store/BotFlags.h"
#include "settings/store/SettingReads.h"
#include "widgets/EditableCombo.h"
#include "widgets/IntegerText.h"
#include "widgets/LoadInto.h"
#include "widgets/TypingRefusal.h"

#include <QListWidgetItem>
#include <QSignalBlocker>

namespace {
// Reads a stored text that must be an integer when present.
int integerText(const QString& text)
{
    // Throws instead of returning a default, so a malformed stored number aborts the enclosing
    // read; both callers deal with an empty text before calling.
    const std::optional<qint32> value = parseInteger(text);
    if (!value)
        throw StoreError::notAnInteger(text);
    return *value;
}
} // namespace

StartupPage::StartupPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::StartupPage>())
{
    m_ui->setupUi(this);

    // A check list on the window's grey, as the other panels.
    QPalette listPalette = m_ui->BotListBox1->palette();
    // Base is the colour QListWidget paints its rows on; setting it to the Window colour blends
    // the list into the surrounding panel.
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
    // The game directory is checked through its combo's line edit, using GameDirProblem rather
    // than UnwritableReason.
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
    // toggled fires for the radio turning off as well as the one turning on; acting only on true
    // gives one write per switch, and each click slot clears the other flag itself.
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

StartupValues StartupPage::values() const
{
    StartupValues v;
    v.serverName = m_ui->ServerNameEdit->text();
    v.motd = m_ui->MotdEdit->text();
    v.gameTypeIndex = m_ui->GameTypeBox->currentIndex();
    v.gameTypeText = m_ui->GameTypeBox->currentText();
    v.serverTypeText = m_ui->ServerTypeBox->currentText();
    v.serverTypeIndex = m_ui->ServerTypeBox->currentIndex();
    v.memory = m_ui->memtouse->value();
    v.startMapText = m_ui->StartMapBox->currentText();
    v.maxPlayers = m_ui->MaxPlayers->value();
    v.timeLimit = m_ui->TimeLimit->value();
    v.fragLimit = m_ui->Fraglimit->value();
    v.netPortText = m_ui->NetPort->text();
    v.gameDir = m_ui->GameDirCombo->currentText();
    // Names and ticks come from the same rows in the same order, so botNames and botTicks have
    // equal length.
    for (int row = 0; row < m_ui->BotListBox1->count(); ++row)
        v.botNames << m_ui->BotListBox1->item(row)->text();
    v.botTicks = botTicks();
    v.autoKickBots = m_ui->BotRB1->isChecked();
    v.botMinPlayers = m_ui->SpinBotMin->value();
    v.botLevel = m_ui->SpinBotLevel->value();
    v.botChat = m_ui->BotChatBox->isChecked();
    return v;
}

void StartupPage::showServerType(int index)
{
    // The blocker keeps currentTextChanged from reaching ServerTypeBoxChange, so this index change
    // is not written; signals resume when it leaves scope.
    const QSignalBlocker quiet(m_ui->ServerTypeBox);
    m_ui->ServerTypeBox->setCurrentIndex(index);
}

void StartupPage::setBotTicks(const QList<bool>& ticks)
{
    // setCheckState emits itemChanged once per row, and without the flag BotListBox1Click would
    // store a half-updated list after each row. Rows past the end of ticks are unchecked: with
    // three rows and ticks {true}, the boxes become checked, unchecked, unchecked.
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
    // Index 0 and any level outside 0..5 have an empty name: level 2 gives "Bot skill level: 2 -
    // Easy", while 0 or 9 end at " - ".
    const QString name = level >= 0 && level < names.size() ? names.at(level) : QString();
    return QStringLiteral("Bot skill level: %1 - %2").arg(level).arg(name);
}

void StartupPage::ServerNameEditChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(Settings::ServerName, m_ui->ServerNameEdit->text());
    });
}

void StartupPage::MotdEditChange()
{
    writeStore(this, [&](SettingsStore& store) { store.WriteValue(Settings::MOTD, m_ui->MotdEdit->text()); });
}

void StartupPage::GameTypeBoxChange()
{
    // Text and index go into one write so both keys describe the same state of the box; for typed
    // text, the index stored is whatever currentIndex reports at that moment.
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(Settings::GameTypeText, m_ui->GameTypeBox->currentText());
        store.WriteInt(Settings::GameType, m_ui->GameTypeBox->currentIndex());
    });
}

void StartupPage::ServerTypeBoxChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(Settings::ServerType, m_ui->ServerTypeBox->currentText());
    });
}

void StartupPage::memtouseChange()
{
    writeStore(this,
               [&](SettingsStore& store) { store.WriteInt(Settings::Memory, m_ui->memtouse->value()); });
}

void StartupPage::StartMapBoxChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(Settings::StartMap, m_ui->StartMapBox->currentText());
    });
}

void StartupPage::MaxPlayersChange()
{
    // The value is read once, so the status text shows exactly the number written, and the message
    // goes out only when writeStore reports success.
    const int value = m_ui->MaxPlayers->value();
    const bool stored =
        writeStore(this, [&](SettingsStore& store) { store.WriteInt(Settings::MaxPlayers, value); });
    if (stored)
        emit statusMessage(QStringLiteral("Max players allowed is: %1").arg(value));
}

void StartupPage::TimeLimitChange()
{
    const int value = m_ui->TimeLimit->value();
    // Here the status message goes out before the write, whatever its outcome, unlike
    // MaxPlayersChange.
    emit statusMessage(QStringLiteral("TimeLimit: %1").arg(value));
    writeStore(this, [&](SettingsStore& store) { store.WriteInt(Settings::TimeLimit, value); });
}

void StartupPage::FraglimitChange()
{
    const int value = m_ui->Fraglimit->value();
    emit statusMessage(QStringLiteral("FragLimit: %1").arg(value));
    writeStore(this, [&](SettingsStore& store) { store.WriteInt(Settings::FragLimit, value); });
}

void StartupPage::BotListBox1Click()
{
    // Skipped while setBotTicks fills the list; otherwise every itemChanged rewrites the whole
    // list as BotFlags built from all rows.
    if (m_settingTicks)
        return;
    writeStore(this,
               [&](SettingsStore& store) { store.WriteValue(Settings::BotList, BotFlags(botTicks())); });
}

void StartupPage::SpinBotMinChange()
{
    writeStore(this,
               [&](SettingsStore& store) { store.WriteInt(Settings::MinBots, m_ui->SpinBotMin->value()); });
}

void StartupPage::BotRB1Click()
{
    // AutoKick takes the radio's state and KeepBots is cleared in the same write, so these slots
    // never leave both flags set; BotRB2Click mirrors this.
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(Settings::AutoKick, m_ui->BotRB1->isChecked());
        store.WriteFlag(Settings::KeepBots, false);
    });
}

void StartupPage::BotRB2Click()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(Settings::KeepBots, m_ui->BotRB2->isChecked());
        store.WriteFlag(Settings::AutoKick, false);
    });
}

void StartupPage::SpinBotLevelChange()
{
    const int level = m_ui->SpinBotLevel->value();
    // The skill text goes to the status line only when the write reports success; level 3 gives
    // "Bot skill level: 3 - Hurt me plenty".
    const bool stored =
        writeStore(this, [&](SettingsStore& store) { store.WriteInt(Settings::Botlevel, level); });
    if (stored)
        emit statusMessage(skillLevelText(level));
}

void StartupPage::BotChatBoxClick()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(Settings::NoBotChat, m_ui->BotChatBox->isChecked());
    });
}

void StartupPage::loadBotsFrom(SettingReads& reads)
{
    reads.value([&](const SettingsStore& store) {
        // The stored bot flags are decoded against the list's current row count and applied as
        // ticks.
        LoadInto::ticks(m_ui->BotListBox1,
                        ReadBotFlags(store.ReadValue(Settings::BotList), m_ui->BotListBox1->count()));
    });
    // A text that is no integer ends the stage.
    reads.value([&](const SettingsStore& store) {
        // A missing or empty MinBots text loads as 0, while a non-empty one must parse as an
        // integer.
        const QString minBots = store.ReadValue(Settings::MinBots, QString());
        LoadInto::spin(m_ui->SpinBotMin, minBots.isEmpty() ? 0 : integerText(minBots));
    });
    // Each radio's current state is passed as ReadFlag's fallback.
    reads.value([&](const SettingsStore& store) {
        LoadInto::radio(m_ui->BotRB1, store.ReadFlag(Settings::AutoKick, m_ui->BotRB1->isChecked()));
    });
    reads.value([&](const SettingsStore& store) {
        LoadInto::radio(m_ui->BotRB2, store.ReadFlag(Settings::KeepBots, m_ui->BotRB2->isChecked()));
    });
    reads.value([&](const SettingsStore& store) {
        // An empty Botlevel leaves the spin field as it is, unlike MinBots, which falls back to 0.
        const QString botLevel = store.ReadValue(Settings::Botlevel, QString());
        if (!botLevel.isEmpty())
            LoadInto::spin(m_ui->SpinBotLevel, integerText(botLevel));
    });
    StoredControls::loadCheck(reads, m_ui->BotChatBox, Settings::NoBotChat);
}

void StartupPage::loadServerFrom(SettingReads& reads)
{
    StoredControls::loadText(reads, m_ui->ServerNameEdit, Settings::ServerName);
    StoredControls::loadText(reads, m_ui->MotdEdit, Settings::MOTD);
    // The game type loads in two steps; the index is applied after the text and can change the
    // entry the text selected.
    reads.value([&](const SettingsStore& store) {
        LoadInto::comboText(m_ui->GameTypeBox, store.ReadValue(Settings::GameTypeText));
    });
    reads.value([&](const SettingsStore& store) {
        LoadInto::comboIndex(m_ui->GameTypeBox, store.ReadInt(Settings::GameType));
    });
    reads.value([&](const SettingsStore& store) {
        // Server type and start map pass the box's current text as the fallback value.
        LoadInto::comboText(m_ui->ServerTypeBox,
                            store.ReadValue(Settings::ServerType, m_ui->ServerTypeBox->currentText()));
    });
    StoredControls::loadSpin(reads, m_ui->memtouse, Settings::Memory);
    reads.value([&](const SettingsStore& store) {
        LoadInto::comboText(m_ui->StartMapBox,
                            store.ReadValue(Settings::StartMap, m_ui->StartMapBox->currentText()));
    });
    StoredControls::loadSpin(reads, m_ui->MaxPlayers, Settings::MaxPlayers);
    StoredControls::loadSpin(reads, m_ui->TimeLimit, Settings::TimeLimit);
    StoredControls::loadSpin(reads, m_ui->Fraglimit, Settings::FragLimit);
}

void StartupPage::appendGameDirectories(const QStringList& choices)
{
    LoadInto::appendChoices(m_ui->GameDirCombo, choices);
}

QComboBox* StartupPage::gameDirectoryBox() const
{
    return m_ui->GameDirCombo;
}

void StartupPage::showNoStartMap()
{
    const QSignalBlocker quiet(m_ui->StartMapBox);
    m_ui->StartMapBox->setCurrentText(QStringLiteral("<none>"));
}
