#pragma once

#include <QListWidget>

// A list that reports a mouse press after the press has moved the focus and selection, so a
// listener sees the entry the user pressed on; and reports the release and the focus leaving.
class MapPickList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void mousePressed();
    void mouseReleased();
    void focusLeft();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
