#include "settings/pages/AdvancedPage.h"
#include "ui_AdvancedPage.h"

#include "settings/ScriptText.h"
#include "settings/StoreWrite.h"
#include "widgets/TypingRefusal.h"

namespace {
const QString AdvancedSettings = QStringLiteral("AdvancedSettings");
} // namespace

AdvancedPage::AdvancedPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::AdvancedPage>())
{
    m_ui->setupUi(this);
    // The password goes into the server script as it stands.
    refuseTyping(m_ui->SrvPWEdit, QStringLiteral("Password"), UnwritableReason);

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

void AdvancedPage::storeValue(const QString& name, SpinField* field)
{
    writeStore(this, [&](SettingsStore& store) { store.WriteInt(AdvancedSettings, name, field->value()); });
}

void AdvancedPage::storeState(const QString& name, QCheckBox* box)
{
    writeStore(this,
               [&](SettingsStore& store) { store.WriteFlag(AdvancedSettings, name, box->isChecked()); });
}

void AdvancedPage::SrvPWEditChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(AdvancedSettings, QStringLiteral("Password"), m_ui->SrvPWEdit->text());
    });
}

void AdvancedPage::SpinMaxRateChange()
{
    storeValue(QStringLiteral("MaxRate"), m_ui->SpinMaxRate);
}

void AdvancedPage::SpinQuadChange()
{
    storeValue(QStringLiteral("QuadFactor"), m_ui->SpinQuad);
}

void AdvancedPage::SpinForRespawnChange()
{
    storeValue(QStringLiteral("ForceRespawn"), m_ui->SpinForRespawn);
}

void AdvancedPage::SpinWepRespawnChange()
{
    storeValue(QStringLiteral("WeaponRespawn"), m_ui->SpinWepRespawn);
}

void AdvancedPage::SpinGravityChange()
{
    storeValue(QStringLiteral("Gravity"), m_ui->SpinGravity);
}

void AdvancedPage::SpinSpeedChange()
{
    storeValue(QStringLiteral("Speed"), m_ui->SpinSpeed);
}

void AdvancedPage::SpinKnockbackChange()
{
    storeValue(QStringLiteral("Knockback"), m_ui->SpinKnockback);
}

void AdvancedPage::SpinPortChange()
{
    storeValue(QStringLiteral("Port"), m_ui->SpinPort);
}

void AdvancedPage::PureCBClick()
{
    storeState(QStringLiteral("PS"), m_ui->PureCB);
}

void AdvancedPage::ConDBClick()
{
    storeState(QStringLiteral("CD"), m_ui->ConDB);
}

void AdvancedPage::downloadsCBClick()
{
    storeState(QStringLiteral("downloads"), m_ui->downloadsCB);
}

void AdvancedPage::faCBClick()
{
    storeState(QStringLiteral("FA"), m_ui->faCB);
}

void AdvancedPage::fbCBClick()
{
    storeState(QStringLiteral("FB"), m_ui->fbCB);
}

void AdvancedPage::avCBClick()
{
    storeState(QStringLiteral("AV"), m_ui->avCB);
}

void AdvancedPage::adrCBClick()
{
    storeState(QStringLiteral("ADR"), m_ui->adrCB);
}

void AdvancedPage::ecCBClick()
{
    storeState(QStringLiteral("EC"), m_ui->ecCB);
}

void AdvancedPage::ebCBClick()
{
    storeState(QStringLiteral("EB"), m_ui->ebCB);
}
