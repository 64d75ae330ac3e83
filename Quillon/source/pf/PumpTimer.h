#pragma once
// A timer on the framework's event pump: its callback runs on the pumping
// thread once the pump has been given that many seconds more, and a repeating
// timer then waits its interval again. Starting again or stopping forgets the
// run already waiting; destroying the timer stops it. The pump's thread only.

#include <functional>
#include <memory>

namespace pf {

class PumpTimer
{
public:
    explicit PumpTimer(std::function<void()> callback = nullptr);
    ~PumpTimer();
    PumpTimer(const PumpTimer&) = delete;
    PumpTimer& operator=(const PumpTimer&) = delete;

    void setCallback(std::function<void()> callback);
    // Replaces a run that is waiting.
    void start(float seconds, bool repeats = false);
    void stop();
    bool isActive() const;

private:
    struct State;
    static void schedule(const std::shared_ptr<State>& state, unsigned generation);

    std::shared_ptr<State> m_state;
};

}
