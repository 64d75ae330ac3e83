#include "Quillon/source/lang/Analytics.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "Quillon/source/lang/Clock.h"

namespace lang {
namespace analytics {

namespace {

// The listeners as one state that is never changed once published: a log call
// delivers to the state it took, and a change publishes a new one. The old set
// goes away when its last delivery ends.
using ListenerSet = std::set<Listener*>;

struct Published
{
    std::mutex lock;  // guards `listeners`; held only to copy or swap it
    std::shared_ptr<const ListenerSet> listeners;
};

// Never destroyed: listeners of other statics may come and go during exit.
Published& published()
{
    static Published* state = new Published();
    return *state;
}

std::shared_ptr<const ListenerSet> current()
{
    std::lock_guard<std::mutex> lock(published().lock);
    return published().listeners;
}

// Replaces the state (an empty set: none) and returns the old one.
std::shared_ptr<const ListenerSet> publish(ListenerSet listeners)
{
    std::shared_ptr<const ListenerSet> next;
    if (!listeners.empty())
        next = std::make_shared<const ListenerSet>(std::move(listeners));
    std::shared_ptr<const ListenerSet> old = std::move(published().listeners);
    published().listeners = std::move(next);
    return old;
}

// This holds the last copy once no log call delivers to the retired state.
void waitForDeliveries(std::shared_ptr<const ListenerSet>& retired)
{
    while (retired && retired.use_count() > 1)
        std::this_thread::yield();
    std::atomic_thread_fence(std::memory_order_acquire);
    retired.reset();
}

}

void log(const std::string& name, const std::map<std::string, std::string>& parameters)
{
    const std::shared_ptr<const ListenerSet> listeners = current();
    if (listeners == nullptr)
        return;
    const Event event{getEpochMillis(), name, parameters};
    for (Listener* listener : *listeners)
        listener->onEvent(event);
}

void addListener(Listener* listener)
{
    std::lock_guard<std::mutex> lock(published().lock);
    const std::shared_ptr<const ListenerSet>& listeners = published().listeners;
    ListenerSet next;
    if (listeners)
    {
        if (listeners->count(listener) != 0)
            return;
        next = *listeners;
    }
    next.insert(listener);
    // Nothing to wait for: every listener of the old state still listens.
    publish(std::move(next));
}

void removeListener(Listener* listener)
{
    std::shared_ptr<const ListenerSet> retired;
    {
        std::lock_guard<std::mutex> lock(published().lock);
        const std::shared_ptr<const ListenerSet>& listeners = published().listeners;
        if (!listeners || listeners->count(listener) == 0)
            return;
        ListenerSet next = *listeners;
        next.erase(listener);
        retired = publish(std::move(next));
    }
    waitForDeliveries(retired);
}

}
}
