#pragma once
// What the core needs to know about the machine: processor count and the
// time since start-up.

// The processors the system reports online; never cached.
int GetProcessorCount();
// Seconds since the first call (which returns 0), from the monotonic clock.
double GetTimeSinceStartup();
