/*
 * Cuts convex polygons by planes and uses the result for projected bounds and for an extruded
 * point set. ClipPolygonByPlane is the shared step: it writes the kept outline and separately
 * appends the points where edges cross the plane. ClipFrustumToBoxAndExtrude runs the frustum's
 * faces through the box planes one after another, feeding each plane's output to the next, then
 * casts a ray from each surviving point to the box surface. Callers own the buffers and must size
 * them for the worst case.
 */
#include "Runtime/Geometry/ConvexClipping.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4f.h"

bool ClipPolygonByPlane(int pointCount, const Vector3f* points, const Plane& plane, int& outCount, Vector3f* outPoints,
                        int& crossingCount, Vector3f* crossingPoints)
{
    // Only outCount restarts; crossingCount is left alone so that a caller can gather the
    // crossings of several polygons in one array, and so must start it at 0 itself.
    outCount = 0;
    if (pointCount <= 2)
        return false;
    for (int k = 0; k < pointCount; ++k)
    {
        // Each edge emits its crossing and then its second point if that is inside, so a kept
        // vertex is written once, by the edge that ends at it. For the square from -1 to 1 cut by
        // x ≥ 0, starting at (-1, -1), the output is (0, -1), (1, -1), (1, 1), (0, 1), with two
        // crossings.
        const Vector3f& first = points[k];
        const Vector3f& second = points[(k + 1) % pointCount];
        bool firstInside = plane.GetDistanceToPoint(first) >= 0.0f;
        bool secondInside = plane.GetDistanceToPoint(second) >= 0.0f;
        Vector3f crossing;
        if (firstInside && secondInside)
        {
            outPoints[outCount++] = second;
        }
        else if (firstInside)
        {
            // The intersection can still fail when both ends are almost equally far from the
            // plane; the crossing is then left out of both lists.
            if (IntersectSegmentPlane(first, second, plane, crossing))
            {
                outPoints[outCount++] = crossing;
                crossingPoints[crossingCount++] = crossing;
            }
        }
        else if (secondInside)
        {
            if (IntersectSegmentPlane(first, second, plane, crossing))
            {
                outPoints[outCount++] = crossing;
                crossingPoints[crossingCount++] = crossing;
            }
            outPoints[outCount++] = second;
        }
    }
    return outCount > 0;
}

void ClipPolygonsAndProjectBounds(const Vector3f* points, const uint8_t* vertexCounts, int polygonCount, const Plane& plane,
                                  const Matrix4x4f& matrix, MinMaxAABB& bounds)
{
    // A polygon has at most 255 points; clipping can at most double them.
    Vector3f clipped[2 * 255];
    // An edge yields at most one crossing, and the count restarts for each polygon, so one slot
    // per vertex is enough.
    Vector3f crossings[255];
    for (int i = 0; i < polygonCount; ++i)
    {
        int count = vertexCounts[i];
        int clippedCount = 0, crossingCount = 0;
        if (ClipPolygonByPlane(count, points, plane, clippedCount, clipped, crossingCount, crossings))
        {
            for (int k = 0; k < clippedCount; ++k)
            {
                Vector3f projected;
                matrix.PerspectiveMultiplyPoint3(clipped[k], projected);
                bounds.Encapsulate(projected);
            }
        }
        // Advances even when the polygon was clipped away, since the points lie back to back.
        points += count;
    }
    // If nothing was added to empty bounds, they stay empty here: max(+∞, -1) is +∞ and min(-∞, 1)
    // is -∞. The z range is not limited.
    bounds.min.x = std::max(bounds.min.x, -1.0f);
    bounds.min.y = std::max(bounds.min.y, -1.0f);
    bounds.max.x = std::min(bounds.max.x, 1.0f);
    bounds.max.y = std::min(bounds.max.y, 1.0f);
}

namespace convex_clipping_detail
{
// Polygons stored back to back; counts[i] gives the length of polygon i, so its start is the sum
// of the counts before it.
struct PolygonSet
{
    std::vector<Vector3f> points;
    std::vector<int> counts;

    void Add(const Vector3f* p, int count)
    {
        points.insert(points.end(), p, p + count);
        counts.push_back(count);
    }
};

void GetBoxPlanes(const MinMaxAABB& box, Plane planes[6])
{
    // Normals point into the box, so the distance is ≥ 0 inside. With min.y = 2 and max.y = 4, a
    // point at y = 5 gets 3 from the first plane and -1 from the second.
    planes[0] = Plane(Vector3f(0, 1, 0), -box.min.y);
    planes[1] = Plane(Vector3f(0, -1, 0), box.max.y);
    planes[2] = Plane(Vector3f(1, 0, 0), -box.min.x);
    planes[3] = Plane(Vector3f(-1, 0, 0), box.max.x);
    planes[4] = Plane(Vector3f(0, 0, 1), -box.min.z);
    planes[5] = Plane(Vector3f(0, 0, -1), box.max.z);
}

// Exit parameter of the ray p + t·dir (t ≥ 0) through the box; false when it misses.
bool FindBoxExit(const Vector3f& p, const Vector3f& dir, const MinMaxAABB& box, float& tExit)
{
    const float kInfinity = 1e30f;
    // Starting at 0 rather than -∞ confines the test to the forward half of the line.
    float tEnter = 0.0f;
    tExit = kInfinity;
    for (int axis = 2; axis >= 0; --axis)
    {
        // Avoids dividing by a vanishing component: such a ray stays in its slab or never enters
        // it.
        if (std::fabs(dir[axis]) <= 1e-10f)
        {
            if (p[axis] < box.min[axis] || p[axis] > box.max[axis])
                return false;
            continue;
        }
        float t1 = (box.min[axis] - p[axis]) / dir[axis];
        float t2 = (box.max[axis] - p[axis]) / dir[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        if (tEnter > tExit)
            return false;
    }
    return true;
}
}

void ClipFrustumToBoxAndExtrude(const Vector3f frustumPoints[8], const Vector3f& direction, const MinMaxAABB& box,
                                std::vector<Vector3f>& outPoints)
{
    using namespace convex_clipping_detail;
    Plane planes[6];
    GetBoxPlanes(box, planes);

    // Indices follow the frustum point order: near, far, then the sides at clip x = -1, x = 1, y =
    // -1 and y = 1.
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    PolygonSet current;
    for (const auto& face : kFaces)
    {
        Vector3f quad[4] = {frustumPoints[face[0]], frustumPoints[face[1]], frustumPoints[face[2]], frustumPoints[face[3]]};
        current.Add(quad, 4);
    }

    std::vector<Vector3f> clipped, crossings;
    for (int i = 0; i < 6; ++i)
    {
        PolygonSet next;
        // One slot per stored point covers the crossings of all polygons together, as each polygon
        // has as many edges as points.
        crossings.assign(current.points.size(), Vector3f());
        int crossingCount = 0;
        size_t offset = 0;
        for (int count : current.counts)
        {
            clipped.resize(size_t(count) * 2);
            int clippedCount = 0;
            if (ClipPolygonByPlane(count, &current.points[offset], planes[i], clippedCount, clipped.data(), crossingCount,
                                   crossings.data()))
                next.Add(clipped.data(), clippedCount);
            offset += size_t(count);
        }
        // The cut surface closes the clipped volume; its counts are stored in a byte elsewhere.
        if (i < 5 && crossingCount > 0 && crossingCount <= 255)
            next.Add(crossings.data(), crossingCount);
        // The polygons left by this plane, plus any cut surface, are the input for the next. The
        // last plane adds no cut surface because only points are read afterwards, and its
        // crossings are already in the clipped polygons.
        current = std::move(next);
    }
    if (current.counts.empty())
        return;

    outPoints.reserve(outPoints.size() + current.points.size() * 2);
    Vector3f extrusion = -direction;
    for (const Vector3f& p : current.points)
    {
        outPoints.push_back(p);
        // A point that rounding has put just outside the box can miss it; then only the point
        // itself is added.
        float tExit;
        if (FindBoxExit(p, extrusion, box, tExit))
            outPoints.push_back(p + extrusion * tExit);
    }
}
