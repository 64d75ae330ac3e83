#pragma once
// The event pump and the process event. Work on other threads comes back to the
// pumping thread by posting a function to the process event; while a pump runs,
// the process event's one listener simply calls the function it is given.

#include <cstddef>
#include <functional>

#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Functor.h"

namespace lang {
namespace event {

using ProcessEvent = Event<void(std::function<void()>)>;
extern ProcessEvent processEvent;

// Runs the posted calls that are due after `elapsed` more seconds, in posting
// order. A call that throws leaves the pump; the next pump resumes after it.
void process(float elapsed);
// How many posted calls wait for the next pump to take them (posted since the last one, from any
// thread): a frame loop can tell that another thread's result has arrived.
size_t waitingCallCount();

}
}
