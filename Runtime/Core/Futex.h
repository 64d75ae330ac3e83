#pragma once
// The kernel's wait-on-address: a thread sleeps while a 32-bit word holds an
// expected value, and another thread wakes any number of sleepers with one
// call. The building block of the engine's own sleeping primitives.

#include <atomic>
#include <cstdint>

// Sleeps while the word holds the expected value. Returns on a wake, at once
// when the word already differs, and on a signal (callers re-check and loop).
// False (and logged) only for an unexpected failure.
bool FutexWait(std::atomic<int32_t>& word, int32_t expected);
// Wakes up to count threads sleeping on the word.
void FutexWake(std::atomic<int32_t>& word, int32_t count);
