/*
 * Sliding-window counter: take first drops start times at least windowMs old, then accepts nowMs
 * only while fewer than limit remain.
 */
#include "launch/core/RestartBudget.h"

RestartBudget::RestartBudget(int limit, qint64 windowMs) : m_limit(limit), m_windowMs(windowMs) {}

bool RestartBudget::take(qint64 nowMs)
{
    while (!m_taken.isEmpty() && nowMs - m_taken.front() >= m_windowMs)
        m_taken.removeFirst();
    if (m_taken.size() >= m_limit)
        return false;
    m_taken.append(nowMs);
    return true;
}
