#pragma once
// Calls into script code that a native thread needs (platform callbacks, completion handlers):
// script code runs on the main thread only, so such a thread queues the call here and the player
// loop runs the queue once per frame. Any thread may queue; calls run in queue order.
#include <functional>

void QueueScriptCallForMainThread(std::function<void()> call);
// Main thread: runs every call queued before this pass began; calls queued meanwhile wait for the next.
void RunQueuedScriptCalls();
int GetQueuedScriptCallCount();
// Drops what is queued (shut-down).
void ClearQueuedScriptCalls();
