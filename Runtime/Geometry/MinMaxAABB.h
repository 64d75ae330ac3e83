#pragma once
#include <limits>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3f.h"

// Axis-aligned box as minimum and maximum corners. The empty box has min +∞ and max −∞.
struct MinMaxAABB
{
    Vector3f min;
    Vector3f max;

    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& mn, const Vector3f& mx) : min(mn), max(mx) {}
    explicit MinMaxAABB(const AABB& box) : min(box.GetMin()), max(box.GetMax()) {}

    void Init()
    {
        const float inf = std::numeric_limits<float>::infinity();
        min = Vector3f(inf, inf, inf);
        max = Vector3f(-inf, -inf, -inf);
    }
    // Empty when the minimum is all +∞ or the maximum all −∞.
    bool IsEmpty() const;
    void Encapsulate(const Vector3f& p)
    {
        min = Min(min, p);
        max = Max(max, p);
    }
    AABB ToAABB() const
    {
        AABB box;
        box.SetMinMax(min, max);
        return box;
    }

    // (min x, min y, min z), (max x, min y, min z), (max x, max y, min z), (min x, max y, min z), then the
    // same four with max z.
    void GetVertices(Vector3f out[8]) const;
    static MinMaxAABB Combine(const MinMaxAABB& a, const MinMaxAABB& b);
};
