/*
 * Push and pop change the deque and their batch counts under the events' lock, note there whether
 * a batch is full, and notify only after releasing it, so a callback may itself call size() or
 * pop(). Listeners have a separate lock, held through the whole notification. A removeListener
 * from another thread therefore waits for running callbacks, and the listener can be destroyed
 * once it returns.
 */
#include "Client/analytics/EventQueue.h"

#include "Client/analytics/EventQueueListener.h"
#include "Client/core/Exception.h"

namespace svc {
namespace analytics {

EventQueue::EventQueue(size_t batchSize) : m_batchSize(batchSize), m_pushCount(0), m_popCount(0) {}

EventQueue::~EventQueue() = default;

void EventQueue::push(const lang::analytics::Event& event)
{
    bool batch = false;
    {
        lang::Mutex::Lock lock(m_eventsMutex);
        if (m_events.size() >= Capacity)
            m_events.pop_front();
        m_events.push_back(event);
        // Counts pushes, not the queue's length: with a batch size of 30, the 30th push notifies
        // and restarts the count at 0.
        if (++m_pushCount >= m_batchSize)
        {
            m_pushCount = 0;
            batch = true;
        }
    }
    if (batch)
        notify(EventQueueListener::Pushed);
}

lang::analytics::Event EventQueue::pop()
{
    lang::analytics::Event event;
    bool batch = false;
    {
        lang::Mutex::Lock lock(m_eventsMutex);
        // Checked under the same lock as the removal, since another thread may empty the queue
        // after a caller's empty() returned false.
        if (m_events.empty())
            throw Exception("Tried to pop empty queue");
        event = m_events.front();
        m_events.pop_front();
        if (++m_popCount >= m_batchSize)
        {
            m_popCount = 0;
            batch = true;
        }
    }
    if (batch)
        notify(EventQueueListener::Popped);
    return event;
}

size_t EventQueue::size()
{
    lang::Mutex::Lock lock(m_eventsMutex);
    return m_events.size();
}

void EventQueue::addListener(EventQueueListener* listener)
{
    lang::Mutex::Lock lock(m_listenersMutex);
    m_listeners.insert(listener);
}

void EventQueue::removeListener(EventQueueListener* listener)
{
    lang::Mutex::Lock lock(m_listenersMutex);
    m_listeners.erase(listener);
}

void EventQueue::notify(int kind)
{
    lang::Mutex::Lock lock(m_listenersMutex);
    for (EventQueueListener* listener : m_listeners)
        listener->onQueueEvent(kind);
}

}
}
