#pragma once
// Keyframe: one key of a curve (time, value, incoming and outgoing slope), the engine's key layout.
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

struct Keyframe {
    MANAGED_VALUE_TYPE(Keyframe)
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;

    constexpr Keyframe() = default;
    // Both slopes 0.
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inSlope_, float outSlope_)
        : time(time_), value(value_), inSlope(inSlope_), outSlope(outSlope_) {}

    float get_time() const { return time; }
};

static_assert(sizeof(Keyframe) == 16, "the engine reads keys directly");

}  // namespace ZelvoEngine
