#pragma once
// Small helpers shared by the clients of the text layout: the alignment of an
// anchor's column, pixel snapping and float-to-integer conversion that
// cannot overflow.

#include <cmath>
#include <cstdint>

// Anchors 0..8 run row by row (upper, middle, lower) through the columns left, centre, right.
inline int32_t AnchorColumn(int32_t anchor)
{
    return anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
}

// std::floor without the library call the baseline instruction set needs for it: the same
// result for every float, signed zeros, infinities and NaN included.
inline float FloorToWhole(float value)
{
    // From 2^23 on every float is whole; infinities and NaN come back as they are.
    if (!(std::fabs(value) < 8388608.0f))
        return value;
    // Truncation rounds negative values up: one less then, chosen without a branch.
    const int32_t truncated = static_cast<int32_t>(value);
    const int32_t floored = truncated - (static_cast<float>(truncated) > value ? 1 : 0);
    return std::copysign(static_cast<float>(floored), value);
}

inline float SnapToPixel(float value, bool snap)
{
    return snap ? FloorToWhole(value + 0.5f) : value;
}

// Truncated toward zero; what no 32-bit integer holds (NaN too) reads as 0.
inline int32_t TruncateToInt(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    return static_cast<int32_t>(value);
}
