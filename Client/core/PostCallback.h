#pragma once
// Result delivery: worker threads hand results back as callbacks that run on
// the thread pumping the framework's event queue. Each callback is posted for
// an owner; an owner that goes away calls removeCallbackOwner, and its
// callbacks still queued are dropped instead of run.
//
// A callback belongs to the registration its owner had when it was posted:
// removing an owner ends that registration and the owner's next post starts a
// new one. So a new object at a dead owner's address never runs the dead
// object's callbacks, and a post made after removal still runs.

#include <functional>

namespace svc {

// Any thread. The callback runs on the pumping thread once the pump has
// advanced `delaySeconds`, in posting order with the others due.
void postCallbackDelayed(const void* owner, const std::function<void()>& callback, float delaySeconds);
void postCallback(const void* owner, const std::function<void()>& callback);

// Drops the owner's queued callbacks; null drops everyone's.
void removeCallbackOwner(const void* owner);

}
