#pragma once
// Moving work to the main thread, as the services do with answers of the
// platform layers that complete on threads of their own: the task runs in a
// later turn of the application's main run loop. Without an application there
// is no main thread to move to, and the task runs at once. Any thread.

#include <functional>

namespace svc {

void runOnMainQueue(std::function<void()> task);
// Main thread: the task runs in a turn at least that many seconds later, on
// the run loop's clock; false (and nothing runs) without an application.
bool runOnMainQueueAfter(double seconds, std::function<void()> task);

}
