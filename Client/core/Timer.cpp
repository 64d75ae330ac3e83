/*
 * Ties each run to the event that was current when it started: stop swaps that event for a new one
 * and subscribes again.
 */
#include "Client/core/Timer.h"

namespace svc {

Timer::Timer() : m_active(false)
{
    subscribe();
}

Timer::Timer(const std::function<void()>& callback) : m_callback(callback), m_active(false)
{
    subscribe();
}

Timer::~Timer() = default;

void Timer::setCallback(const std::function<void()>& callback)
{
    m_callback = callback;
}

void Timer::start(int seconds)
{
    stop();
    m_active = true;
    lang::event::postDelay(static_cast<float>(seconds), m_event);
}

void Timer::stop()
{
    if (!m_active)
        return;
    m_event = lang::event::Event<void()>();
    subscribe();
    m_active = false;
}

void Timer::subscribe()
{
    m_link = lang::event::listen(m_event, [this]() { onTimeout(); });
}

void Timer::onTimeout()
{
    // Cleared before the callback runs; clearing it afterwards would mark a timer restarted by its
    // own callback as idle.
    m_active = false;
    // A copy: the callback may replace itself or restart the timer.
    const std::function<void()> callback = m_callback;
    if (callback)
        callback();
}

}
