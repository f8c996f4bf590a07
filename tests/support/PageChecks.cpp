/*
 * Inspects every widget under a page for two checks: controls whose accessible name is empty or
 * only blanks, and visible captions too big for their widget. Both checks report object names, so
 * an unnamed widget shows up as an empty entry. Parts of a spin field, combo box, item view or
 * spin box are skipped, because the outer control is checked instead.
 */
#include "PageChecks.h"

#include "widgets/SpinField.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTextEdit>

namespace {
bool insideCompositeControl(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // Any ancestor counts, so a combo box's inner line edit or a view's child widgets are
        // never reported on their own.
        if (qobject_cast<const SpinField*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    }
    return false;
}

bool isControl(const QWidget* w)
{
    if (insideCompositeControl(w) || qobject_cast<const QHeaderView*>(w))
        return false;
    // Qt's own overflow buttons of menu and tool bars show only when the bar is too narrow.
    if (w->objectName().startsWith(QLatin1String("qt_")) && !w->isVisible())
        return false;
    return qobject_cast<const SpinField*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}
} // namespace

QStringList controlsWithoutAccessibleName(QWidget* page)
{
    QStringList missing;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!isControl(w))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            missing << w->objectName();
    }
    return missing;
}

QStringList clippedCaptions(QWidget* page)
{
    QStringList clipped;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // isVisibleTo judges against the page, so captions are measured even when the page's own
        // window is not shown.
        if (insideCompositeControl(w) || !w->isVisibleTo(page))
            continue;
        bool fits = true;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A wrapping label only needs the height its text takes at the label's width; any
            // other label must fit its size hint both ways.
            if (label->wordWrap())
                fits = label->heightForWidth(label->contentsRect().width()) <= label->height();
            else
                fits = label->sizeHint().width() <= label->width() &&
                       label->sizeHint().height() <= label->height();
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            // Push buttons are tested before other buttons, since every push button is also an
            // abstract button. The text plus 8 pixels of margin must fit, so a 75-pixel caption
            // needs a button at least 83 pixels wide.
            fits = push->fontMetrics().horizontalAdvance(push->text()) + 8 <= push->width();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty())
                fits = button->sizeHint().width() <= button->width() &&
                       button->sizeHint().height() <= button->height();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.textAlignment = group->alignment();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            // The style places the title, and any part of it outside the box's left or right edge
            // counts as cut off.
            fits = title.left() >= 0 && title.right() < group->width();
        }
        if (!fits)
            clipped << w->objectName();
    }
    return clipped;
}
