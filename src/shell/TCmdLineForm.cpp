#include "shell/TCmdLineForm.h"
#include "ui_TCmdLineForm.h"

#include "settings/store/SettingsStore.h"
#include "widgets/MessageBoxes.h"
#include "widgets/TypingLimit.h"

#include <QKeyEvent>

TCmdLineForm::TCmdLineForm(QWidget* parent) : QDialog(parent), m_ui(new Ui::TCmdLineForm)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    limitTyping(m_ui->AddCmdLine, kMaxTyped);
    setFixedSize(sizeHint().expandedTo(QSize(321, 137)));
    connect(m_ui->Button1, &QPushButton::clicked, this, &TCmdLineForm::Button1Click);
}

TCmdLineForm::~TCmdLineForm()
{
    delete m_ui;
}

QString TCmdLineForm::commandLineText() const
{
    return m_ui->AddCmdLine->text();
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
    const bool saved = MessageBoxes::guarded(this, [this] {
        SettingsStore().WriteValue(QStringLiteral("SrvCmdLine"), QStringLiteral("CmdLine"),
                                   m_ui->AddCmdLine->text());
    });
    if (saved)
        hide();
}
