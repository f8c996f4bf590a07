/*
 * Writes the remote-console switch and its password to the settings store on each change and
 * copies them back in during loading. The password and the client check box load with the server's
 * settings, while the switch loads in a stage of its own.
 */
#include "settings/pages/RemoteAccessPage.h"
#include "ui_RemoteAccessPage.h"

#include "settings/ScriptText.h"
#include "settings/StoreWrite.h"
#include "settings/pages/StoredControls.h"
#include "settings/store/SettingReads.h"
#include "widgets/LoadInto.h"
#include "widgets/TypingRefusal.h"

RemoteAccessPage::RemoteAccessPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::RemoteAccessPage>())
{
    m_ui->setupUi(this);
    // The password goes into the server script and into every remote console request.
    refuseTyping(m_ui->RCONEdit, QStringLiteral("RCON Password"), RconPasswordProblem);
    connect(m_ui->AllowRCON_CB, &QCheckBox::toggled, this, &RemoteAccessPage::AllowRCON_CBClick);
    connect(m_ui->RCONEdit, &QLineEdit::textChanged, this, &RemoteAccessPage::RCONEditChange);
}

RemoteAccessPage::~RemoteAccessPage() = default;

RemoteAccessValues RemoteAccessPage::values() const
{
    // The brace order follows RemoteAccessValues: allowRcon, rconPassword, tarvoClients.
    return {m_ui->AllowRCON_CB->isChecked(), m_ui->RCONEdit->text(), m_ui->TarvoClientCheckBox->isChecked()};
}

void RemoteAccessPage::AllowRCON_CBClick()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(Settings::AllowRCon, m_ui->AllowRCON_CB->isChecked());
    });
}

void RemoteAccessPage::RCONEditChange()
{
    writeStore(this,
               [&](SettingsStore& store) { store.WriteValue(Settings::RConPW, m_ui->RCONEdit->text()); });
}

void RemoteAccessPage::loadServerValuesFrom(SettingReads& reads)
{
    StoredControls::loadText(reads, m_ui->RCONEdit, Settings::RConPW);
    StoredControls::loadCheck(reads, m_ui->TarvoClientCheckBox, Settings::TarvoClients);
}

void RemoteAccessPage::loadAccessFrom(SettingReads& reads)
{
    reads.value([&](const SettingsStore& store) {
        // The flag is read straight from the store with no fallback argument, unlike the loadCheck
        // calls above.
        LoadInto::check(m_ui->AllowRCON_CB, store.ReadFlag(Settings::AllowRCon));
    });
}
