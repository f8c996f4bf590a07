#include "settings/BanIpList.h"

#include "settings/ScriptText.h"
#include "settings/StoreWrite.h"
#include "settings/store/ListCodec.h"
#include "settings/store/SettingsStore.h"
#include "widgets/Controls.h"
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

BanIpList::BanIpList(QWidget* page)
    : QObject(page), m_page(page), m_list(control<QListWidget>(page, QStringLiteral("BanListBox"))),
      m_field(control<QLineEdit>(page, QStringLiteral("AddBanEdit"))),
      m_add(control<QPushButton>(page, QStringLiteral("AddBan"))),
      m_remove(control<QPushButton>(page, QStringLiteral("Button4")))
{
    m_add->setEnabled(!m_field->text().isEmpty());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_add, &QPushButton::clicked, this, &BanIpList::AddBanClick);
    connect(m_remove, &QPushButton::clicked, this, &BanIpList::Button4Click);
    connect(m_field, &QLineEdit::textChanged, this, &BanIpList::AddBanEditChange);
    m_field->installEventFilter(this);
}

QStringList BanIpList::entries() const
{
    QStringList texts;
    for (int row = 0; row < m_list->count(); ++row)
        texts << m_list->item(row)->text();
    return texts;
}

void BanIpList::append(const QString& address)
{
    m_list->addItem(address);
    store();
}

void BanIpList::store()
{
    MessageBoxes::guarded(m_page,
                          [this] { SettingsStore().WriteValue(Settings::BanIPList, JoinList(entries())); });
}

void BanIpList::AddBanClick()
{
    const QString problem = banEntryProblem(m_field->text());
    if (!problem.isEmpty()) {
        MessageBoxes::showMessage(m_page,
                                  QStringLiteral("\"%1\" cannot be banned: it %2, which would break "
                                                 "the server script's g_banIPs line. Nothing was added.")
                                      .arg(VisibleText(m_field->text()), problem));
        m_field->setFocus();
        return;
    }
    append(m_field->text());
    m_field->clear();
    m_field->setFocus();
}

void BanIpList::Button4Click()
{
    QListWidgetItem* selected = m_list->currentItem();
    if (!selected || !selected->isSelected())
        return;
    m_field->setText(selected->text());
    delete m_list->takeItem(m_list->row(selected));
    m_field->setFocus();
    store();
}

void BanIpList::AddBanEditChange()
{
    m_add->setEnabled(!m_field->text().isEmpty());
}

void BanIpList::AddBanEditEnter()
{
    m_add->setDefault(true);
}

void BanIpList::AddBanEditExit()
{
    m_add->setDefault(false);
}

bool BanIpList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn)
            AddBanEditEnter();
        else if (event->type() == QEvent::FocusOut)
            AddBanEditExit();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // "Add" is the default button while the field has the focus.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (m_add->isEnabled())
                    m_add->click();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
