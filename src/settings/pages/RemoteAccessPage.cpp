#include "settings/pages/RemoteAccessPage.h"
#include "ui_RemoteAccessPage.h"

#include "settings/ScriptText.h"
#include "settings/StoreWrite.h"
#include "widgets/TypingRefusal.h"

namespace {
const QString ServerSettings = QStringLiteral("ServerSettings");
} // namespace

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

void RemoteAccessPage::AllowRCON_CBClick()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(ServerSettings, QStringLiteral("AllowRCon"), m_ui->AllowRCON_CB->isChecked());
    });
}

void RemoteAccessPage::RCONEditChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerSettings, QStringLiteral("RConPW"), m_ui->RCONEdit->text());
    });
}
