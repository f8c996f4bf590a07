/*
 * Shows the latest status reply as a four-column player grid and as raw text in a plain-text
 * editor. The constructor sets fixed column widths, leaves the header labels blank until the
 * window is shown, wires a Copy Selection menu and the text's change handler, fills in an empty
 * reply and centres the window on the primary screen. showReply replaces the whole grid and text.
 * Each text change then removes the first line's text and widens a short fourth line.
 */
#include "lpb/TStatusForm.h"
#include "ui_TStatusForm.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>

TStatusForm::TStatusForm(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TStatusForm>()), m_gridMenu(new QMenu(this))
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    QFont gridFont(QStringLiteral("Liberation Serif"));
    gridFont.setPixelSize(11);
    m_ui->StatusGrid->setFont(gridFont);
    const int widths[] = {176, 40, 146, 30};
    for (int column = 0; column < 4; ++column)
        m_ui->StatusGrid->setColumnWidth(column, widths[column]);
    m_ui->StatusGrid->horizontalHeader()->setFixedHeight(16);
    // The labels stay blank until the window is shown; FormShow sets the titles on every show.
    m_ui->StatusGrid->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});

    QAction* copy = m_gridMenu->addAction(QStringLiteral("Copy Selection"));
    copy->setObjectName(QStringLiteral("CopySelection1"));
    connect(copy, &QAction::triggered, this, &TStatusForm::CopySelection1Click);
    connect(m_ui->StatusGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_gridMenu->popup(m_ui->StatusGrid->viewport()->mapToGlobal(at)); });
    connect(m_ui->RichStatus, &QPlainTextEdit::textChanged, this, &TStatusForm::RichStatusChange);
    showReply(QString(), {});
    // Centring needs a primary screen; without one, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TStatusForm::~TStatusForm() = default;

void TStatusForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TStatusForm::FormShow()
{
    m_ui->StatusGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Player's Name"), QStringLiteral("Ping"), QStringLiteral("IP Address"), QString()});
}

void TStatusForm::CopySelection1Click()
{
    const QTableWidgetItem* cell = m_ui->StatusGrid->currentItem();
    // Copies only the current cell; with none, the clipboard is set to empty text.
    QApplication::clipboard()->setText(cell ? cell->text() : QString());
}

void TStatusForm::showReply(const QString& text, const QList<QStringList>& rows)
{
    QTableWidget* grid = m_ui->StatusGrid;
    // Dropping to zero rows first discards every old item before the new size is set.
    grid->setRowCount(0);
    // One spare empty row follows the players, so an empty reply shows a single empty row.
    grid->setRowCount(int(rows.size()) + 1);
    for (int row = 0; row <= rows.size(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            // value() gives an empty cell when a player row has fewer entries than the grid has
            // columns.
            const QString cell = row < rows.size() ? rows[row].value(column) : QString();
            grid->setItem(row, column, new QTableWidgetItem(cell));
        }
    }
    m_ui->RichStatus->setPlainText(text);
}

void TStatusForm::RichStatusChange()
{
    // The first line holds the reply's binary prefix; the fourth is the dash line under the titles.
    QTextDocument* document = m_ui->RichStatus->document();
    const QTextBlock first = document->firstBlock();
    // The removal re-enters through textChanged; that second pass finds an empty first line and
    // goes on to the fourth.
    if (!first.text().isEmpty()) {
        QTextCursor cursor(first);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return; // the removal is itself a change, which comes back here
    }
    const QTextBlock fourth = document->findBlockByNumber(3);
    // A fourth line under 80 characters is replaced by 121 dashes; at 121 characters it no longer
    // matches, so the change this causes ends the re-entry.
    if (fourth.isValid() && fourth.text().size() < 80) {
        QTextCursor cursor(fourth);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(QString(121, QLatin1Char('-')));
    }
}
