#pragma once
// Start-up initialisers and shutdown clean-ups registered by the modules.

typedef void (*StaticInitCallback)();

// Appends an entry to a fixed table of 40; the object is not stored.
// Returns false (and logs) when the table is full.
bool RegisterStaticInitAndCleanup(void* object, StaticInitCallback init, StaticInitCallback cleanup, int order);
// Sorts the table by ascending order and runs the init callbacks.
void RunStaticInitializers();
// Runs the clean-ups from the last entry to the first.
void RunStaticCleanups();
