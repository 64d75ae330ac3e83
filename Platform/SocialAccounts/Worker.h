#pragma once
// The thread this layer completes its work on, as the platform's store and
// requests answer on threads of their own: tasks run one after another, in
// the order they were posted. Any thread.

#include <functional>

namespace socialaccounts
{
class Worker
{
public:
    static void Post(std::function<void()> task);
    // Returns once every task posted before the call has run.
    static void WaitUntilIdle();
};
}  // namespace socialaccounts
