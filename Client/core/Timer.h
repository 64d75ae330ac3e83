#pragma once
// A one-shot timer on the framework's event queue: `start` posts the timer's
// own event with a delay, and the callback runs on the pumping thread when the
// pump has advanced that far. Restarting or stopping takes a fresh event, so
// a call already queued for the old one reaches nobody. Used on the pumping
// thread only; no lock.

#include <functional>

#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class Timer
{
public:
    Timer();
    explicit Timer(const std::function<void()>& callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setCallback(const std::function<void()>& callback);
    // Stops a pending run first.
    void start(int seconds);
    void stop();
    bool isActive() const { return m_active; }

    // The event the next start posts; for tests of stop on an idle timer.
    int32_t getEventId() const { return m_event.getId(); }

private:
    void subscribe();
    void onTimeout();

    lang::event::Event<void()> m_event;
    lang::Ptr<lang::event::Link> m_link;
    std::function<void()> m_callback;
    bool m_active;
};

}
