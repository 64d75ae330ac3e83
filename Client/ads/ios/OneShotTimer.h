#pragma once
// A timer that fires once on the main run loop after a number of seconds,
// unless it is cancelled, started again or destroyed first. Without a run
// loop it never fires. Main thread.

#include <functional>
#include <memory>

namespace svc {
namespace ads {

class OneShotTimer
{
public:
    OneShotTimer() = default;
    ~OneShotTimer() { cancel(); }
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // Replaces a pending firing.
    void start(double seconds, std::function<void()> fire);
    void cancel() { m_pending.reset(); }
    bool isPending() const { return m_pending != nullptr; }

private:
    std::shared_ptr<bool> m_pending;
};

}
}
