/*
 * Ties each posted callback to a numbered registration of its owner and checks that registration
 * again when the event pump runs the callback. Posting finds or creates the registration under the
 * mutex and queues a wrapper holding a copy of it. Removal only erases registrations: the wrappers
 * stay queued and do nothing when their turn comes.
 */
#include "Client/core/PostCallback.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Mutex.h"

namespace svc {

namespace {

struct Registration
{
    const void* owner;
    // Tells apart successive registrations at one address. An owner posts and gets 1, is removed,
    // posts again and gets 2: the queued wrapper carrying 1 no longer matches and is dropped,
    // while the one carrying 2 runs.
    uint64_t number;
};

struct CallbackOwners
{
    lang::Mutex mutex;
    std::vector<Registration> registrations;
    uint64_t lastNumber = 0;

    bool isCurrent(const Registration& registration)
    {
        lang::Mutex::Lock lock(mutex);
        return std::any_of(registrations.begin(), registrations.end(), [&registration](const Registration& r) {
            // Both must match, since the address alone could belong to a newer registration.
            return r.owner == registration.owner && r.number == registration.number;
        });
    }
};

// Never destroyed: detached workers may still post while the process exits.
CallbackOwners& callbackOwners()
{
    static CallbackOwners* owners = new CallbackOwners();
    return *owners;
}

}

void postCallbackDelayed(const void* owner, const std::function<void()>& callback, float delaySeconds)
{
    CallbackOwners& owners = callbackOwners();
    lang::Mutex::Lock lock(owners.mutex);
    auto found = std::find_if(owners.registrations.begin(), owners.registrations.end(),
                              [owner](const Registration& r) { return r.owner == owner; });
    // An owner already registered keeps its number, so one removal drops all its queued callbacks
    // together.
    if (found == owners.registrations.end())
    {
        owners.registrations.push_back({owner, ++owners.lastNumber});
        found = owners.registrations.end() - 1;
    }
    // A copy, because the vector may reallocate or lose the entry before the wrapper runs.
    const Registration registration = *found;
    std::function<void()> wrapper = [registration, callback]() {
        // Looked up and released before the call, so the callback may post or remove.
        if (callbackOwners().isCurrent(registration))
            callback();
    };
    lang::event::postDelay(delaySeconds, lang::event::processEvent, std::move(wrapper));
}

void postCallback(const void* owner, const std::function<void()>& callback)
{
    postCallbackDelayed(owner, callback, 0.0f);
}

void removeCallbackOwner(const void* owner)
{
    CallbackOwners& owners = callbackOwners();
    lang::Mutex::Lock lock(owners.mutex);
    if (owner == nullptr)
    {
        // lastNumber is not reset: restarting at 1 could make a callback queued earlier match a
        // new registration.
        owners.registrations.clear();
        return;
    }
    auto& list = owners.registrations;
    list.erase(std::remove_if(list.begin(), list.end(), [owner](const Registration& r) { return r.owner == owner; }),
               list.end());
}

}
