#pragma once
// A counting semaphore whose waits spin briefly before they sleep, and whose
// signal wakes any number of sleepers with a single call into the kernel.
// Only a wait that finds no count and a signal that finds sleepers go to the
// kernel; everything else is one atomic operation.

#include <atomic>
#include <cstdint>

class LightweightSemaphore
{
public:
    LightweightSemaphore() = default;
    LightweightSemaphore(const LightweightSemaphore&) = delete;
    LightweightSemaphore& operator=(const LightweightSemaphore&) = delete;

    // Takes one count, spinning up to the budget for one to come before it
    // sleeps. Signals interrupting the sleep do not end the wait.
    void Wait(uint32_t spinMicroseconds = 0);
    // Takes one count when there is one.
    bool TryWait();
    // Adds count and wakes up to that many sleepers at once.
    void Signal(int32_t count = 1);

private:
    // Counts not yet taken; below zero, minus the number of sleepers.
    std::atomic<int32_t> m_Count{0};
    // Wake-ups handed to sleepers and not yet taken; the word they sleep on.
    std::atomic<int32_t> m_Wakeups{0};
};
