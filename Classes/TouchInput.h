#pragma once
// The shell's touch input: the platform's touch batches become a table of 128
// touch slots whose finger IDs are the slot numbers, reused lowest first. Once
// per frame, before the player loop, ProcessInputFrame settles the phases of
// the frame (a tap that began and ended between two frames is reported as
// began, then as ended; a touch without events is stationary), takes the
// snapshot that the engine's touch queries read during the frame, and drives
// the simulated mouse and the game-controller poll. Views may ask for their
// touches to be ignored or measured in the main view. Main thread.

#include <cstdint>

#include "Platform/UIKit/Touch.h"
#include "Runtime/Input/ShellTouchHooks.h"

namespace uikit
{
class View;
}

namespace TouchInput
{
constexpr int kMaxTouches = 128;

// One slot of the touch table; its first ten words are the engine's touch record.
struct TouchSlot
{
    Touch record;
    // The platform touch's identity; 0 marks a free slot.
    uint64_t touch = 0;
    // The input frame in which the slot last changed.
    uint32_t updateFrame = 0;
    // Seconds.
    float lastEventTime = 0.0f;
    // 0, or the end (3 or 4) that arrived in the frame the touch began in.
    int32_t pendingEndPhase = 0;
    // The left mouse button standing in for a finger.
    bool mouse = false;
};

enum ViewTouchMode
{
    kIgnoreTouches = 0,
    kMainViewCoordinates = 1,
};

// One batch (any phases) with the event's full set of touches.
void ProcessTouchEvents(const uikit::TouchList& touches, const uikit::TouchEvent& event);
// Removes the view from both sets, then mode 0 ignores its touches and mode 1
// measures them in the main view; other modes leave it in neither.
void SetViewTouchProcessing(const uikit::View* view, int mode);
void RemoveViewTouchProcessing(const uikit::View* view);

// Once per frame, not while the player is paused.
void ProcessInputFrame();

// Touches updated in the last processed frame.
unsigned GetTouchCount();
// The index-th of them in ascending finger ID; false (output untouched) past the count.
bool GetTouchRecord(unsigned index, Touch& output);
// Whether the index-th of them is the mouse's left button; false past the count.
bool IsMouseTouch(unsigned index);
// Touches of the snapshot that have neither ended nor been cancelled.
unsigned GetActiveTouchCount();

// Engine start: frame counter 1, no touches, no acceleration samples.
void InputInit();
// Engine clean-up: no touches, no samples, no device-orientation notifications.
void InputShutdown();
void ResetTouches();
// Both view sets emptied too (tests).
void ResetTouchInputForTesting();

// Screen pixels (origin bottom left) of a point of the view (points, origin top left).
Vector2f TouchToScreenPosition(const uikit::View* view, uikit::Point point);

uint32_t GetInputFrame();
// The live table and its active count (inspection by tests and fuzzers).
const TouchSlot& GetLiveSlot(int index);
int GetLiveCount();
}  // namespace TouchInput
