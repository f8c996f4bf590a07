/*
 * Each setter stores only a changed value and emits its signal; setting the same value again emits
 * nothing.
 */
#include "lpb/LpbKickerState.h"

void LpbKickerState::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged(running);
}

void LpbKickerState::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    emit countChanged(count);
}
