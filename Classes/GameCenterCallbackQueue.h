#pragma once
// Game Center answers deferred to the player loop: each entry names a static method of the
// script-level GameCenterPlatform and carries its 32-bit argument (kGameCenterNoArgument: none).
// The player loop delivers the oldest entry once a frame, so n entries reach script code on n
// frames, in the order they were queued. Any thread may queue; a callback may queue more (they go
// out on later frames).

#include <cstdint>

inline constexpr int32_t kGameCenterNoArgument = -1000;

void QueueGameCenterCallback(const char* methodName, int32_t argument = kGameCenterNoArgument);
// Once a frame, near the frame's end: the oldest entry, if any, then its removal (also when the
// script method threw).
void ProcessGameCenterCallbacks();
int GetQueuedGameCenterCallbackCount();
// Drops every entry (tests).
void ClearGameCenterCallbacks();
