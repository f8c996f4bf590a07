/*
 * A list widget that shows one folder as an indented chain from the root plus its subfolders,
 * keeping each entry's full path in an item role apart from its padded label. setDirectory
 * normalises the path, rebuilds the list and reports the change; double click and Enter both feed
 * the chosen entry back into it.
 */
#include "installer/FolderList.h"

#include "widgets/PlainText.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

namespace installer {

namespace {
// The label holds indent blanks and, below the root, only the last name, so the full path is kept
// in this role.
constexpr int kPathRole = Qt::UserRole;
constexpr int kIndentBlanks = 2;
} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setDirectory(pathOf(item)); });
}

QString FolderList::pathOf(const QListWidgetItem* item)
{
    return item ? item->data(kPathRole).toString() : QString();
}

void FolderList::setDirectory(const QString& path)
{
    // Relative paths and ".." are resolved against the current directory, so "a/../b" and "b" name
    // the same folder and the second call changes nothing and reports nothing.
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (full == m_directory)
        return;
    m_directory = full;
    fill();
    emit directoryChanged(m_directory);
}

// Enter opens the entry and goes no further: it is not meant for the page's default button.
void FolderList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QListWidgetItem* item = currentItem())
            setDirectory(pathOf(item));
        // Accepted even with no current item, so Enter never travels on to the parent window.
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderList::fill()
{
    clear();
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);

    // The chain from the root down to the open folder.
    QStringList chain;
    // Prepending while climbing puts the root first: "/home/u" gives "/", "/home", "/home/u" at
    // depths 0, 1 and 2, indented 0, 2 and 4 blanks.
    for (QDir dir(m_directory);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    QListWidgetItem* openItem = nullptr;
    for (const QString& folder : chain) {
        const QString name = depth == 0 ? folder : QFileInfo(folder).fileName();
        auto* item =
            new QListWidgetItem(openIcon, QString(depth * kIndentBlanks, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, folder);
        item->setToolTip(PlainText::toolTip(folder));
        openItem = item;
        ++depth;
    }
    // The folders inside it.
    const QDir open(m_directory);
    // After the chain, depth equals its length, so the subfolders sit one level deeper than the
    // open folder.
    for (const QString& name :
         open.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item =
            new QListWidgetItem(closedIcon, QString(depth * kIndentBlanks, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, open.absoluteFilePath(name));
        item->setToolTip(PlainText::toolTip(item->data(kPathRole).toString()));
    }
    setCurrentItem(openItem);
    scrollToItem(openItem);
}

} // namespace installer
