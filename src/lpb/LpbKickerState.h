#pragma once

#include <QObject>

// Whether the kicker runs and how many low-ping players it has counted. The page shows both; the
// kicker, its log and the main window ask them here.
class LpbKickerState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool running() const { return m_running; }
    void setRunning(bool running);

    // Clearing the log leaves the count as it is.
    int count() const { return m_count; }
    void setCount(int count);
    void countOne() { setCount(m_count + 1); }

signals:
    void runningChanged(bool running);
    void countChanged(int count);

private:
    bool m_running = false;
    int m_count = 0;
};
