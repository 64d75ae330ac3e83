/*
 * Delays a callback by posting closures to the event pump. A posted closure is not withdrawn:
 * start and stop raise a generation number in the shared state, and a closure carrying an older
 * number does nothing when it runs.
 */
#include "Quillon/source/pf/PumpTimer.h"

#include "Quillon/source/lang/EventPump.h"

namespace pf {

struct PumpTimer::State
{
    std::function<void()> callback;
    unsigned generation = 0;
    bool active = false;
    bool repeats = false;
    float seconds = 0.0f;
};

PumpTimer::PumpTimer(std::function<void()> callback) : m_state(std::make_shared<State>())
{
    m_state->callback = std::move(callback);
}

PumpTimer::~PumpTimer()
{
    stop();
}

void PumpTimer::setCallback(std::function<void()> callback)
{
    m_state->callback = std::move(callback);
}

void PumpTimer::start(float seconds, bool repeats)
{
    ++m_state->generation;
    m_state->active = true;
    m_state->repeats = repeats;
    m_state->seconds = seconds;
    schedule(m_state, m_state->generation);
}

void PumpTimer::stop()
{
    ++m_state->generation;
    m_state->active = false;
}

bool PumpTimer::isActive() const
{
    return m_state->active;
}

void PumpTimer::schedule(const std::shared_ptr<State>& state, unsigned generation)
{
    // Held weakly, so a waiting closure does not keep the state alive once the timer is destroyed.
    std::weak_ptr<State> weak = state;
    lang::event::postDelay(state->seconds, lang::event::processEvent, std::function<void()>([weak, generation]() {
                               std::shared_ptr<State> held = weak.lock();
                               // Starting twice in a row posts closures numbered 1 and 2; the
                               // first finds generation 2 and returns.
                               if (!held || held->generation != generation || !held->active)
                                   return;
                               // Settled before the callback runs, so a stop() or start() made
                               // inside the callback has the last word.
                               if (held->repeats)
                                   schedule(held, generation);
                               else
                                   held->active = false;
                               // A copy: the callback may restart, stop or destroy its timer.
                               const std::function<void()> callback = held->callback;
                               if (callback)
                                   callback();
                           }));
}

}
