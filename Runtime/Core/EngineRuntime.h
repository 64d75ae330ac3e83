#pragma once
// Start and stop of the engine runtime on the main thread: the main thread
// attaches to the memory manager (which sets up the allocators) and detaches
// again at process exit (which tears them down).

typedef void (*EngineRuntimeStep)();

// The steps later subsystems plug in: one after the main thread has
// attached, two clean-ups before it detaches. Null steps are skipped.
void SetEngineRuntimeSteps(EngineRuntimeStep startup, EngineRuntimeStep firstCleanup,
                           EngineRuntimeStep secondCleanup);

// Runs once; later calls return at once. Records the calling thread as the
// main thread and registers StopEngineRuntime to run at process exit.
void StartEngineRuntime();
// Only acts after StartEngineRuntime: runs the clean-ups, the final frame
// maintenance and the main thread's detach.
void StopEngineRuntime();
bool IsEngineRuntimeStarted();
