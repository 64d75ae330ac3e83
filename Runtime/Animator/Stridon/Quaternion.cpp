/*
 * Converts three orthonormal axes to a unit quaternion, dividing by a component known to be large
 * so that no division comes near zero.
 */
#include "Runtime/Animator/Stridon/Quaternion.h"

#include <cmath>

namespace stridon
{
float4 RotationFromAxes(const float4& x, const float4& y, const float4& z)
{
    const float trace = x.x + y.y + z.z;
    float4 q;
    // The trace is 4w² - 1, so w is above one half here. The identity has trace 3, s = 0.25 and w
    // = 1.
    if (trace > 0)
    {
        const float s = 0.5f / std::sqrt(trace + 1);
        q = {(y.z - z.y) * s, (z.x - x.z) * s, (x.y - y.x) * s, 0.25f / s};
    }
    else if (x.x > y.y && x.x > z.z)
    {
        // Here s is 4 times q.x: a half turn about X gives s = 4 and q = (1, 0, 0, 0).
        const float s = 2 * std::sqrt(1 + x.x - y.y - z.z);
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    }
    else if (y.y > z.z)
    {
        const float s = 2 * std::sqrt(1 + y.y - x.x - z.z);
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    }
    else
    {
        const float s = 2 * std::sqrt(1 + z.z - x.x - y.y);
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return QuatNormalize(q);
}
}  // namespace stridon
