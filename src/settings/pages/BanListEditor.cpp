/*
 * Drives the Advanced page's banned-address group: it checks typed addresses, asks the shared
 * BanIpList to add or remove them, and mirrors the list's signals back into the list widget.
 * Neither Add nor Remove touches the widget directly; rows appear and vanish only through
 * BanIpList's appended, removed and reloaded signals. An event filter on the entry field makes Add
 * the default button while the field has focus and turns Enter into a click on Add.
 */
#include "settings/pages/BanListEditor.h"

#include "settings/BanIpList.h"
#include "settings/ScriptText.h"
#include "widgets/LoadInto.h"
#include "widgets/MessageBoxes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Why an entry would break the quotes of the script's g_banIPs line; empty when it cannot.
QString banEntryProblem(const QString& entry)
{
    const QString reason = UnwritableReason(entry);
    if (!reason.isEmpty() || !entry.contains(QLatin1Char(';')))
        return reason;
    return QStringLiteral("holds a semicolon");
}
} // namespace

BanListEditor::BanListEditor(QWidget* page, const Controls& controls, BanIpList* bans)
    : QObject(page), m_page(page), m_controls(controls), m_bans(bans)
{
    // Add starts enabled only when the field already holds text, the same rule AddBanEditChange
    // applies on each edit.
    m_controls.add->setEnabled(!m_controls.field->text().isEmpty());
    // Single selection keeps Button4Click working on one row.
    m_controls.list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_controls.add, &QPushButton::clicked, this, &BanListEditor::AddBanClick);
    connect(m_controls.remove, &QPushButton::clicked, this, &BanListEditor::Button4Click);
    connect(m_controls.field, &QLineEdit::textChanged, this, &BanListEditor::AddBanEditChange);
    m_controls.field->installEventFilter(this);

    // Appends and removals touch one row, so a selection elsewhere in the list survives a ban.
    connect(m_bans, &BanIpList::appended, m_controls.list,
            [this](const QString& address) { m_controls.list->addItem(address); });
    connect(m_bans, &BanIpList::removed, m_controls.list,
            [this](int row) { delete m_controls.list->takeItem(row); });
    connect(m_bans, &BanIpList::reloaded, this, &BanListEditor::showAll);
    connect(m_bans, &BanIpList::storeFailed, this,
            [this](const QString& message) { MessageBoxes::showError(m_page, message); });
    showAll();
}

void BanListEditor::showAll()
{
    LoadInto::listItems(m_controls.list, m_bans->entries());
}

void BanListEditor::AddBanClick()
{
    QLineEdit* field = m_controls.field;
    const QString problem = banEntryProblem(field->text());
    // A rejected entry stays in the field and keeps the focus so it can be corrected; the list is
    // untouched.
    if (!problem.isEmpty()) {
        MessageBoxes::showMessage(m_page,
                                  QStringLiteral("\"%1\" cannot be banned: it %2, which would break "
                                                 "the server script's g_banIPs line. Nothing was added.")
                                      .arg(VisibleText(field->text()), problem));
        field->setFocus();
        return;
    }
    // The new row reaches the list box through BanIpList's appended signal, not from here.
    m_bans->append(field->text());
    field->clear();
    field->setFocus();
}

void BanListEditor::Button4Click()
{
    QListWidgetItem* selected = m_controls.list->currentItem();
    if (!selected || !selected->isSelected())
        return;
    // Text and row are read before removeAt, because the removed signal deletes this item; the
    // address goes back into the field so it can be edited and added again.
    m_controls.field->setText(selected->text());
    m_controls.field->setFocus();
    m_bans->removeAt(m_controls.list->row(selected));
}

void BanListEditor::AddBanEditChange()
{
    m_controls.add->setEnabled(!m_controls.field->text().isEmpty());
}

void BanListEditor::AddBanEditEnter()
{
    m_controls.add->setDefault(true);
}

void BanListEditor::AddBanEditExit()
{
    m_controls.add->setDefault(false);
}

bool BanListEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controls.field) {
        if (event->type() == QEvent::FocusIn)
            AddBanEditEnter();
        else if (event->type() == QEvent::FocusOut)
            AddBanEditExit();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // "Add" is the default button while the field has the focus.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (m_controls.add->isEnabled())
                    m_controls.add->click();
                // Enter is consumed even when Add is disabled, so the field never handles the key
                // itself.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
