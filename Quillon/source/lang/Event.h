#pragma once
// Typed events. Code listens with a handler and keeps the returned Link; other
// code calls the event now, or posts it to run in the next event pump
// (lang::event::process). Only posting may happen on any thread; listening,
// calling and the pump belong to the thread that pumps.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Ptr.h"

namespace lang {
namespace event {

// The next event identifier; the first is 1.
int32_t newEventId();

template <class Signature>
class Event
{
public:
    Event() : m_id(newEventId()) {}
    int32_t getId() const { return m_id; }
    bool operator<(const Event& other) const { return m_id < other.m_id; }
    bool operator==(const Event& other) const { return m_id == other.m_id; }

private:
    int32_t m_id;
};

namespace detail {

// Appends a call to the pending list under its lock; any thread.
void enqueueCall(std::function<void()> function, float delay);

template <class Signature>
class EventHandle : public Object
{
public:
    EventHandle(Link* owner, const std::function<Signature>& function) : link(owner), handler(function) {}
    ~EventHandle() override
    {
        if (link != nullptr)
            link->disconnect();
    }

    Link* link;  // null once cut off
    std::function<Signature> handler;
};

enum DispatchState : int32_t
{
    Idle = 0,
    Dispatching = 1,
    DispatchingWithCutOffs = 2,
};

template <class Signature>
struct StorageState
{
    std::vector<Ptr<EventHandle<Signature>>> handles;  // in listen order
    int32_t dispatchState = Idle;
};

// One handler table per signature; entries stay until exit.
template <class Signature>
std::map<Event<Signature>, StorageState<Signature>>& getTable()
{
    static std::map<Event<Signature>, StorageState<Signature>> table;
    return table;
}

template <class Signature>
StorageState<Signature>* getStorage(const Event<Signature>& event, bool create)
{
    auto& table = getTable<Signature>();
    auto found = table.find(event);
    if (found != table.end())
        return &found->second;
    if (!create)
        return nullptr;
    return &table[event];
}

template <class Signature>
Link::Status connect(StorageState<Signature>& state, const std::function<Signature>& handler, Link& link,
                     Link::Status request)
{
    const Link::Status status = link.getStatus();
    if (request == Link::Listening && status == Link::Idle)
    {
        state.handles.push_back(new EventHandle<Signature>(&link, handler));
        return Link::Listening;
    }
    if (request == Link::Idle && status == Link::Listening)
    {
        auto found = std::find_if(state.handles.begin(), state.handles.end(),
                                  [&link](const Ptr<EventHandle<Signature>>& handle) { return handle->link == &link; });
        if (found == state.handles.end())
            return Link::Idle;
        if (state.dispatchState != Idle)
        {
            // A dispatch is walking the vector: leave the handle in place, skipped,
            // and let the dispatch remove it when it ends.
            (*found)->link = nullptr;
            state.dispatchState = DispatchingWithCutOffs;
        }
        else
        {
            state.handles.erase(found);
        }
        return Link::Idle;
    }
    return status;
}

template <class Signature>
class DispatchScope
{
public:
    explicit DispatchScope(StorageState<Signature>& state) : m_state(state) { m_state.dispatchState = Dispatching; }
    ~DispatchScope()
    {
        if (m_state.dispatchState == DispatchingWithCutOffs)
        {
            auto& handles = m_state.handles;
            handles.erase(std::remove_if(handles.begin(), handles.end(),
                                         [](const Ptr<EventHandle<Signature>>& handle) { return handle->link == nullptr; }),
                          handles.end());
        }
        m_state.dispatchState = Idle;
    }

private:
    StorageState<Signature>& m_state;
};

template <class T>
struct Same
{
    using type = T;
};

}

template <class Signature, class Handler>
Ptr<Link> listen(const Event<Signature>& event, Handler handler)
{
    detail::StorageState<Signature>* state = detail::getStorage(event, true);
    std::function<Signature> function(std::move(handler));
    Ptr<Link> link = new Link([state, function](Link& self, Link::Status request) {
        return detail::connect(*state, function, self, request);
    });
    link->invokeHandler();
    return link;
}

// Runs the event's handlers now, in listen order. Handlers added during the
// call wait for the next one; a handler stopped before its turn is skipped.
template <class Result, class... Params>
void call(const Event<Result(Params...)>& event, typename detail::Same<Params>::type... arguments)
{
    using Signature = Result(Params...);
    detail::StorageState<Signature>* state = detail::getStorage(event, false);
    if (state == nullptr || state->handles.empty())
        return;
    detail::DispatchScope<Signature> scope(*state);
    const size_t count = state->handles.size();
    for (size_t i = 0; i < count && i < state->handles.size(); ++i)
    {
        // Held for the call, so a handler that stops its own link stays valid.
        Ptr<detail::EventHandle<Signature>> handle = state->handles[i];
        if (handle->link != nullptr)
            handle->handler(arguments...);
    }
}

template <class Result, class... Params>
void postDelay(float delay, const Event<Result(Params...)>& event, typename detail::Same<Params>::type... arguments)
{
    detail::enqueueCall([event, arguments...]() { call(event, arguments...); }, delay);
}

template <class Result, class... Params>
void post(const Event<Result(Params...)>& event, typename detail::Same<Params>::type... arguments)
{
    postDelay(0.0f, event, arguments...);
}

}
}
