/*
 * Sets up the about dialog's fixed texts: most labels are plain text, and a few lines are rich
 * text built from fixed words. The web-address line acts as a link through an event filter, which
 * watches the press and the release itself and then calls m_openPage. m_openPage is set to
 * DesktopServices::openUrl, and a false return from it brings up a message box. The close button
 * only hides the dialog, so the same instance can be shown again.
 */
#include "shell/TAboutForm.h"
#include "ui_TAboutForm.h"

#include "platform/DesktopServices.h"
#include "widgets/MessageBoxes.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr QLatin1StringView kDarkRed("#800000");
}

// m_openPage must return true when the page opened; Label7Click shows its message only on false.
TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TAboutForm>()), m_openPage(&DesktopServices::openUrl)
{
    m_ui->setupUi(this);
    // Only a title and a close button, and the dialog stays above other windows.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    // A pixel size keeps the title the same height on any screen density.
    QFont titleFont(QStringLiteral("DejaVu Serif"));
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    m_ui->TitleLabel->setFont(titleFont);
    // The blanks push the version to the right end of the line.
    m_ui->TitleLabel->setText(QStringLiteral("Tarvo Server") + QString(30, QLatin1Char(' ')) +
                              QStringLiteral("v2.5"));
    // Plain text keeps the 30 blanks; rich text would fold them into one.
    m_ui->TitleLabel->setTextFormat(Qt::PlainText);

    m_ui->CreditLabel->setText(
        QStringLiteral("<b style='color:%1'>Code and design by the Tarvo team</b>").arg(kDarkRed));
    m_ui->RightsLabel->setText(
        QStringLiteral("<span style='color:%1'>Copyright &copy; 2026 the Tarvo developers</span>")
            .arg(kDarkRed));
    m_ui->Label7->setText(QStringLiteral("<b><u style='color:blue'>Web Site: %1</u></b>").arg(webAddress()));
    // Screen readers get the line without markup.
    m_ui->Label7->setAccessibleName(QStringLiteral("Web Site: ") + webAddress());
    m_ui->TestersLabel->setText(QStringLiteral("Hard Core Beta Testers: Railgun Rita, Quadfather,"));
    m_ui->TestersLabel2->setText(QStringLiteral("and Spawn Camper Sam"));
    m_ui->ThanksLabel->setText(
        QStringLiteral("Special Thanks to: the Friday LAN crew and arena-admins.example"));
    m_ui->HurtLabel->setText(QStringLiteral("And all the LPBs/HPBs that got hurt in the process =P"));
    m_ui->FirstKickerLabel->setText(QStringLiteral("Old Man Ping, who wrote the first LPB kicker,"));
    m_ui->TeamLabel->setText(QStringLiteral("and the beta testing team, you guys rock!"));
    // Rich text collapses blanks: the second one after the question mark must not break.
    m_ui->InGameLabel->setText(QStringLiteral("Looking for me in Q3?&nbsp; Search for <b>TarvoDev</b>"));
    m_ui->MailLabel->setText(QStringLiteral("E-mail: <b style='color:blue'>team@tarvo.example</b>"));
    // These lines are built as rich text from fixed words; every other label is plain text.
    for (QLabel* rich :
         {m_ui->CreditLabel, m_ui->RightsLabel, m_ui->Label7, m_ui->InGameLabel, m_ui->MailLabel})
        rich->setTextFormat(Qt::RichText);

    // Press and release on the link line reach eventFilter before the label sees them.
    m_ui->Label7->installEventFilter(this);
    connect(m_ui->Button1, &QPushButton::clicked, this, &QDialog::hide);
    // The hint is raised to at least 337 by 286 and then fixed, so the dialog cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(337, 286)));
}

TAboutForm::~TAboutForm() = default;

// One place for the address that the link text, the accessible name and the click all use.
QString TAboutForm::webAddress()
{
    return QStringLiteral("https://tarvo.example/");
}

// A click is the left button pressed and released on the line; any other button, or a press
// dragged off the line, opens nothing.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    // Events for any other object take the dialog's usual path.
    if (watched != m_ui->Label7)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // The press is eaten either way; only a left press arms the click.
        m_webPressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // The release point is in the label's own coordinates, so a press dragged off the line
        // fails the rect test.
        const bool click = m_webPressed && release->button() == Qt::LeftButton &&
                           m_ui->Label7->rect().contains(release->position().toPoint());
        // Disarmed before opening, so a later release with no press of its own opens nothing.
        m_webPressed = false;
        if (click)
            Label7Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::Label7Click()
{
    // A failure gives a fixed message that carries no reason from the open call.
    if (!m_openPage(webAddress()))
        MessageBoxes::showMessage(
            this, QStringLiteral("Error: file iexplore.exe not found!  Please reinstall Internet Explorer."));
}
