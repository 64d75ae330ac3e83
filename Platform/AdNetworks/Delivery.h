#pragma once
// The outside ad networks answer later, on the main thread: a network fake
// delivers each callback on the main run loop once its latency has passed
// (on a later turn even with none), or at once when no application runs.

#include <functional>

namespace adnetworks
{
void DeliverAfter(double seconds, std::function<void()> task);
}  // namespace adnetworks
