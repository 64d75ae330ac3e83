#pragma once
// The cubic of one curve segment, valid for times in [time, timeEnd):
// value = d + dt * (c + dt * (b + dt * a)) with dt = t - time, per component.
// The cache is invalid while time is +infinity.

#include <cstdint>
#include <limits>

template <class T>
struct CurveCacheTpl
{
    int32_t index = 0;
    float time = std::numeric_limits<float>::infinity();
    float timeEnd = 0.0f;
    T coeff[4] = {};  // a, b, c, d

    void Invalidate()
    {
        index = 0;
        time = std::numeric_limits<float>::infinity();
    }
    bool Contains(float t) const { return time <= t && t < timeEnd; }
};
