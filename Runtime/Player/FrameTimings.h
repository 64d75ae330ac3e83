#pragma once
// Where one frame's time went, in raw ticks of the monotonic clock (no
// conversion inside the frame). Zeroed right after each present, so the
// shell's present step reads the finished frame's values, except renderTicks,
// which still holds the previous frame's rendering.

#include <cstdint>

struct FrameTimings
{
    uint64_t fixedBehaviourTicks = 0;
    // The 3D and 2D physics step hooks of all fixed steps.
    uint64_t physicsTicks = 0;
    // Update and LateUpdate.
    uint64_t behaviourTicks = 0;
    uint64_t delayedCallTicks = 0;
    uint64_t skinningTicks = 0;
    // The animation hooks of the fixed steps and of the frame.
    uint64_t animationTicks = 0;
    // Rendering, its delayed calls, the end of the device frame and the present.
    uint64_t renderTicks = 0;
    // Stored, not added.
    int32_t fixedStepCount = 0;
};
