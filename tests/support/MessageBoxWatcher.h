#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Closes every message box that opens while it lives and remembers their texts in order, so a
// test can drive handlers that show boxes in nested event loops.
class MessageBoxWatcher : public QObject
{
    Q_OBJECT
public:
    explicit MessageBoxWatcher(QObject* parent = nullptr);

    const QStringList& texts() const { return m_texts; }
    void clear() { m_texts.clear(); }
    // Waits up to timeoutMs for at least `count` boxes in all.
    bool waitForBoxes(int count, int timeoutMs = 3000);

private:
    void closeOpenBoxes();

    QTimer m_poll;
    QStringList m_texts;
};
