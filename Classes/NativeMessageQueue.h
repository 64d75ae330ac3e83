#pragma once
// Native code's one way to script code: SendMessage queues a text for a method
// of a named game object, from any thread, and returns at once; the player
// loop's shell step delivers the whole queue on the main thread once per frame,
// after rendering. A receiver on the main thread may send again during the
// drain: its message comes later in the same drain. Another thread's send
// waits for the drain to end and is delivered in the next frame.

struct NativeMessageQueue;

// Copies the three texts (null counts as empty) and appends them.
void SendMessage(const char* objectName, const char* methodName, const char* message);

// Made on first use, by whichever thread comes first; never destroyed.
NativeMessageQueue& GetNativeMessageQueue();

// Main thread: delivers every queued message in order and empties the queue.
// An object that is missing or inactive prints "SendMessage: object %s not
// found!"; one whose script components lack the method prints "SendMessage:
// object %s does not have receiver for function %s!".
void ProcessSendMessageQueue(NativeMessageQueue& queue);
