/*
 * Hands each mouse press, mouse release and focus loss to the base list first, then emits the
 * matching signal.
 */
#include "launch/MapPickList.h"

void MapPickList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    emit mousePressed();
}

void MapPickList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    emit mouseReleased();
}

void MapPickList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    emit focusLeft();
}
