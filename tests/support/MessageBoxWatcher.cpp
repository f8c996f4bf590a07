/*
 * Polls the top-level widgets every 5 ms from construction on. It keeps each visible message box's
 * text and closes the box with Ok, which ends the nested loop the box runs in.
 */
#include "MessageBoxWatcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

MessageBoxWatcher::MessageBoxWatcher(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &MessageBoxWatcher::closeOpenBoxes);
    m_poll.start();
}

bool MessageBoxWatcher::waitForBoxes(int count, int timeoutMs)
{
    // qWaitFor spins the event loop so polling goes on; the count runs from construction or the
    // last clear.
    return QTest::qWaitFor([&] { return m_texts.size() >= count; }, timeoutMs);
}

void MessageBoxWatcher::closeOpenBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible()) {
            m_texts << box->text();
            box->done(QMessageBox::Ok);
        }
    }
}
