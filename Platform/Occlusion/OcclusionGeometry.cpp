/*
 * Provides the plane and box tests on which the occlusion queries rest. Planes are taken from a
 * clip matrix and scaled to unit normals, so that the distances compared later are in world units.
 * Tests that can hide something by planes allow a tolerance, while box containment is exact.
 */
#include "Platform/Occlusion/OcclusionGeometry.h"

#include <cmath>

namespace occlusion
{
namespace geometry_detail
{
// Relative to the plane's distance, so that far-off geometry gets the same leeway.
constexpr double kPlaneTolerance = 1e-4;
constexpr float kPointTolerance = 1e-4f;

double SignedDistance(const Plane& plane, const double point[3])
{
    return plane.normal[0] * point[0] + plane.normal[1] * point[1] + plane.normal[2] * point[2] + plane.distance;
}

// A plane at distance 99 gets 1e-4 · (1 + 99) = 0.01 of leeway; one through the origin gets 1e-4.
double Tolerance(const Plane& plane)
{
    return kPlaneTolerance * (1.0 + std::fabs(static_cast<double>(plane.distance)));
}
} // namespace geometry_detail

void ExtractClipPlanes(const float m[16], Plane planes[6])
{
    // Row r of the matrix is (m[r], m[r + 4], m[r + 8], m[r + 12]).
    auto row = [m](int r, int axis) { return static_cast<double>(m[r + 4 * axis]); };
    // Each pair of entries gives the two planes of one axis: −w ≤ x becomes row 3 + row 0 ≥ 0, and
    // x ≤ w becomes row 3 − row 0 ≥ 0.
    const int rows[6] = {0, 0, 1, 1, 2, 2};
    const double signs[6] = {1, -1, 1, -1, 1, -1};
    for (int i = 0; i < 6; ++i)
    {
        double p[4];
        for (int axis = 0; axis < 4; ++axis)
            p[axis] = row(3, axis) + signs[i] * row(rows[i], axis);
        const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // A zero normal is left unscaled, which avoids dividing by zero.
        const double scale = length > 0.0 ? 1.0 / length : 1.0;
        for (int axis = 0; axis < 3; ++axis)
            planes[i].normal[axis] = static_cast<float>(p[axis] * scale);
        planes[i].distance = static_cast<float>(p[3] * scale);
    }
}

bool BoxMayPassPlanes(const TomeBox& box, const Plane* planes, int count)
{
    using namespace geometry_detail;
    for (int i = 0; i < count; ++i)
    {
        const Plane& plane = planes[i];
        // The corner farthest along the normal.
        float distance = plane.distance;
        for (int axis = 0; axis < 3; ++axis)
            distance += plane.normal[axis] * (plane.normal[axis] >= 0 ? box.maximum[axis] : box.minimum[axis]);
        if (distance < -static_cast<float>(Tolerance(plane)))
            return false;
    }
    return true;
}

bool SphereMayPassPlanes(const Sphere& sphere, const Plane* planes, int count)
{
    using namespace geometry_detail;
    const double center[3] = {sphere.center[0], sphere.center[1], sphere.center[2]};
    for (int i = 0; i < count; ++i)
        if (SignedDistance(planes[i], center) < -static_cast<double>(sphere.radius) - Tolerance(planes[i]))
            return false;
    return true;
}

bool BoxContainsPoint(const TomeBox& box, const float point[3])
{
    using geometry_detail::kPointTolerance;
    // Written as a negated conjunction so that a NaN coordinate counts as outside.
    for (int axis = 0; axis < 3; ++axis)
        if (!(point[axis] >= box.minimum[axis] - kPointTolerance && point[axis] <= box.maximum[axis] + kPointTolerance))
            return false;
    return true;
}

bool BoxesOverlap(const TomeBox& a, const TomeBox& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a.maximum[axis] < b.minimum[axis] || b.maximum[axis] < a.minimum[axis])
            return false;
    return true;
}

// There is no tolerance here because callers hide a box on the strength of containment: a box that
// sticks out slightly must not count as held.
bool BoxContainsBox(const TomeBox& outer, const TomeBox& inner)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(inner.minimum[axis] >= outer.minimum[axis] && inner.maximum[axis] <= outer.maximum[axis]))
            return false;
    return true;
}
} // namespace occlusion
