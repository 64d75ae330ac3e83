/*
 * Answers small geometric questions about points, segments, triangles and convex polygons, plus
 * two integer helpers. Polygon loops start with the edge from the last point to the first by
 * trailing index j behind i, so edge results are numbered by their starting point. The clip and
 * the convex inside test share one signed edge test and so expect the same winding. Overlap tests
 * look for a separating axis, either directly or through outlines that must be prepared first.
 */
#include "Runtime/Navigation/TileLibrary/NavGeometry.h"

#include <cmath>

#include "Runtime/Navigation/TileLibrary/NavVector.h"

// Copies the highest set bit of v - 1 into every lower bit, then adds one. For 5, 4 becomes 7 and
// the result is 8; the initial decrement keeps 8 at 8. Above 2^31 the final addition wraps to 0.
uint32_t navNextPow2(uint32_t v)
{
    if (v == 0)
        return 1;
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Rounds down: 10 shifts through 5, 2 and 1, giving 3. Both 0 and 1 give 0.
uint32_t navIlog2(uint32_t v)
{
    uint32_t result = 0;
    while (v > 1)
    {
        v >>= 1;
        ++result;
    }
    return result;
}

// Finds which region of the triangle p projects into, trying corners and edges before the
// interior, and returns as soon as one matches.
void closestPointOnTriangle(float* out, const float* p, const float* a, const float* b, const float* c)
{
    float ab[3], ac[3], ap[3], bp[3], cp[3];
    navVsub(ab, b, a);
    navVsub(ac, c, a);
    navVsub(ap, p, a);
    const float d1 = navVdot(ab, ap), d2 = navVdot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        navVcopy(out, a);
        return;
    }
    navVsub(bp, p, b);
    const float d3 = navVdot(ab, bp), d4 = navVdot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
    {
        navVcopy(out, b);
        return;
    }
    // vc is the unscaled weight of corner c. When it is not positive, p lies on or beyond edge ab,
    // and the signs of d1 and d3 place it between the two ends.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        // d1 - d3 equals the squared length of ab. With ab 4 long and p projecting 1 along it, d1
        // is 4 and d3 is -12, so the fraction is 4 / 16 = 0.25.
        navVmad(out, a, ab, d1 / (d1 - d3));
        return;
    }
    navVsub(cp, p, c);
    const float d5 = navVdot(ab, cp), d6 = navVdot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
    {
        navVcopy(out, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        navVmad(out, a, ac, d2 / (d2 - d6));
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        float bc[3];
        navVsub(bc, c, b);
        // The two differences are the projections of p on bc measured from b and from c, and they
        // add up to the squared length of bc.
        navVmad(out, b, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return;
    }
    // Only the interior is left, so the three weights are scaled to sum to one and p drops onto
    // the triangle's plane.
    const float k = 1.0f / (va + vb + vc);
    float onAb[3];
    navVmad(onAb, a, ab, vb * k);
    navVmad(out, onAb, ac, vc * k);
}

// Narrows the range entry..exit edge by edge. On the square (0,0), (0,4), (4,4), (4,0) in x-z, a
// segment from (-2,1) to (6,1) enters at 0.25 through edge 0 and leaves at 0.75 through edge 2. An
// end that lies inside keeps its 0 or 1 and edge -1.
bool clipSegmentByPolygon2D(const float* p0, const float* p1, const float* vertices, int count, float& entry,
                            float& exit, int& entryEdge, int& exitEdge)
{
    entry = 0.0f;
    exit = 1.0f;
    entryEdge = -1;
    exitEdge = -1;
    float d[3];
    navVsub(d, p1, p0);
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* pj = &vertices[j * 3];
        const float* pi = &vertices[i * 3];
        const float ex = pi[0] - pj[0], ez = pi[2] - pj[2];
        const float denominator = d[2] * ex - d[0] * ez;
        const float numerator = ez * (p0[0] - pj[0]) - ex * (p0[2] - pj[2]);
        // A nearly parallel segment cannot cross this edge, so it is either outside for its whole
        // length or not limited by the edge at all.
        if (std::fabs(denominator) < 1e-8f)
        {
            if (numerator < 0.0f)
                return false;
            continue;
        }
        const float t = numerator / denominator;
        // A negative denominator means the segment is heading to the inner side of the edge, so t
        // can only raise entry; otherwise it can only lower exit.
        if (denominator < 0.0f)
        {
            if (t > entry)
            {
                entry = t;
                entryEdge = j;
                if (entry > exit)
                    return false;
            }
        }
        else if (t < exit)
        {
            exit = t;
            exitEdge = j;
            if (exit < entry)
                return false;
        }
    }
    return true;
}

float pointSegmentDistanceSq2D(const float* p, const float* a, const float* b, float& t)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    const float lengthSq = dx * dx + dz * dz;
    t = 0.0f;
    // Clamping makes points past either end measure to that end. The length check avoids dividing
    // by zero when a and b coincide.
    if (lengthSq > 0.0f)
        t = navClampf(((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / lengthSq, 0.0f, 1.0f);
    const float ox = a[0] + dx * t - p[0], oz = a[2] + dz * t - p[2];
    return ox * ox + oz * oz;
}

bool heightOverTriangle(const float* p, const float* a, const float* b, const float* c, float& height)
{
    float ca[3], ba[3], pa[3];
    navVsub(ca, c, a);
    navVsub(ba, b, a);
    navVsub(pa, p, a);
    const float d00 = navVdot2D(ca, ca), d01 = navVdot2D(ca, ba), d02 = navVdot2D(ca, pa);
    const float d11 = navVdot2D(ba, ba), d12 = navVdot2D(ba, pa);
    const float k = 1.0f / (d00 * d11 - d01 * d01);
    // u is the weight of c and v that of b; a takes the rest. With a at height 1, c at 3, u 0.5
    // and v 0, the height is 2. It is left unwritten when p misses the triangle.
    const float u = (d11 * d02 - d01 * d12) * k;
    const float v = (d00 * d12 - d01 * d02) * k;
    const float tolerance = 1e-4f;
    if (v >= -tolerance && u >= -tolerance && u + v <= 1.0f + tolerance)
    {
        height = a[1] + u * ca[1] + v * ba[1];
        return true;
    }
    return false;
}

bool isInsideConvexPolygon2D(const float* p, const float* vertices, int count)
{
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* pj = &vertices[j * 3];
        const float* pi = &vertices[i * 3];
        // Rejects p as soon as it is strictly on the outer side of one edge. This relies on the
        // winding: the same points in reverse order would reject interior points.
        if ((pi[2] - pj[2]) * (p[0] - pj[0]) < (pi[0] - pj[0]) * (p[2] - pj[2]))
            return false;
    }
    return true;
}

bool polygonEdgeDistances2D(const float* p, const float* vertices, int count, float* distancesSq, float* fractions)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* pj = &vertices[j * 3];
        const float* pi = &vertices[i * 3];
        // Counts edges crossed by a ray from p towards +x, so either winding works. The first
        // condition also guarantees that the z values differ before the division.
        if (((pi[2] > p[2]) != (pj[2] > p[2])) &&
            (p[0] < (pj[0] - pi[0]) * (p[2] - pi[2]) / (pj[2] - pi[2]) + pi[0]))
            inside = !inside;
        distancesSq[j] = pointSegmentDistanceSq2D(p, pj, pi, fractions[j]);
    }
    return inside;
}

void projectPolygonOnAxis(const float* axis, const float* vertices, int count, float& minimum, float& maximum)
{
    // Starts from the first point, so count must be at least 1. The axis is not normalised, which
    // scales the extents by its length.
    minimum = maximum = navVdot2D(axis, &vertices[0]);
    for (int i = 1; i < count; ++i)
    {
        const float d = navVdot2D(axis, &vertices[i * 3]);
        minimum = navMinf(minimum, d);
        maximum = navMaxf(maximum, d);
    }
}

namespace navgeometry_detail
{
// Whether an edge of `edges` separates the two polygons.
bool HasSeparatingAxis(const float* edges, int edgeCount, const float* a, int countA, const float* b, int countB)
{
    const float epsilon = 1e-4f;
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++)
    {
        const float* pj = &edges[j * 3];
        const float* pi = &edges[i * 3];
        // Perpendicular to the edge on x-z, with the edge's length, so the epsilon below shrinks
        // in real distance as edges grow: for an edge 10 long it is 0.00001.
        const float axis[3] = {pi[2] - pj[2], 0.0f, -(pi[0] - pj[0])};
        float minA, maxA, minB, maxB;
        projectPolygonOnAxis(axis, a, countA, minA, maxA);
        projectPolygonOnAxis(axis, b, countB, minB, maxB);
        if (maxB < minA + epsilon || maxA - epsilon < minB)
            return true;
    }
    return false;
}

// Whether an axis of owner separates a from b (owner is one of them): owner's own extents are
// those prepared, the other's are projected as HasSeparatingAxis projects them.
bool HasSeparatingOutlineAxis(const dtConvexOutline2D& owner, const dtConvexOutline2D& a, const dtConvexOutline2D& b)
{
    const float epsilon = 1e-4f;
    // The owner is recognised by address, so callers must pass the same object, not a copy.
    const bool ownerIsA = &owner == &a;
    const dtConvexOutline2D& other = ownerIsA ? b : a;
    for (int k = 0; k < owner.count; ++k)
    {
        float minOther, maxOther;
        projectPolygonOnAxis(&owner.axes[k * 3], other.vertices, other.count, minOther, maxOther);
        // Keeping the a and b roles, whichever polygon owns the axis, puts the epsilon on the same
        // side as in HasSeparatingAxis.
        const float minA = ownerIsA ? owner.minimum[k] : minOther, maxA = ownerIsA ? owner.maximum[k] : maxOther;
        const float minB = ownerIsA ? minOther : owner.minimum[k], maxB = ownerIsA ? maxOther : owner.maximum[k];
        if (maxB < minA + epsilon || maxA - epsilon < minB)
            return true;
    }
    return false;
}
}  // namespace navgeometry_detail

// Must run again whenever the vertices change, since the overlap test reads the stored axes and
// extents without checking them.
void prepareConvexOutline2D(dtConvexOutline2D& outline)
{
    // Axis k is the edge HasSeparatingAxis takes k-th: from the last point to the first, then on.
    for (int k = 0, j = outline.count - 1; k < outline.count; j = k++)
    {
        const float* pj = &outline.vertices[j * 3];
        const float* pk = &outline.vertices[k * 3];
        float* axis = &outline.axes[k * 3];
        axis[0] = pk[2] - pj[2];
        axis[1] = 0.0f;
        axis[2] = -(pk[0] - pj[0]);
        projectPolygonOnAxis(axis, outline.vertices, outline.count, outline.minimum[k], outline.maximum[k]);
    }
}

bool convexOutlinesOverlap2D(const dtConvexOutline2D& a, const dtConvexOutline2D& b)
{
    using navgeometry_detail::HasSeparatingOutlineAxis;
    return !HasSeparatingOutlineAxis(a, a, b) && !HasSeparatingOutlineAxis(b, a, b);
}

bool convexPolygonsOverlap2D(const float* a, int countA, const float* b, int countB)
{
    using navgeometry_detail::HasSeparatingAxis;
    // Edge perpendiculars of both polygons are enough for convex shapes: if none separates them,
    // they overlap.
    return !HasSeparatingAxis(a, countA, a, countA, b, countB) && !HasSeparatingAxis(b, countB, a, countA, b, countB);
}

uint8_t neighbourDirectionOf(const float* p, const float* boundsMin, const float* boundsMax)
{
    int bits = 0;
    // The upper bounds are inclusive and the lower ones exclusive, so a point on a shared border
    // belongs to the tile on the greater side.
    bits |= p[0] >= boundsMax[0] ? 1 : 0;
    bits |= p[2] >= boundsMax[2] ? 2 : 0;
    bits |= p[0] < boundsMin[0] ? 4 : 0;
    bits |= p[2] < boundsMin[2] ? 8 : 0;
    // Codes run round the tile from +x through +z. A point past the maximum x and below the
    // minimum z has bits 1 + 8 = 9, giving 7.
    switch (bits)
    {
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    case 6: return 3;
    case 4: return 4;
    case 12: return 5;
    case 8: return 6;
    case 9: return 7;
    default: return 255;
    }
}
