/*
 * Handles the empty state, corner listing and union of corner-form boxes. Infinite inverted
 * corners let the first point or box merged in replace them without a special case.
 */
#include "Runtime/Geometry/MinMaxAABB.h"

bool MinMaxAABB::IsEmpty() const
{
    const float inf = std::numeric_limits<float>::infinity();
    return min == Vector3f(inf, inf, inf) || max == Vector3f(-inf, -inf, -inf);
}

void MinMaxAABB::GetVertices(Vector3f out[8]) const
{
    // Walks round each z face, so corners 2 and 3, and 6 and 7, are swapped compared with
    // AABB::GetVertices.
    out[0] = Vector3f(min.x, min.y, min.z);
    out[1] = Vector3f(max.x, min.y, min.z);
    out[2] = Vector3f(max.x, max.y, min.z);
    out[3] = Vector3f(min.x, max.y, min.z);
    out[4] = Vector3f(min.x, min.y, max.z);
    out[5] = Vector3f(max.x, min.y, max.z);
    out[6] = Vector3f(max.x, max.y, max.z);
    out[7] = Vector3f(min.x, max.y, max.z);
}

MinMaxAABB MinMaxAABB::Combine(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    if (!a.IsEmpty())
        result = a;
    if (!b.IsEmpty())
    {
        // Using both of b's corners on each side accepts a box whose min and max are reversed; a
        // is copied as it stands.
        result.min = Min(result.min, Min(b.min, b.max));
        result.max = Max(result.max, Max(b.min, b.max));
    }
    return result;
}
