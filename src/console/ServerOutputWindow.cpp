/*
 * Provides a separate top-level window that shows a server's output as plain text in a fixed-width
 * font. The text is capped at kMaxLines lines, with the oldest dropped first. appendLines adds
 * each batch and keeps the view at the end only if it was already there; otherwise it restores the
 * reader's scroll position. setRunning changes the state label and turns the stop button on or
 * off. Copy takes the selection or the whole output, and Find searches forward from the cursor,
 * wrapping to the top once.
 */
#include "console/ServerOutputWindow.h"

#include "ui_ServerOutputWindow.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScrollBar>

namespace {
const QString kNoServer = QStringLiteral("No server is running.");
}

ServerOutputWindow::ServerOutputWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::ServerOutputWindow>())
{
    m_ui->setupUi(this);
    // The limit counts text blocks, which here are appended lines, so the oldest lines are dropped
    // once the limit is reached.
    m_ui->OutputMemo->setMaximumBlockCount(kMaxLines);
    m_ui->OutputMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ui->StateLabel->setText(kNoServer);
    connect(m_ui->StopButton, &QPushButton::clicked, this, &ServerOutputWindow::stopRequested);
    connect(m_ui->CopyButton, &QPushButton::clicked, this, &ServerOutputWindow::CopyButtonClick);
    connect(m_ui->FindButton, &QPushButton::clicked, this, &ServerOutputWindow::FindButtonClick);
    connect(m_ui->FindEdit, &QLineEdit::returnPressed, this, &ServerOutputWindow::FindButtonClick);
    // Editing the search text clears any old "Not found." or wrap-around note.
    connect(m_ui->FindEdit, &QLineEdit::textChanged, m_ui->FindLabel, &QLabel::clear);
}

ServerOutputWindow::~ServerOutputWindow() = default;

QString ServerOutputWindow::outputText() const
{
    return m_ui->OutputMemo->toPlainText();
}

void ServerOutputWindow::appendOutput(const QStringList& lines)
{
    appendLines(lines);
}

void ServerOutputWindow::appendNotice(const QString& line)
{
    appendLines({QStringLiteral("*** ") + line});
}

void ServerOutputWindow::appendLines(const QStringList& lines)
{
    QScrollBar* bar = m_ui->OutputMemo->verticalScrollBar();
    // The view counts as following only when it is scrolled to the very bottom before the new
    // lines arrive.
    const bool following = bar->value() >= bar->maximum();
    // The position is saved first, because appending moves the scroll range; the saved value is
    // restored for a reader who has scrolled up.
    const int kept = bar->value();
    // Plain text only: a console line is never read as markup.
    for (const QString& line : lines)
        m_ui->OutputMemo->appendPlainText(line);
    if (following)
        bar->setValue(bar->maximum());
    else
        bar->setValue(kept);
}

void ServerOutputWindow::setRunning(bool running, const QString& port)
{
    m_ui->StateLabel->setText(running ? QStringLiteral("The server is running on port %1.").arg(port)
                                      : kNoServer);
    m_ui->StopButton->setEnabled(running);
}

void ServerOutputWindow::CopyButtonClick()
{
    QPlainTextEdit* memo = m_ui->OutputMemo;
    // selectedText marks line breaks with U+2029, which is why they are changed to '\n' below.
    QString selected = memo->textCursor().selectedText();
    // A selection as it reads; the whole output when nothing is selected.
    QGuiApplication::clipboard()->setText(
        selected.isEmpty() ? memo->toPlainText()
                           : selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void ServerOutputWindow::FindButtonClick()
{
    const QString wanted = m_ui->FindEdit->text();
    if (wanted.isEmpty())
        return;
    QPlainTextEdit* memo = m_ui->OutputMemo;
    // find searches forward from the current cursor and selects the match, so repeated clicks step
    // through the matches.
    if (memo->find(wanted)) {
        m_ui->FindLabel->clear();
        return;
    }
    // Past the last match: go round from the top once.
    QTextCursor cursor = memo->textCursor();
    memo->moveCursor(QTextCursor::Start);
    if (memo->find(wanted)) {
        m_ui->FindLabel->setText(QStringLiteral("Searched from the top."));
        return;
    }
    memo->setTextCursor(cursor);
    m_ui->FindLabel->setText(QStringLiteral("Not found."));
}
