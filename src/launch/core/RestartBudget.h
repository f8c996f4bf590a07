#pragma once

#include <QList>

// How often a server that keeps ending is started again: at most `limit` times within any stretch
// of `windowMs`; past that, no more.
class RestartBudget
{
public:
    static constexpr int kDefaultLimit = 3;
    static constexpr qint64 kDefaultWindowMs = 10 * 60 * 1000;

    explicit RestartBudget(int limit = kDefaultLimit, qint64 windowMs = kDefaultWindowMs);

    // True, and the restart counted, when one more restart at nowMs (a steady clock) stays within
    // the budget.
    bool take(qint64 nowMs);
    void clear() { m_taken.clear(); }

private:
    int m_limit;
    qint64 m_windowMs;
    QList<qint64> m_taken;
};
