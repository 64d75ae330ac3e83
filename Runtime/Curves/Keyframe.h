#pragma once
// One key of a curve: its time, value and the slopes entering and leaving it.
// A slope component of +infinity marks that side of the key as stepped.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

template <class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() : time(0.0f), value(), inSlope(), outSlope() {}
    KeyframeTpl(float time_, const T& value_) : time(time_), value(value_), inSlope(), outSlope() {}
};

// A default Quaternionf is the identity, so the slopes of a rotation key are
// zeroed explicitly.
template <>
inline KeyframeTpl<Quaternionf>::KeyframeTpl(float time_, const Quaternionf& value_)
    : time(time_), value(value_), inSlope(0.0f, 0.0f, 0.0f, 0.0f), outSlope(0.0f, 0.0f, 0.0f, 0.0f)
{
}
template <>
inline KeyframeTpl<Quaternionf>::KeyframeTpl()
    : time(0.0f), value(), inSlope(0.0f, 0.0f, 0.0f, 0.0f), outSlope(0.0f, 0.0f, 0.0f, 0.0f)
{
}

typedef KeyframeTpl<float> Keyframe;
typedef KeyframeTpl<Vector3f> KeyframeVec3;
typedef KeyframeTpl<Quaternionf> KeyframeQuat;

static_assert(sizeof(Keyframe) == 16, "stored key layout");
static_assert(sizeof(KeyframeVec3) == 40, "stored key layout");
static_assert(sizeof(KeyframeQuat) == 52, "stored key layout");
