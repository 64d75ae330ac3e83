#pragma once

#include <functional>

namespace svc {

// Runs the work on a new thread that nobody joins. Throws lang::Exception
// when the thread cannot be made.
void startDetachedWorker(const std::function<void()>& work);

}
