#pragma once
// The analytics events waiting for the dispatcher, oldest first, at most
// 1000: a push into a full queue drops the oldest. Every batchSize-th push
// (and pop) is told to the listeners, outside the events' lock. Any thread.

#include <cstddef>
#include <deque>
#include <set>

#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Object.h"

namespace svc {
namespace analytics {

class EventQueueListener;

class EventQueue : public lang::Object
{
public:
    static const size_t Capacity = 1000;

    explicit EventQueue(size_t batchSize);
    ~EventQueue() override;

    void push(const lang::analytics::Event& event);
    // Throws svc::Exception "Tried to pop empty queue".
    lang::analytics::Event pop();
    size_t size();
    bool empty() { return size() == 0; }
    size_t capacity() const { return Capacity; }

    void addListener(EventQueueListener* listener);
    void removeListener(EventQueueListener* listener);

private:
    void notify(int kind);

    lang::Mutex m_listenersMutex;
    lang::Mutex m_eventsMutex;
    std::set<EventQueueListener*> m_listeners;
    std::deque<lang::analytics::Event> m_events;
    size_t m_batchSize;
    size_t m_pushCount;
    size_t m_popCount;
};

}
}
