#pragma once
// The touches of the last processed frame, as the scripting interface reads
// them. The shell owns the touch table and installs these hooks at start-up;
// without a shell there are no touches.

#include <cstdint>

#include "Runtime/Math/Vector2f.h"

// Touch phases, as the platform numbers them.
enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

// Ten 32-bit words: the layout of the script-level touch value.
struct Touch
{
    int32_t fingerId = 0;
    // Screen pixels, origin at the bottom left.
    Vector2f position;
    // Points in the touch's view, origin at the top left.
    Vector2f rawPosition;
    Vector2f deltaPosition;
    float deltaTime = 0.0f;
    int32_t tapCount = 0;
    int32_t phase = kTouchBegan;
};
static_assert(sizeof(Touch) == 40, "ten 32-bit words");

struct ShellTouchHooks
{
    unsigned (*getTouchCount)() = nullptr;
    // False, output untouched, when the index is not below the count.
    bool (*getTouchRecord)(unsigned index, Touch& output) = nullptr;
    // Whether the index-th touch is the mouse's left button standing in for a finger.
    bool (*isMouseTouch)(unsigned index) = nullptr;
};

// Replaces both hooks; a default record removes them.
void SetShellTouchHooks(const ShellTouchHooks& hooks);

// 0 without a shell.
unsigned GetTouchCount();
// False without a shell.
bool GetTouchRecord(unsigned index, Touch& output);
// False without a shell, and past the count.
bool IsMouseTouch(unsigned index);
