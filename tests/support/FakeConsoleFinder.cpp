/*
 * Answers probe and locate from the console target it was given and counts each call; the answer
 * is taken at call time and delivered later from the event loop through context.
 */
#include "FakeConsoleFinder.h"

#include <QTimer>

void FakeConsoleFinder::probe(QObject* context, std::function<void(bool found)> done)
{
    ++m_probes;
    const bool found = !m_target.isEmpty();
    QTimer::singleShot(0, context, [done, found] { done(found); });
}

void FakeConsoleFinder::locate(QObject* context, std::function<void(const QString& target)> done)
{
    ++m_locates;
    const QString target = m_target;
    QTimer::singleShot(0, context, [done, target] { done(target); });
}
