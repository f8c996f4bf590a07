/*
 * Implements the kicker's settings page. It reads its controls into one values snapshot for the
 * kicker, writes each control to the ServerTools group the moment it changes, and reloads them all
 * from stored settings. The switch, status-window and save-log buttons only emit signals, while
 * the running state object it owns drives the switch caption and the count shown. Hovering over
 * any hinted control or its children emits that control's hint as a status message.
 */
#include "lpb/LpbKickerPage.h"
#include "ui_LpbKickerPage.h"

#include "lpb/LpbKickerState.h"
#include "settings/StoreWrite.h"
#include "settings/pages/StoredControls.h"
#include "settings/store/SettingReads.h"
#include "widgets/LoadInto.h"

#include <QEvent>
#include <QHeaderView>

namespace {
// The settings group every write on this page goes to.
const QString ServerTools = QStringLiteral("ServerTools");
} // namespace

LpbKickerPage::LpbKickerPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LpbKickerPage>()), m_state(new LpbKickerState(this))
{
    m_ui->setupUi(this);
    // Plain text so the count is never read as markup.
    m_ui->LPBcnt->setTextFormat(Qt::PlainText);
    connect(m_state, &LpbKickerState::runningChanged, this, [this](bool running) {
        m_ui->LpbButton->setText(running ? QStringLiteral("Disable") : QStringLiteral("Enable"));
    });
    connect(m_state, &LpbKickerState::countChanged, this,
            [this](int count) { m_ui->LPBcnt->setText(QString::number(count)); });
    // The page does not switch anything itself; whoever connects to these signals acts on them.
    connect(m_ui->LpbButton, &QPushButton::clicked, this, &LpbKickerPage::kickerSwitchClicked);
    connect(m_ui->Button10, &QPushButton::clicked, this, &LpbKickerPage::statusWindowRequested);
    connect(m_ui->Button9, &QPushButton::clicked, this, &LpbKickerPage::saveLogRequested);

    // The remote address field is grey while it is disabled, white when it is enabled.
    QPalette serverPalette = m_ui->LPBServerEdit->palette();
    // Disabled Base takes the window colour, so the address field looks grey until remote mode
    // enables it.
    serverPalette.setColor(QPalette::Disabled, QPalette::Base, serverPalette.color(QPalette::Window));
    m_ui->LPBServerEdit->setPalette(serverPalette);

    setUpReturnedInfo();
    setUpHints();
    // Long built-in messages show their beginning.
    m_ui->msg1->setCursorPosition(0);
    m_ui->msg2->setCursorPosition(0);

    // toggled also fires when a radio is switched off; only switching on calls the handler.
    connect(m_ui->LPBRadio1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            LPBRadio1Click();
    });
    connect(m_ui->LPBRadio2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            LPBRadio2Click();
    });
    // Each of these handlers writes just its own control's value to the store as soon as it
    // changes.
    connect(m_ui->LPBServerEdit, &QLineEdit::textChanged, this, &LpbKickerPage::LPBServerEditChange);
    connect(m_ui->LPBPortSpin, &SpinField::changed, this, &LpbKickerPage::LPBPortSpinChange);
    connect(m_ui->LPBPort2, &SpinField::changed, this, &LpbKickerPage::LPBPort2Change);
    connect(m_ui->LPBPort3, &SpinField::changed, this, &LpbKickerPage::LPBPort3Change);
    connect(m_ui->LPBPort4, &SpinField::changed, this, &LpbKickerPage::LPBPort4Change);
    connect(m_ui->SpinMinPing, &SpinField::changed, this, &LpbKickerPage::SpinMinPingChange);
    connect(m_ui->SpinCheckLPB, &SpinField::changed, this, &LpbKickerPage::SpinCheckLPBChange);
    connect(m_ui->msg1, &QLineEdit::textChanged, this, &LpbKickerPage::msg1Change);
    connect(m_ui->msg2, &QLineEdit::textChanged, this, &LpbKickerPage::msg2Change);
    connect(m_ui->LPBRcon, &QLineEdit::textChanged, this, &LpbKickerPage::LPBRconChange);
    connect(m_ui->LPBMsg, &QCheckBox::toggled, this, &LpbKickerPage::LPBMsgClick);
    connect(m_ui->KickCB, &QCheckBox::toggled, this, &LpbKickerPage::KickCBClick);
    connect(m_ui->BanIPCB, &QCheckBox::toggled, this, &LpbKickerPage::BanIPCBClick);
    connect(m_ui->LogLPBsCB, &QCheckBox::toggled, this, &LpbKickerPage::LogLPBsCBClick);
}

LpbKickerPage::~LpbKickerPage() = default;

LpbKickerValues LpbKickerPage::values() const
{
    LpbKickerValues values;
    values.localHost = m_ui->LPBRadio1->isChecked();
    values.remoteHost = m_ui->LPBServerEdit->text();
    values.mainPort = m_ui->LPBPortSpin->value();
    values.port2 = m_ui->LPBPort2->value();
    values.port3 = m_ui->LPBPort3->value();
    values.port4 = m_ui->LPBPort4->value();
    values.rconPassword = m_ui->LPBRcon->text();
    // minPingZero is a text test on what the box shows, separate from options.minPing, which is
    // the box's value.
    values.minPingZero = m_ui->SpinMinPing->text() == QLatin1String("0");
    // Seconds; the kicker multiplies by 1000 for its timer.
    values.checkSeconds = m_ui->SpinCheckLPB->value();
    values.options.minPing = m_ui->SpinMinPing->value();
    values.options.logLpbs = m_ui->LogLPBsCB->isChecked();
    values.options.banIp = m_ui->BanIPCB->isChecked();
    values.options.announce = m_ui->LPBMsg->isChecked();
    values.options.kick = m_ui->KickCB->isChecked();
    values.options.messageBefore = m_ui->msg1->text();
    values.options.messageAfter = m_ui->msg2->text();
    return values;
}

QTextEdit* LpbKickerPage::logView() const
{
    return m_ui->LPBListBox;
}

QTableWidget* LpbKickerPage::logGrid() const
{
    return m_ui->LPBGrid;
}

void LpbKickerPage::disableKicker()
{
    // Emits only while running, so listeners are asked to stop only a running kicker.
    if (m_state->running())
        emit disableKickerRequested();
}

void LpbKickerPage::setUpReturnedInfo()
{
    QFont logFont(QStringLiteral("Times New Roman"));
    logFont.setPixelSize(11);
    m_ui->LPBListBox->setFont(logFont);
    m_ui->LPBGrid->setFont(logFont);

    QHeaderView* columns = m_ui->LPBGrid->horizontalHeader();
    // Pixel widths of the three columns, left to right.
    const int widths[] = {154, 37, 154};
    for (int column = 0; column < 3; ++column)
        columns->resizeSection(column, widths[column]);
    QHeaderView* rows = m_ui->LPBGrid->verticalHeader();
    rows->hide();
    // Every row, including row 0, is 14 pixels high, with the minimum lowered to allow it.
    rows->setMinimumSectionSize(14);
    rows->setDefaultSectionSize(14);
    m_ui->LPBGrid->setRowHeight(0, 14);
    // The grid lies over the text log; the log is what gets saved.
    m_ui->LPBGrid->raise();
}

QString LpbKickerPage::minPingText() const
{
    // Read at call time, so the hint follows the box's current value.
    return QStringLiteral("Anyone with a ping lower than %1 will be kicked.").arg(m_ui->SpinMinPing->value());
}

void LpbKickerPage::setUpHints()
{
    // fixed wraps a text in a function that always returns it, so constant hints and the live
    // min-ping hint share one type.
    const auto fixed = [](const QString& text) { return [text] { return text; }; };
    const QString extraPorts =
        QStringLiteral("Set port value greater than 0 to scan multiple ports.  Set value to 0 to disable.");
    const QList<QPair<QWidget*, std::function<QString()>>> hints{
        {m_ui->LPBRadio1,
         fixed(QStringLiteral("Select to have the LPB Kicker connect to ports on this computer."))},
        {m_ui->LPBRadio2,
         fixed(QStringLiteral("Select to have the LPB Kicker connect to ports on a remote computer."))},
        {m_ui->LPBServerEdit, fixed(QStringLiteral("Specify the remote server to scan."))},
        {m_ui->LPBPortSpin, fixed(QStringLiteral("Main port to scan for LPBs."))},
        {m_ui->LPBPort2, fixed(extraPorts)},
        {m_ui->LPBPort3, fixed(extraPorts)},
        {m_ui->LPBPort4, fixed(extraPorts)},
        {m_ui->SpinMinPing, [this] { return minPingText(); }},
        {m_ui->SpinCheckLPB,
         fixed(QStringLiteral("Scans each port at N intervals.  To do all 4 ports, at 20 second "
                              "intervals each, choose 5 as your check rate."))},
        {m_ui->LPBRcon, fixed(QStringLiteral("Specify the servers RCon password here"))},
        {m_ui->LPBMsg,
         fixed(QStringLiteral("Enables/Disables the message announced just before kicking an LPB"))},
        {m_ui->msg1, fixed(QStringLiteral("Prefix to LPB kicking message."))},
        {m_ui->msg2, fixed(QStringLiteral("Sufix to LPB kicking message"))},
        {m_ui->KickCB, fixed(QStringLiteral("Enables/Disables the kicking of LPBs"))},
        {m_ui->LogLPBsCB, fixed(QStringLiteral("Enables/Disables the logging of LPBs Name, Ping, and IP"))},
    };
    for (const auto& [control, hint] : hints) {
        // The control and all its child widgets get the hint, since mouse moves over an inner
        // child, such as a spin box's editor, reach that child rather than the control.
        QList<QWidget*> parts = control->findChildren<QWidget*>();
        parts.prepend(control);
        for (QWidget* part : parts) {
            // Mouse tracking makes move events arrive without a button held.
            part->setMouseTracking(true);
            part->installEventFilter(this);
            // Keyed by the widget pointer; a child found under two hinted controls keeps the later
            // hint.
            m_hints.insert(part, hint);
        }
    }
}

bool LpbKickerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto hint = m_hints.constFind(watched);
        // Every mouse move over a hinted widget re-emits the hint, and the event is passed on
        // unchanged, never swallowed.
        if (hint != m_hints.constEnd())
            emit statusMessage((*hint)());
    }
    return QWidget::eventFilter(watched, event);
}

void LpbKickerPage::LPBRadio1Click()
{
    // Local mode: LocalHost takes the radio's state, RemoteHost is cleared and the address field
    // is disabled.
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(ServerTools, QStringLiteral("LocalHost"), m_ui->LPBRadio1->isChecked());
        store.WriteFlag(ServerTools, QStringLiteral("RemoteHost"), false);
        m_ui->LPBServerEdit->setEnabled(false);
    });
}

void LpbKickerPage::LPBRadio2Click()
{
    // An empty address field at this moment stops a running kicker; the check runs before the
    // stored address is put back.
    if (m_ui->LPBServerEdit->text().isEmpty())
        disableKicker();
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(ServerTools, QStringLiteral("LocalHost"), false);
        store.WriteFlag(ServerTools, QStringLiteral("RemoteHost"), m_ui->LPBRadio2->isChecked());
        const QString address = store.ReadValue(ServerTools, QStringLiteral("RemoteHostAddress"), QString());
        // setText emits textChanged when the text differs, so LPBServerEditChange writes the
        // address back under the same key.
        m_ui->LPBServerEdit->setText(address);
        m_ui->LPBServerEdit->setEnabled(true);
    });
}

void LpbKickerPage::LPBServerEditChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerTools, QStringLiteral("RemoteHostAddress"), m_ui->LPBServerEdit->text());
    });
}

void LpbKickerPage::LPBPortSpinChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerTools, QStringLiteral("LPBRemotePort"), m_ui->LPBPortSpin->value());
    });
}

void LpbKickerPage::LPBPort2Change()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerTools, QStringLiteral("LPBPort2"), m_ui->LPBPort2->value());
    });
}

void LpbKickerPage::LPBPort3Change()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerTools, QStringLiteral("LPBPort3"), m_ui->LPBPort3->value());
    });
}

void LpbKickerPage::LPBPort4Change()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerTools, QStringLiteral("LPBPort4"), m_ui->LPBPort4->value());
    });
}

void LpbKickerPage::SpinMinPingChange()
{
    // The new threshold is shown at once, as the hover hint would show it.
    emit statusMessage(minPingText());
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerTools, QStringLiteral("LPBMinPing"), m_ui->SpinMinPing->value());
    });
}

void LpbKickerPage::SpinCheckLPBChange()
{
    const int seconds = m_ui->SpinCheckLPB->value();
    // The kicker gets milliseconds, the store seconds: 5 goes out as 5000 and is stored as 5.
    emit checkPeriodChanged(seconds * 1000);
    writeStore(this, [&](SettingsStore& store) {
        store.WriteInt(ServerTools, QStringLiteral("LPBCheckRate"), seconds);
    });
}

void LpbKickerPage::msg1Change()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerTools, QStringLiteral("LPBMsg1"), m_ui->msg1->text());
    });
}

void LpbKickerPage::msg2Change()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerTools, QStringLiteral("LPBMsg2"), m_ui->msg2->text());
    });
}

void LpbKickerPage::LPBRconChange()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteValue(ServerTools, QStringLiteral("LPBRCon"), m_ui->LPBRcon->text());
    });
}

void LpbKickerPage::LPBMsgClick()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(ServerTools, QStringLiteral("LPBMsg"), m_ui->LPBMsg->isChecked());
    });
}

void LpbKickerPage::KickCBClick()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(ServerTools, QStringLiteral("KickLPB"), m_ui->KickCB->isChecked());
    });
}

void LpbKickerPage::BanIPCBClick()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(ServerTools, QStringLiteral("BanIP"), m_ui->BanIPCB->isChecked());
    });
}

void LpbKickerPage::LogLPBsCBClick()
{
    writeStore(this, [&](SettingsStore& store) {
        store.WriteFlag(ServerTools, QStringLiteral("LogLPBs"), m_ui->LogLPBsCB->isChecked());
    });
}

void LpbKickerPage::loadFrom(SettingReads& reads)
{
    // RemoteHost is applied before LocalHost, so the local radio is set last.
    reads.value([&](const SettingsStore& store) {
        LoadInto::radio(m_ui->LPBRadio2, store.ReadFlag(Settings::RemoteHost));
    });
    reads.value([&](const SettingsStore& store) {
        LoadInto::radio(m_ui->LPBRadio1, store.ReadFlag(Settings::LocalHost));
    });
    // The address is loaded only when the remote radio ends up checked; the edit is then enabled
    // with a default palette, which replaces the grey disabled base set in the constructor.
    if (m_ui->LPBRadio2->isChecked()) {
        reads.value([&](const SettingsStore& store) {
            LoadInto::text(m_ui->LPBServerEdit, store.ReadValue(Settings::RemoteHostAddress));
        });
        m_ui->LPBServerEdit->setEnabled(true);
        m_ui->LPBServerEdit->setPalette(QPalette());
    }
    // Each loader reads one stored key into its control; the extra ports come last.
    StoredControls::loadSpin(reads, m_ui->LPBPortSpin, Settings::LPBRemotePort);
    StoredControls::loadSpin(reads, m_ui->SpinMinPing, Settings::LPBMinPing);
    StoredControls::loadSpin(reads, m_ui->SpinCheckLPB, Settings::LPBCheckRate);
    StoredControls::loadText(reads, m_ui->msg1, Settings::LPBMsg1);
    StoredControls::loadText(reads, m_ui->msg2, Settings::LPBMsg2);
    StoredControls::loadText(reads, m_ui->LPBRcon, Settings::LPBRCon);
    StoredControls::loadCheck(reads, m_ui->LPBMsg, Settings::LPBMsg);
    StoredControls::loadCheck(reads, m_ui->KickCB, Settings::KickLPB);
    StoredControls::loadCheck(reads, m_ui->BanIPCB, Settings::BanIP);
    StoredControls::loadCheck(reads, m_ui->LogLPBsCB, Settings::LogLPBs);
    StoredControls::loadSpin(reads, m_ui->LPBPort2, Settings::LPBPort2);
    StoredControls::loadSpin(reads, m_ui->LPBPort3, Settings::LPBPort3);
    StoredControls::loadSpin(reads, m_ui->LPBPort4, Settings::LPBPort4);
}
