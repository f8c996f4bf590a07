/*
 * Keeps the kicked-player log in two views kept in step: the page's text view, one block per
 * entry, and its grid, which keeps an empty last row for the next entry to fill. The constructor
 * builds the grid's context menu (Ban IP, Clear All) and a save dialog. The page's save request
 * opens that dialog, and accepting it writes the bytes RtfDocument builds from the text lines. The
 * count lives in the shared LpbKickerState, so clearing the log leaves it as it is.
 */
#include "lpb/LpbLog.h"

#include "lpb/LpbKickerPage.h"
#include "lpb/LpbKickerState.h"
#include "lpb/core/LpbPolicy.h"
#include "lpb/core/RtfDocument.h"
#include "settings/BanIpList.h"
#include "widgets/MessageBoxes.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

LpbLog::LpbLog(LpbKickerPage* page, BanIpList* banList)
    : QObject(page), m_page(page), m_state(page->state()), m_banList(banList), m_log(page->logView()),
      m_grid(page->logGrid()), m_menu(new QMenu(page)), m_saveDialog(new QFileDialog(page))
{
    m_menu->setObjectName(QStringLiteral("RulesPopupMenu"));
    QAction* ban = m_menu->addAction(QStringLiteral("Ban IP"));
    ban->setObjectName(QStringLiteral("BanIP1"));
    m_menu->addSeparator();
    QAction* clear = m_menu->addAction(QStringLiteral("Clear All"));
    clear->setObjectName(QStringLiteral("ClearAll1"));
    connect(ban, &QAction::triggered, this, &LpbLog::BanIP1Click);
    connect(clear, &QAction::triggered, this, &LpbLog::ClearAll1Click);
    // The grid asks for a custom menu so the lambda can pop it up where the click was, mapped from
    // viewport to screen coordinates.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    // Plain text only, so inserted markup never turns into formatting in the log.
    m_log->setAcceptRichText(false);

    m_saveDialog->setObjectName(QStringLiteral("SaveDialog1"));
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_saveDialog->setOption(QFileDialog::DontUseNativeDialog);
    // No overwrite prompt; QSaveFile replaces the chosen file as a whole only when it commits.
    m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    m_saveDialog->setNameFilters({QStringLiteral("Tarvo Log (*.log)"), QStringLiteral("Text File (*.txt)"),
                                  QStringLiteral("All Files (*)")});
    m_saveDialog->setDefaultSuffix(QStringLiteral("log"));
    m_saveDialog->setWindowModality(Qt::ApplicationModal);
    connect(m_saveDialog, &QFileDialog::accepted, this, &LpbLog::SaveDialogAccepted);
    connect(page, &LpbKickerPage::saveLogRequested, this, &LpbLog::Button9Click);
    // The grid starts with one empty row for the first entry to fill.
    resetGrid();
}

void LpbLog::resetGrid()
{
    m_grid->setRowCount(1);
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setItem(0, column, new QTableWidgetItem);
}

void LpbLog::addEntry(const QString& logLine, const QStringList& row)
{
    // A player's name is no markup: the text goes in as typed (append() would guess rich text).
    QTextCursor cursor(m_log->document());
    cursor.movePosition(QTextCursor::End);
    // A new block is added only after existing text, so the first entry leaves no empty first line
    // for lines() to return.
    if (!m_log->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(logLine);
    // The empty last row is filled and a fresh empty row is appended after it; values beyond the
    // column count are dropped, and missing ones leave their cells empty.
    const int last = m_grid->rowCount() - 1;
    for (int column = 0; column < m_grid->columnCount() && column < row.size(); ++column)
        m_grid->setItem(last, column, new QTableWidgetItem(row[column]));
    m_grid->insertRow(last + 1);
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setItem(last + 1, column, new QTableWidgetItem);
}

void LpbLog::countOne()
{
    m_state->countOne();
}

int LpbLog::count() const
{
    return m_state->count();
}

QStringList LpbLog::lines() const
{
    QStringList texts;
    // An empty document still has one empty block; returning early keeps a cleared log from
    // yielding one blank line.
    if (m_log->document()->isEmpty())
        return texts;
    for (QTextBlock block = m_log->document()->begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

void LpbLog::Button9Click()
{
    // Each opening resets the filter to the first one and proposes the default file name.
    m_saveDialog->selectNameFilter(m_saveDialog->nameFilters().first());
    m_saveDialog->selectFile(QStringLiteral("Tarvolpb.log"));
    m_saveDialog->open();
}

void LpbLog::SaveDialogAccepted()
{
    const QStringList chosen = m_saveDialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    QSaveFile file(chosen.first());
    const QByteArray document = RtfDocument(lines(), m_log->font().family(), 8);
    // A failed open, a short write or a failed commit leaves any existing file as it was and shows
    // the error to the user.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
        MessageBoxes::showError(
            m_page, QStringLiteral("Cannot write %1: %2").arg(chosen.first(), file.errorString()));
}

void LpbLog::BanIP1Click()
{
    // Without a current row, the grid's last row is used; column 2 holds the address.
    const int row = m_grid->currentRow() >= 0 ? m_grid->currentRow() : m_grid->rowCount() - 1;
    const QTableWidgetItem* cell = m_grid->item(row, 2);
    const QString address = cell ? cell->text() : QString();
    // The column shows what a reply said; only an address goes into the ban line.
    if (!address.isEmpty() && !LpbPolicy::isBannable(address)) {
        emit statusMessage(LpbPolicy::notBannedNotice(address));
        return;
    }
    m_banList->append(address);
    emit statusMessage(QStringLiteral("IP: ") + address +
                       QStringLiteral(" was added to the Banned IP List!"));
}

void LpbLog::ClearAll1Click()
{
    // Only the two views are cleared; the count in the shared state stays.
    m_log->clear();
    resetGrid();
}
