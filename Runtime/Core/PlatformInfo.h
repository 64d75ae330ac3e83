#pragma once
// What the core needs to know about the machine: processor count and the
// time since start-up.

// The processors the system reports online; never cached.
int GetProcessorCount();
// The processors this process may run on (its affinity), never more than are
// online; never cached. Workers beyond it would only take turns on the same ones.
int GetUsableProcessorCount();
// Seconds since the first call (which returns 0), from the monotonic clock.
double GetTimeSinceStartup();
