#pragma once
// One frame of the engine, run by the shell on the main thread once per
// display-link callback while the player is not paused: time, loading work,
// input, the fixed steps, the script updates with the module hooks, rendering
// and presentation, and the end-of-frame bookkeeping. After each frame the
// shell checks the input manager's quit request.

#include "Runtime/Player/FrameTimings.h"

// False only when the frame was skipped for a lost graphics device.
bool PlayerLoop();
void RenderFrame(bool presentNow);
// The loop passes true: every device of this build presents at the frame end.
void PresentIfPending(bool presentAtFrameEnd);
void PresentAndResetFrameTimings();
// The finished frame's timings while the shell presents it.
const FrameTimings& GetFrameTimings();
// Whether the mouse lies on the screen, for the screen manager.
void UpdatePointerInsideScreen();

// Frames per second the script asks for; -1 until set (the shell then runs at 30).
int GetTargetFrameRate();
void SetTargetFrameRate(int frameRate);

// Counts frames; the dynamic fonts age their glyphs by it.
int GetGlobalFrameCount();
