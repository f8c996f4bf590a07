/*
 * Runs the installer window as four notebook pages: welcome, installation folder, Quake III Arena
 * folder and completion. Each forward button checks its field, then runs Deployment calls built
 * fresh from the source folder and the installation field, and halts with the failing step's
 * reason when a call reports stopped. Two timers animate the dot labels and swap the page icons
 * until endInstaller stops them. Every close, from Exit or from the desktop, goes through Exit,
 * and m_ending lets the final close through.
 */
#include "installer/InstallerWindow.h"
#include "ui_InstallerWindow.h"

#include "installer/Deployment.h"
#include "installer/InstallerPictures.h"
#include "platform/DesktopServices.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PlainText.h"
#include "widgets/WindowAccessibility.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

// Resources of a static library are brought in by hand.
static void initInstallerResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, hence this global wrapper; it makes the
    // licence resource read below available.
    Q_INIT_RESOURCE(installer);
}

namespace installer {

namespace {
// Page numbers start at 1; showPage subtracts 1, so WelcomePage is notebook index 0 and
// CompletePage index 3.
enum Page
{
    WelcomePage = 1,
    SetupPage,
    Q3DirectoryPage,
    CompletePage
};

const QColor kLime(0, 255, 0);
const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

// A number with red in the lowest byte, then green, then blue.
QColor fromColourNumber(quint32 number)
{
    // Only the low three bytes are read: 0x0000FF gives pure red, 0x00FF00 pure green, and a
    // fourth byte is ignored.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // Both roles are set so labels and buttons alike take the colour.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

void setPixelFont(QWidget* widget, int pixelSize, bool bold)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    widget->setFont(font);
}

QString introduction()
{
    return QStringLiteral("This program installs the Tarvo server manager\n"
                          "(TarvoSrv) and its map preview pictures into the\n"
                          "folder you choose, remembers your Quake III Arena\n"
                          "folder and writes the server manager's first settings.\n"
                          "\n"
                          "To abort, click Exit at any time before \"Done\";\n"
                          "what was done until then stays in place.\n"
                          "\n"
                          "Please read the licence agreement below.\n"
                          "\n");
}

QString licenceText()
{
    QFile licence(QStringLiteral(":/installer/LICENSE"));
    if (!licence.open(QIODevice::ReadOnly))
        return {};
    // A missing or unreadable resource gives an empty licence rather than an error.
    return QString::fromUtf8(licence.readAll());
}

const char* const kCanceled = "Installation canceled by User.";
} // namespace

// Delegates with ownFolder true, so no "installing from" note is shown.
TForm1::TForm1(const QString& sourceDirectory, QWidget* parent)
    : TForm1(InstallSource{sourceDirectory, true}, parent)
{}

// The source folder is made absolute here once, so later changes of the current directory do not
// move it.
TForm1::TForm1(const InstallSource& source, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::InstallerForm>()),
      m_sourceDirectory(QDir(source.folder).absolutePath()), m_dotTimer(new QTimer(this)),
      m_timer1(new QTimer(this)), m_openFolder(&DesktopServices::openFolder)
{
    initInstallerResources();
    // Screen readers are told this is a window, like the server manager's main window.
    WindowAccessibility::install();
    m_ui->setupUi(this);
    // These flags leave out the close button; a close from the desktop still arrives and
    // closeEvent turns it into Exit.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(424, 305);
    setWindowIcon(InstallerPictures::windowIcon());
    dressControls();
    // The status line names folders as typed.
    PlainText::fixLabels(this);

    m_ui->Edit1->setText(defaultInstallationDirectory());
    m_ui->Edit2->setText(defaultQuakeDirectory());
    // The lists start at the starting folder and leave the fields alone until a folder is opened.
    const QString starting = QDir::currentPath();
    for (auto [list, drives] : {std::pair{m_ui->DirectoryListBox1, m_ui->DriveComboBox1},
                                std::pair{m_ui->DirectoryListBox2, m_ui->DriveComboBox2}}) {
        list->setDirectory(starting);
        drives->showVolumeOf(starting);
    }
    // Connected only after the lists were set, so the starting folder does not overwrite the
    // default field texts.
    connect(m_ui->DirectoryListBox1, &FolderList::directoryChanged, this, &TForm1::DirectoryListBox1Change);
    connect(m_ui->DirectoryListBox2, &FolderList::directoryChanged, this, &TForm1::DirectoryListBox2Change);
    connect(m_ui->DriveComboBox1, &DriveSelector::driveChosen, this, &TForm1::DriveComboBox1Change);
    connect(m_ui->DriveComboBox2, &DriveSelector::driveChosen, this, &TForm1::DriveComboBox2Change);

    connect(m_ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(m_ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(m_ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(m_ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(m_ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    m_dotTimer->setObjectName(QStringLiteral("DotTimer"));
    m_dotTimer->setInterval(50);
    connect(m_dotTimer, &QTimer::timeout, this, &TForm1::DotTimerTimer);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // A dot is added every 50 ms and the dots are cleared every 1000 ms, so each label grows to
    // about 20 dots before starting over.
    m_dotTimer->start();
    m_timer1->start();

    showPage(WelcomePage);
    // Files taken from anywhere but the installer's own folder are named before anything is done.
    if (!source.ownFolder)
        m_ui->StatusLabel->setText(QStringLiteral("Select Next to begin the Install... (installing from %1)")
                                       .arg(m_sourceDirectory));
}

TForm1::~TForm1() = default;

QString TForm1::defaultInstallationDirectory()
{
    return QDir::homePath() + QStringLiteral("/Tarvo");
}

QString TForm1::defaultQuakeDirectory()
{
    return QStringLiteral("/usr/local/games/quake3");
}

void TForm1::dressControls()
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    for (QWidget* title : {m_ui->Label6, m_ui->Label1, m_ui->Label4, m_ui->Label8}) {
        setPixelFont(title, 32, false);
        setTextColour(title, kLime);
    }
    for (QWidget* caption : {m_ui->Label2, m_ui->Label3}) {
        setPixelFont(caption, 13, true);
        setTextColour(caption, kGreen);
    }
    for (QWidget* closing : {m_ui->Label7, m_ui->Label9}) {
        setPixelFont(closing, 14, true);
        setTextColour(closing, kLime);
    }
    setTextColour(m_ui->StatusLabel, kYellow);
    setTextColour(m_ui->Label5, kRed);
    setTextColour(m_ui->Button6, kRed);
    setTextColour(m_ui->GroupBox1, kLime);

    setPixelFont(m_ui->Label10, 10, false);
    setTextColour(m_ui->Label10, QColor(160, 160, 160));
    m_ui->Label10->setToolTip(QStringLiteral(
        "Tarvo Setup\nCopyright (c) 2026 the Tarvo developers.\nTarvo is free software under the MIT "
        "licence: you may use, copy, change and\nshare it, as the agreement below says. It comes "
        "with no warranty of any kind."));

    QPalette memo = m_ui->Memo1->palette();
    memo.setColor(QPalette::Base, QColor(192, 192, 192));
    memo.setColor(QPalette::Text, Qt::black);
    m_ui->Memo1->setPalette(memo);
    setPixelFont(m_ui->Memo1, 11, false);
    m_ui->Memo1->setPlainText(introduction() + licenceText());

    m_ui->Label9->setText(QStringLiteral("Have fun, and Enjoy! =)\n\n    -- the Tarvo developers"));

    m_ui->Image1->setPixmap(InstallerPictures::turnIcon(false));
    m_ui->Image3->setPixmap(InstallerPictures::turnIcon(false));
    m_ui->Image2->setPixmap(InstallerPictures::turnIcon(true));
    m_ui->Image4->setPixmap(InstallerPictures::turnIcon(true));
    // The second icon of each pair starts hidden; Timer1Timer swaps the pairs every second.
    m_ui->Image2->hide();
    m_ui->Image4->hide();
    m_ui->Image6->setPixmap(InstallerPictures::pagePicture());
    m_ui->Image5->setPixmap(InstallerPictures::pagePicture());

    for (QWidget* dots : {m_ui->DotLabel, m_ui->DotLabel2}) {
        setPixelFont(dots, 16, true);
        dots->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setTextColour(m_ui->DotLabel, fromColourNumber(m_dotColour));
    setTextColour(m_ui->DotLabel2, fromColourNumber(m_dotColour2));
}

void TForm1::setStatus(const QString& text)
{
    m_ui->StatusLabel->setText(text);
    emit statusChanged(text);
}

// An empty folder name would put the installation at the root of the file system.
bool TForm1::refuseEmpty(const QString& directory, const QString& message)
{
    // Returns true when the field was empty and the user was told, so the caller returns at once.
    if (!directory.isEmpty())
        return false;
    MessageBoxes::showMessage(this, message);
    return true;
}

void TForm1::showPage(int number)
{
    m_ui->Notebook->setCurrentIndex(number - 1);
}

void TForm1::Button5Click()
{
    showPage(SetupPage);
    setStatus(QStringLiteral("Select a directory to install Tarvo to, and click Next."));
}

void TForm1::Button3Click()
{
    showPage(SetupPage);
}

Deployment TForm1::deployment() const
{
    return Deployment(m_sourceDirectory, m_ui->Edit1->text());
}

// A call that a failure ended shows that failure's reason.
bool TForm1::reportStop(const DeploymentResult& result)
{
    // Returns false after showing the error only when the call stopped; a result with failed steps
    // that did not stop passes.
    if (const DeploymentStep* failed = result.stoppedAt()) {
        MessageBoxes::showError(this, failed->error);
        return false;
    }
    return true;
}

// Setup step: remember the installation folder and make it with its Maps folder.
void TForm1::Button1Click()
{
    const QString directory = m_ui->Edit1->text();
    if (refuseEmpty(directory, QStringLiteral("Please type the directory to install Tarvo to.")))
        return;
    const Deployment deploy = deployment();
    // The folders are stored before they are made, so a store failure leaves the disk untouched
    // and the page unchanged.
    if (!reportStop(deploy.rememberInstallation()))
        return;
    showPage(Q3DirectoryPage);
    setStatus(QStringLiteral("Creating directory: ") + directory);
    const DeploymentResult folders = deploy.createFolders();
    // A created folder gets a success note, an existing folder that was entered gets no message,
    // and one neither made nor entered gets the warning.
    if (folders.did(DeploymentStep::Action::CreateFolder)) {
        MessageBoxes::showMessage(this,
                                  QStringLiteral("Directory %1 was Created Successfully").arg(directory));
    } else if (!folders.did(DeploymentStep::Action::EnterFolder)) {
        QMessageBox warning(QMessageBox::Warning, QApplication::applicationDisplayName(),
                            QStringLiteral("Cannot find directory"), QMessageBox::Ok, this);
        warning.setObjectName(QStringLiteral("WarningBox"));
        warning.setTextFormat(Qt::PlainText);
        warning.exec();
    }
    setStatus(QStringLiteral("Locate your Quake III Arena directory, and click Done."));
}

// Install step: remember the Quake folder, then put the server manager and the pictures in place.
void TForm1::Button4Click()
{
    const QString quakeDirectory = m_ui->Edit2->text();
    if (refuseEmpty(quakeDirectory, QStringLiteral("Please type your Quake III Arena directory.")))
        return;
    setStatus(QStringLiteral("Making writes to the Registry..."));
    const Deployment deploy = deployment();
    // With ||, the source folder is entered only after the Quake folder was stored; entering it
    // undoes the directory change createFolders may have made and becomes the picture copy's
    // working folder.
    if (!reportStop(deploy.rememberQuakeDirectory(quakeDirectory)) ||
        !reportStop(deploy.enterSourceDirectory()))
        return;
    setStatus(QStringLiteral("Installing Tarvo..."));
    // Without the server manager the installation is no success; the user can correct the folder
    // and try again.
    if (const DeploymentResult program = deploy.installServerManager(); program.stopped) {
        setStatus(QStringLiteral("Installation failed: TarvoSrv could not be installed."));
        MessageBoxes::showError(
            this,
            QStringLiteral("Error: TarvoSrv could not be installed!\n%1").arg(program.stoppedAt()->error));
        return;
    }
    setStatus(QStringLiteral("Installing Dynamic Librarys..."));
    // A picture copy that could not be started only warns; the installation still counts as
    // successful.
    if (!deploy.startPictureCopy().did(DeploymentStep::Action::StartPictureCopy))
        MessageBoxes::showMessage(this, QStringLiteral("Error: BMP Map files could not be installed!"));
    // Each setStatus also emits statusChanged, so this text is reported even though the next line
    // replaces it on screen.
    setStatus(QStringLiteral("Registuring Dynamic Librarys..."));
    setStatus(QStringLiteral("Installation was Successful!"));
    // Exit is hidden once the install succeeded, so cancelling is no longer offered.
    m_ui->Button2->hide();
    // From the Quake folder page, index 2, this asks for page 4, the complete page.
    showPage(m_ui->Notebook->currentIndex() + 2);
}

// Finish step.
void TForm1::Button6Click()
{
    // If the first-run settings cannot be written, the finish ends here and the window stays open.
    if (!RegistrySetupClick())
        return;
    // A failure to open the installation folder only earns a note; the installer still ends.
    if (!m_openFolder(m_ui->Edit1->text()))
        MessageBoxes::showMessage(this, QStringLiteral("A error just happened! but its minor, have fun! =P"));
    endInstaller();
}

bool TForm1::RegistrySetupClick()
{
    return reportStop(deployment().writeFirstRunSettings());
}

void TForm1::Button2Click()
{
    // When the finish button is showing, Exit, and so a desktop close, finishes instead of
    // cancelling, so the first-run settings are still written.
    if (m_ui->Button6->isVisible() && m_ui->Button6->isEnabled()) {
        Button6Click();
        return;
    }
    MessageBoxes::showMessage(this, QString::fromLatin1(kCanceled));
    endInstaller();
}

void TForm1::endInstaller()
{
    // m_ending is set before close() so closeEvent accepts this close instead of turning it back
    // into Exit.
    m_ending = true;
    m_dotTimer->stop();
    m_timer1->stop();
    close();
    emit ended();
}

void TForm1::DirectoryListBox1Change(const QString& folder)
{
    m_ui->Edit1->setText(folder);
}

void TForm1::DirectoryListBox2Change(const QString& folder)
{
    m_ui->Edit2->setText(folder);
}

void TForm1::DriveComboBox1Change(const QString& rootPath)
{
    m_ui->DirectoryListBox1->setDirectory(rootPath);
}

void TForm1::DriveComboBox2Change(const QString& rootPath)
{
    m_ui->DirectoryListBox2->setDirectory(rootPath);
}

void TForm1::DotTimerTimer()
{
    m_ui->DotLabel->setText(m_ui->DotLabel->text() + QLatin1Char('.'));
    m_ui->DotLabel2->setText(m_ui->DotLabel2->text() + QLatin1Char('.'));
}

void TForm1::Timer1Timer()
{
    m_ui->DotLabel->clear();
    m_ui->DotLabel2->clear();
    const quint32 oldColour = m_dotColour;
    // The two colours swap and each grows by 100: 255 and 0 become 100 and 355, shown as red 100
    // and as red 99 with green 1.
    m_dotColour = m_dotColour2 + 100;
    m_dotColour2 = oldColour + 100;
    setTextColour(m_ui->DotLabel, fromColourNumber(m_dotColour));
    setTextColour(m_ui->DotLabel2, fromColourNumber(m_dotColour2));

    // Whichever icon pair was shown is hidden and the other pair shown.
    const bool firstShown = !m_ui->Image1->isHidden();
    m_ui->Image1->setHidden(firstShown);
    m_ui->Image3->setHidden(firstShown);
    m_ui->Image2->setHidden(!firstShown);
    m_ui->Image4->setHidden(!firstShown);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter presses the focused button, or else the page's default one.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isVisible()) {
        focused->click();
        return;
    }
    // Indexed by notebook index 0 to 3, one default button per page in page order.
    QPushButton* defaults[] = {m_ui->Button5, m_ui->Button1, m_ui->Button4, m_ui->Button6};
    defaults[m_ui->Notebook->currentIndex()]->click();
}

// The window has no close box; a close asked for by the desktop counts as Exit.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    // The close is refused now and Exit runs from the event loop after this handler returns;
    // endInstaller then sets m_ending so its own close() is accepted.
    event->ignore();
    QTimer::singleShot(0, this, &TForm1::Button2Click);
}

} // namespace installer
