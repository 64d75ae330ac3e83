#pragma once
// Identity of the calling thread and of the engine's main thread.

#include <pthread.h>

typedef pthread_t ThreadID;

ThreadID CurrentThreadID();

// Records the calling thread as the main thread. Until it is called the main
// thread is the one that ran the static initialisers.
void SetMainThreadID();
ThreadID GetMainThreadID();
bool CurrentThreadIsMainThread();
