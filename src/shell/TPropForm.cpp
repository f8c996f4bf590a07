/*
 * Properties window for the Quake directory, the maps directory and three option boxes. loadFrom
 * fills the fields from the store during the splash, proposing a found game only when no directory
 * is stored. The browse button opens a file dialog, and the folder of the chosen file goes into
 * the Quake directory field. Button1 writes all five fields in one guarded call and hides the
 * window; Button2 hides it without writing.
 */
#include "shell/TPropForm.h"
#include "settings/StoreWrite.h"
#include "ui_TPropForm.h"

#include "platform/KnownGameProbe.h"
#include "settings/store/SettingReads.h"
#include "settings/store/SettingsStore.h"
#include "widgets/LoadInto.h"
#include "widgets/MessageBoxes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

TPropForm::TPropForm(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TPropForm>()), m_openDialog(new QFileDialog(this))
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(473, 219);
    // The window is fixed at the layout's size, but never smaller than 473 by 219.
    setFixedSize(sizeHint().expandedTo(QSize(473, 219)));

    // The server program has several names on this system; the dialog shows them all.
    m_openDialog->setObjectName(QStringLiteral("OpenDialog1"));
    m_openDialog->setWindowTitle(QStringLiteral("Location of Quake3.exe"));
    // With the Qt-drawn dialog, the name filter with its several program names and the hidden
    // filter details appear as set here.
    m_openDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_openDialog->setOption(QFileDialog::HideNameFilterDetails);
    m_openDialog->setNameFilter(QStringLiteral("Quake 3 Executable (Quake3.exe) (quake3.exe ioq3ded "
                                               "ioq3ded.x86_64 q3ded oa_ded oa_ded.x86_64)"));
    // AnyFile accepts a typed name that does not exist yet; OpenDialog1Accepted checks it
    // afterwards.
    m_openDialog->setFileMode(QFileDialog::AnyFile);
    m_openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_openDialog->setWindowModality(Qt::ApplicationModal);

    connect(m_ui->Button1, &QPushButton::clicked, this, &TPropForm::Button1Click);
    connect(m_ui->Button2, &QPushButton::clicked, this, &TPropForm::Button2Click);
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, &TPropForm::SpeedButton1Click);
    connect(m_openDialog, &QFileDialog::accepted, this, &TPropForm::OpenDialog1Accepted);
    // Every change to the Quake directory, whether typed, picked or loaded, is passed on through
    // quakeDirectoryChanged.
    connect(m_ui->Q3DirEdit, &QLineEdit::textChanged, this, &TPropForm::quakeDirectoryChanged);
}

TPropForm::~TPropForm() = default;

QString TPropForm::quakeDirectory() const
{
    return m_ui->Q3DirEdit->text();
}

QString TPropForm::mapsDirectory() const
{
    return m_ui->Q3Maps->text();
}

void TPropForm::setMapsDirectory(const QString& directory)
{
    m_ui->Q3Maps->setText(directory);
}

bool TPropForm::mapPreviewEnabled() const
{
    return m_ui->MapPrevCB->isChecked();
}

bool TPropForm::systrayEnabled() const
{
    return m_ui->SystrayCB->isChecked();
}

bool TPropForm::autoRestartEnabled() const
{
    return m_ui->AutoRestartCB->isChecked();
}

QString TPropForm::statusText() const
{
    return m_ui->StatusBar1->currentMessage();
}

void TPropForm::setStatusText(const QString& text)
{
    m_ui->StatusBar1->showMessage(text);
}

void TPropForm::Button1Click()
{
    const bool saved = MessageBoxes::guarded(this, [this] {
        SettingsStore store;
        // All five values are written inside one guarded call. If it reports failure, the window
        // stays open and no status is shown.
        store.WriteValue(Settings::QuakeDir, m_ui->Q3DirEdit->text());
        store.WriteFlag(Settings::ShowMap, m_ui->MapPrevCB->isChecked());
        store.WriteFlag(Settings::Systray, m_ui->SystrayCB->isChecked());
        store.WriteFlag(Settings::AutoRestart, m_ui->AutoRestartCB->isChecked());
        store.WriteValue(Settings::MapsDir, m_ui->Q3Maps->text());
    });
    if (!saved)
        return;
    setStatusText(QStringLiteral("Settings Saved!"));
    hide();
}

void TPropForm::Button2Click()
{
    // Closes without writing; edited fields keep their text while the window is hidden.
    hide();
}

void TPropForm::SpeedButton1Click()
{
    // Clears the last selection so that the dialog opens with an empty file name.
    m_openDialog->selectFile(QString());
    m_openDialog->open();
}

void TPropForm::OpenDialog1Accepted()
{
    const QStringList chosen = m_openDialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    // Only the first selected file is used, and only its folder is kept: picking
    // "/games/q3/ioq3ded" puts "/games/q3" into the field, in native separators.
    const QFileInfo file(chosen.first());
    const QString folder = QDir::cleanPath(file.absolutePath());
    // The error appears only when neither the file nor its folder exists, so a new name typed into
    // an existing folder is accepted.
    if (!file.exists() && !QFileInfo(folder).isDir()) {
        MessageBoxes::showError(this, QStringLiteral("The system cannot find the path specified: %1")
                                          .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        return;
    }
    m_ui->Q3DirEdit->setText(QDir::toNativeSeparators(folder));
}

void TPropForm::loadFrom(SettingReads& reads, const KnownGameProbe* probe)
{
    reads.value([&](const SettingsStore& store) {
        // The empty default leaves the field blank when nothing is stored, before any proposal.
        LoadInto::text(m_ui->Q3DirEdit, store.ReadValue(Settings::QuakeDir, QString()));
        if (!store.HasValue(Settings::QuakeDir))
            proposeQuakeDirectory(probe);
    });
    reads.value([&](const SettingsStore& store) {
        LoadInto::text(m_ui->Q3Maps, store.ReadValue(Settings::MapsDir));
    });
    // A maps value of exactly one character is replaced by InstallDir with "/Maps" appended; an
    // InstallDir of "/q3" gives "/q3/Maps".
    if (m_ui->Q3Maps->text().size() == 1)
        reads.value([&](const SettingsStore& store) {
            LoadInto::text(m_ui->Q3Maps, store.ReadValue(Settings::InstallDir) + QStringLiteral("/Maps"));
        });
    reads.value([&](const SettingsStore& store) {
        LoadInto::check(m_ui->MapPrevCB, store.ReadFlag(Settings::ShowMap));
    });
    reads.value([&](const SettingsStore& store) {
        LoadInto::check(m_ui->SystrayCB, store.ReadFlag(Settings::Systray));
    });
    reads.value([&](const SettingsStore& store) {
        LoadInto::check(m_ui->AutoRestartCB, store.ReadFlag(Settings::AutoRestart));
    });
}

void TPropForm::proposeQuakeDirectory(const KnownGameProbe* probe)
{
    // Only shown: the field is stored when the user accepts the dialog.
    const QString found = probe ? probe->find() : QString();
    // A null probe or an empty result leaves the field as loaded and the status line untouched.
    if (found.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(found);
    LoadInto::text(m_ui->Q3DirEdit, shown);
    // The status line tells the user that Ok must be pressed to keep the found folder.
    setStatusText(QStringLiteral("Found a game in %1. Press Ok to keep it.").arg(shown));
}
