#pragma once
// What the analytics service runs on: the event queue, the dispatcher that
// empties it, and the listener that fills it from the framework's analytics
// log. Started, the listener captures events and the dispatcher uploads;
// stopped, events are dropped and the dispatcher only stores what is queued.
// Started and stopped on the thread of the application's life-cycle events.

#include <memory>

#include "Quillon/source/lang/Ptr.h"

namespace svc {

class IdentityBase;

namespace analytics {

class AnalyticsLogListener;
class EventDispatcher;
class EventQueue;

class SessionManager
{
public:
    static const size_t BatchSize = 30;
    static const int ProcessingInterval = 60000;
    static const size_t MaxStoredBytes = 5000000;

    explicit SessionManager(IdentityBase* identity);
    // Stops, then lets the listener, the dispatcher and the queue go, in this order.
    virtual ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // Also logs the device's identifiers as "PlatformIDs", the advertising
    // identifier only while the player allows ad tracking.
    void start();
    void stop();
    bool isStarted() const { return m_started; }

    EventQueue& getQueue() { return *m_queue; }
    EventDispatcher& getDispatcher() { return *m_dispatcher; }
    AnalyticsLogListener& getListener() { return *m_listener; }

private:
    lang::Ptr<EventQueue> m_queue;
    lang::Ptr<EventDispatcher> m_dispatcher;
    std::unique_ptr<AnalyticsLogListener> m_listener;
    bool m_started;
};

}
}
