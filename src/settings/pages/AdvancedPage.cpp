/*
 * Builds the Advanced page from its generated form and writes each game-rule control and the
 * server password to the settings store on every change. Spin fields go through storeValue and
 * check boxes through storeState; each hands one write to writeStore with the page as context,
 * while the password slot calls writeStore itself. The banned-address group is handed to a
 * BanListEditor, which edits the page's BanIpList. Loading runs the other way: loadServerPureFrom
 * and loadFrom copy stored values into the controls, and values() reads the controls back into an
 * AdvancedValues.
 */
#include "settings/pages/AdvancedPage.h"
#include "ui_AdvancedPage.h"

#include "settings/BanIpList.h"
#include "settings/ScriptText.h"
#include "settings/StoreWrite.h"
#include "settings/pages/BanListEditor.h"
#include "settings/pages/StoredControls.h"
#include "settings/store/SettingReads.h"
#include "widgets/TypingRefusal.h"

AdvancedPage::AdvancedPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::AdvancedPage>()), m_bans(new BanIpList(this))
{
    m_ui->setupUi(this);
    // The editor takes the page as its QObject parent, so it lives as long as the page and no
    // pointer to it is kept. The controls go in list, field, add, remove order, matching
    // BanListEditor::Controls.
    new BanListEditor(this, {m_ui->BanListBox, m_ui->AddBanEdit, m_ui->AddBan, m_ui->Button4}, m_bans);
    // The password goes into the server script as it stands.
    refuseTyping(m_ui->SrvPWEdit, QStringLiteral("Password"), UnwritableReason);

    // Each control has its own slot, which writes just its one key on every change signal; nothing
    // is collected and written later.
    connect(m_ui->SrvPWEdit, &QLineEdit::textChanged, this, &AdvancedPage::SrvPWEditChange);
    connect(m_ui->SpinMaxRate, &SpinField::changed, this, &AdvancedPage::SpinMaxRateChange);
    connect(m_ui->SpinQuad, &SpinField::changed, this, &AdvancedPage::SpinQuadChange);
    connect(m_ui->SpinForRespawn, &SpinField::changed, this, &AdvancedPage::SpinForRespawnChange);
    connect(m_ui->SpinWepRespawn, &SpinField::changed, this, &AdvancedPage::SpinWepRespawnChange);
    connect(m_ui->SpinGravity, &SpinField::changed, this, &AdvancedPage::SpinGravityChange);
    connect(m_ui->SpinSpeed, &SpinField::changed, this, &AdvancedPage::SpinSpeedChange);
    connect(m_ui->SpinKnockback, &SpinField::changed, this, &AdvancedPage::SpinKnockbackChange);
    connect(m_ui->SpinPort, &SpinField::changed, this, &AdvancedPage::SpinPortChange);
    connect(m_ui->PureCB, &QCheckBox::toggled, this, &AdvancedPage::PureCBClick);
    connect(m_ui->ConDB, &QCheckBox::toggled, this, &AdvancedPage::ConDBClick);
    connect(m_ui->downloadsCB, &QCheckBox::toggled, this, &AdvancedPage::downloadsCBClick);
    connect(m_ui->faCB, &QCheckBox::toggled, this, &AdvancedPage::faCBClick);
    connect(m_ui->fbCB, &QCheckBox::toggled, this, &AdvancedPage::fbCBClick);
    connect(m_ui->avCB, &QCheckBox::toggled, this, &AdvancedPage::avCBClick);
    connect(m_ui->adrCB, &QCheckBox::toggled, this, &AdvancedPage::adrCBClick);
    connect(m_ui->ecCB, &QCheckBox::toggled, this, &AdvancedPage::ecCBClick);
    connect(m_ui->ebCB, &QCheckBox::toggled, this, &AdvancedPage::ebCBClick);
}

AdvancedPage::~AdvancedPage() = default;

AdvancedValues AdvancedPage::values() const
{
    // Reads every value from the widgets at call time, not from the store, so it shows what the
    // page displays even where a write did not succeed.
    AdvancedValues v;
    v.serverPassword = m_ui->SrvPWEdit->text();
    v.maxRate = m_ui->SpinMaxRate->value();
    v.quadFactor = m_ui->SpinQuad->value();
    v.forceRespawn = m_ui->SpinForRespawn->value();
    v.weaponRespawn = m_ui->SpinWepRespawn->value();
    v.gravity = m_ui->SpinGravity->value();
    v.speed = m_ui->SpinSpeed->value();
    v.knockback = m_ui->SpinKnockback->value();
    v.pure = m_ui->PureCB->isChecked();
    v.allowDownloads = m_ui->downloadsCB->isChecked();
    v.teamAutoJoin = m_ui->faCB->isChecked();
    v.teamForceBalance = m_ui->fbCB->isChecked();
    v.allowVote = m_ui->avCB->isChecked();
    // adrCB, whose click slot writes Settings::AllowDemoRecording, supplies synchronousClients.
    v.synchronousClients = m_ui->adrCB->isChecked();
    v.cheats = m_ui->ecCB->isChecked();
    v.banListEnabled = m_ui->ebCB->isChecked();
    return v;
}

QPlainTextEdit* AdvancedPage::scriptBuffer() const
{
    return m_ui->SrvFileMemo;
}

void AdvancedPage::storeValue(Settings::Key key, SpinField* field)
{
    // The field is read inside the write, so the stored number is its value at the moment
    // writeStore runs the lambda.
    writeStore(this, [&](SettingsStore& store) { store.WriteInt(key, field->value()); });
}

void AdvancedPage::storeState(Settings::Key key, QCheckBox* box)
{
    // One helper serves all nine check-box slots, which differ only in the key and the box they
    // pass.
    writeStore(this, [&](SettingsStore& store) { store.WriteFlag(key, box->isChecked()); });
}

void AdvancedPage::SrvPWEditChange()
{
    writeStore(this, [&](SettingsStore& store) {
        // The whole field text is written as a value on each textChanged, that is, after every
        // edit.
        store.WriteValue(Settings::ServerPassword, m_ui->SrvPWEdit->text());
    });
}

void AdvancedPage::SpinMaxRateChange()
{
    storeValue(Settings::MaxRate, m_ui->SpinMaxRate);
}

void AdvancedPage::SpinQuadChange()
{
    storeValue(Settings::QuadFactor, m_ui->SpinQuad);
}

void AdvancedPage::SpinForRespawnChange()
{
    storeValue(Settings::ForceRespawn, m_ui->SpinForRespawn);
}

void AdvancedPage::SpinWepRespawnChange()
{
    storeValue(Settings::WeaponRespawn, m_ui->SpinWepRespawn);
}

void AdvancedPage::SpinGravityChange()
{
    storeValue(Settings::Gravity, m_ui->SpinGravity);
}

void AdvancedPage::SpinSpeedChange()
{
    storeValue(Settings::Speed, m_ui->SpinSpeed);
}

void AdvancedPage::SpinKnockbackChange()
{
    storeValue(Settings::Knockback, m_ui->SpinKnockback);
}

void AdvancedPage::SpinPortChange()
{
    storeValue(Settings::Port, m_ui->SpinPort);
}

void AdvancedPage::PureCBClick()
{
    storeState(Settings::PureServerRule, m_ui->PureCB);
}

void AdvancedPage::ConDBClick()
{
    storeState(Settings::ConsoleDebug, m_ui->ConDB);
}

void AdvancedPage::downloadsCBClick()
{
    storeState(Settings::AllowDownloads, m_ui->downloadsCB);
}

void AdvancedPage::faCBClick()
{
    storeState(Settings::ForceAutoJoin, m_ui->faCB);
}

void AdvancedPage::fbCBClick()
{
    storeState(Settings::ForceBalance, m_ui->fbCB);
}

void AdvancedPage::avCBClick()
{
    storeState(Settings::AllowVoting, m_ui->avCB);
}

void AdvancedPage::adrCBClick()
{
    storeState(Settings::AllowDemoRecording, m_ui->adrCB);
}

void AdvancedPage::ecCBClick()
{
    storeState(Settings::EnableCheats, m_ui->ecCB);
}

void AdvancedPage::ebCBClick()
{
    storeState(Settings::EnableBanList, m_ui->ebCB);
}

void AdvancedPage::loadServerPureFrom(SettingReads& reads)
{
    // PureCB is filled here from Settings::PureServer, whereas PureCBClick and loadFrom use
    // Settings::PureServerRule; when both loads run, whichever sets the box last decides what it
    // shows.
    StoredControls::loadCheck(reads, m_ui->PureCB, Settings::PureServer);
}

void AdvancedPage::loadFrom(SettingReads& reads)
{
    StoredControls::loadText(reads, m_ui->SrvPWEdit, Settings::ServerPassword);
    // These pairs repeat the key-to-field pairing of the change slots, so a new spin field needs
    // an entry both here and in a slot.
    const QList<QPair<Settings::Key, SpinField*>> spins = {
        {Settings::MaxRate, m_ui->SpinMaxRate},         {Settings::QuadFactor, m_ui->SpinQuad},
        {Settings::ForceRespawn, m_ui->SpinForRespawn}, {Settings::WeaponRespawn, m_ui->SpinWepRespawn},
        {Settings::Gravity, m_ui->SpinGravity},         {Settings::Speed, m_ui->SpinSpeed},
        {Settings::Knockback, m_ui->SpinKnockback},
    };
    for (const auto& [key, field] : spins)
        StoredControls::loadSpin(reads, field, key);
    // The nine check boxes, each with the key its click slot writes.
    const QList<QPair<Settings::Key, QCheckBox*>> boxes = {
        {Settings::PureServerRule, m_ui->PureCB},      {Settings::ConsoleDebug, m_ui->ConDB},
        {Settings::AllowDownloads, m_ui->downloadsCB}, {Settings::ForceAutoJoin, m_ui->faCB},
        {Settings::ForceBalance, m_ui->fbCB},          {Settings::AllowVoting, m_ui->avCB},
        {Settings::AllowDemoRecording, m_ui->adrCB},   {Settings::EnableCheats, m_ui->ecCB},
        {Settings::EnableBanList, m_ui->ebCB},
    };
    for (const auto& [key, box] : boxes)
        StoredControls::loadCheck(reads, box, key);
    // The ban list loads after the controls; the editor rebuilds the list box whenever BanIpList
    // emits reloaded.
    m_bans->loadFrom(reads);
}
