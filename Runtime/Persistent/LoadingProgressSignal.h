#pragma once
// The loading thread's signal to the main thread that something it may act
// on is ready: objects waiting to be integrated, an operation waiting for its
// activation, an operation finished. A main thread that must finish all
// loading now waits on it instead of polling.
//
// Read the count, look at the state, and wait only while the count is still
// the one read: a signal given in between is never missed.

#include <cstdint>

uint64_t GetLoadingProgressCount();
// Any thread.
void SignalLoadingProgress();
// Returns at the first signal after `seen`, or when the timeout ends.
void WaitForLoadingProgress(uint64_t seen, double timeoutSeconds);
