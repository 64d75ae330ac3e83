#pragma once
// Waiting on a condition that another thread makes true, for state that has no
// event to wait on (a request's received bytes): checks it again and again,
// yielding in between, never sleeping a fixed time.

#include <chrono>
#include <thread>

namespace testsupport {

// True once the condition holds; false when the timeout passed first.
template <class Condition>
bool WaitFor(Condition condition, double timeoutSeconds = 20.0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}
