/*
 * Holds the extra text added to the server's command line. loadFrom fills the field from the store
 * during the splash stages. Each showing lists, in a read-only line below it, what the launch
 * itself adds. Button1 writes the field back to the store and hides the window only once that
 * write went through.
 */
#include "shell/TCmdLineForm.h"
#include "settings/StoreWrite.h"
#include "ui_TCmdLineForm.h"

#include "launch/core/LaunchAdditions.h"
#include "settings/store/SettingReads.h"
#include "settings/store/SettingsStore.h"
#include "widgets/LoadInto.h"
#include "widgets/MessageBoxes.h"
#include "widgets/TypingLimit.h"

#include <QKeyEvent>

TCmdLineForm::TCmdLineForm(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TCmdLineForm>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Typing stops at kMaxTyped, 200 characters.
    limitTyping(m_ui->AddCmdLine, kMaxTyped);
    fitSize();
    connect(m_ui->Button1, &QPushButton::clicked, this, &TCmdLineForm::Button1Click);
}

TCmdLineForm::~TCmdLineForm() = default;

QString TCmdLineForm::commandLineText() const
{
    return m_ui->AddCmdLine->text();
}

void TCmdLineForm::loadFrom(SettingReads& reads)
{
    reads.value([&](const SettingsStore& store) {
        // The field's current text is the default, so a missing stored value leaves the field as
        // it was.
        LoadInto::text(m_ui->AddCmdLine, store.ReadValue(Settings::CmdLine, m_ui->AddCmdLine->text()));
    });
}

void TCmdLineForm::fitSize()
{
    // The layout's own size wins wherever it is larger than 321 by 137.
    setFixedSize(sizeHint().expandedTo(QSize(321, 137)));
}

void TCmdLineForm::showEvent(QShowEvent* event)
{
    const QStringList additions = m_additions ? m_additions() : QStringList();
    m_ui->LaunchAdditionsEdit->setText(ArgumentsForDisplay(additions));
    m_ui->LaunchAdditionsEdit->setCursorPosition(0);
    // An empty addition list hides both the label and the line, and the size is refitted below to
    // match.
    m_ui->LaunchAdditionsLabel->setVisible(!additions.isEmpty());
    m_ui->LaunchAdditionsEdit->setVisible(!additions.isEmpty());
    // A fixed size keeps the old height: release it before measuring again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    fitSize();
    QDialog::showEvent(event);
}

void TCmdLineForm::keyPressEvent(QKeyEvent* event)
{
    // No Cancel button here: Esc does nothing rather than hiding the window.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCmdLineForm::Button1Click()
{
    const bool saved = MessageBoxes::guarded(
        this, [this] { SettingsStore().WriteValue(Settings::CmdLine, m_ui->AddCmdLine->text()); });
    // When guarded reports a failed write, the window stays open with the text unsaved.
    if (saved)
        hide();
}
