/*
 * Runs a gate that lets in either many object readers or one safe point, using a mutex, a
 * condition variable and two depth counters per thread. Nested scopes change only their thread's
 * counters, so a scope must end on the thread that created it.
 */
#include "Platform/Managed/SafePoint.h"

#include <condition_variable>
#include <mutex>

namespace managed {

namespace {
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int readers = 0;
    int waitingSafePoints = 0;
    bool safePointHeld = false;
};

Gate& GetGate() {
    static Gate* gate = new Gate();  // lives to the end of the process
    return *gate;
}

thread_local int t_ReadDepth = 0;
thread_local int t_SafePointDepth = 0;
}  // namespace

ObjectReadScope::ObjectReadScope() {
    // A thread that holds the safe point itself, or is already inside a read, goes straight in.
    if (t_ReadDepth++ > 0 || t_SafePointDepth > 0) return;
    Gate& gate = GetGate();
    std::unique_lock<std::mutex> lock(gate.mutex);
    // A waiting safe point blocks new readers too, so the reader count can only fall until it gets
    // its turn.
    gate.changed.wait(lock, [&] { return !gate.safePointHeld && gate.waitingSafePoints == 0; });
    ++gate.readers;
    m_Entered = true;
}

ObjectReadScope::~ObjectReadScope() {
    --t_ReadDepth;
    if (!m_Entered) return;
    Gate& gate = GetGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    if (--gate.readers == 0) gate.changed.notify_all();
}

bool ObjectReadScope::IsInside() { return t_ReadDepth > 0; }

SafePoint::SafePoint() {
    // Returns before the depth is raised; the destructor sees m_Held false and leaves the depth
    // alone.
    if (t_ReadDepth > 0) return;
    if (t_SafePointDepth++ > 0) {
        m_Held = true;
        return;
    }
    Gate& gate = GetGate();
    std::unique_lock<std::mutex> lock(gate.mutex);
    ++gate.waitingSafePoints;
    gate.changed.wait(lock, [&] { return gate.readers == 0 && !gate.safePointHeld; });
    --gate.waitingSafePoints;
    gate.safePointHeld = true;
    m_Held = true;
}

SafePoint::~SafePoint() {
    if (!m_Held) return;
    if (--t_SafePointDepth > 0) return;
    Gate& gate = GetGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.safePointHeld = false;
    gate.changed.notify_all();
}

}  // namespace managed
