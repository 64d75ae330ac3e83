/*
 * Works on plain corner arrays and keeps no state between calls. The clipper narrows a copy of the
 * polygon plane by plane and tags each corner with the edge that ends there. The filler reads
 * those tags to tell hole edges on a hull plane, which need triangles beyond them, from hole edges
 * on the polygon's own border, which do not. Only hole corners are snapped here, so the polygon's
 * corners must already lie on the same grid. The merger then finds shared edges by exact equality
 * of corners.
 */
#include "Runtime/Navigation/Carving/CarveClipping.h"

#include <cmath>

#include "Runtime/Navigation/Carving/CarveHull.h"

namespace carveclipping_detail
{
Vector3f SnapPoint(const Vector3f& p, float quantum)
{
    return Vector3f(quantum * std::floor(p.x / quantum + 0.5f), quantum * std::floor(p.y / quantum + 0.5f),
                    quantum * std::floor(p.z / quantum + 0.5f));
}

bool Degenerate(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return SqrMagnitude(Cross(b - a, c - a)) == 0.0f;
}

// How convex corner C is between P and N on x-z; positive in the tile's winding.
float Turn(const Vector3f& p, const Vector3f& c, const Vector3f& n)
{
    // Twice the signed area of p, c, n on x-z; height plays no part. With (x, z) pairs p (0, 0), c
    // (0, 1), n (1, 1) it gives 1 * 1 - 0 * 1 = 1.
    return (c.z - p.z) * (n.x - p.x) - (c.x - p.x) * (n.z - p.z);
}

// Adds a triangle unless it is degenerate before or after its hole corners are snapped.
bool EmitTriangle(Vector3f hole, const Vector3f& b, const Vector3f& c, float quantum, std::vector<CarvePiece>& pieces)
{
    if (Degenerate(hole, b, c))
        return false;
    hole = SnapPoint(hole, quantum);
    if (Degenerate(hole, b, c))
        return false;
    CarvePiece piece;
    piece.points[0] = hole;
    piece.points[1] = b;
    piece.points[2] = c;
    piece.count = 3;
    pieces.push_back(piece);
    return true;
}

// The counterpart for a whole hole edge: two corners are snapped and only c is taken as it stands.
bool EmitTriangle2(const Vector3f& holeA, const Vector3f& holeB, const Vector3f& c, float quantum,
                   std::vector<CarvePiece>& pieces)
{
    if (Degenerate(holeA, holeB, c))
        return false;
    const Vector3f a = SnapPoint(holeA, quantum), b = SnapPoint(holeB, quantum);
    if (Degenerate(a, b, c))
        return false;
    CarvePiece piece;
    piece.points[0] = a;
    piece.points[1] = b;
    piece.points[2] = c;
    piece.count = 3;
    pieces.push_back(piece);
    return true;
}
}  // namespace carveclipping_detail

using namespace carveclipping_detail;

ClipResult ClipPolygonByPlane(ClipPolygon& polygon, const CarvePlane& plane, int planeIndex, float quantum)
{
    float distances[kMaxClipVertices];
    bool allBelow = true, allAbove = true;
    for (int i = 0; i < polygon.count; ++i)
    {
        float d = plane.Distance(polygon.points[i]);
        // A corner nearer than one quantum counts as lying on the plane, which avoids slivers
        // thinner than the grid. Such a corner also rules out both early returns below.
        if (std::fabs(d) < quantum)
            d = 0.0f;
        distances[i] = d;
        allBelow = allBelow && d < 0.0f;
        allAbove = allAbove && d > 0.0f;
    }
    if (allBelow)
        return kClipInside;
    if (allAbove)
        return kClipOutside;
    if (polygon.count == 1)
        return kClipInside;

    ClipPolygon clipped;
    // The index shares the byte with the tag bit, so it must stay below 128; a hull has at most 12
    // planes.
    const uint8_t planeTag = uint8_t(kPlaneTag | planeIndex);
    auto add = [&clipped](const Vector3f& p, uint8_t tag) {
        if (clipped.count < kMaxClipVertices)
        {
            clipped.points[clipped.count] = p;
            clipped.tags[clipped.count] = tag;
            clipped.count++;
        }
    };
    for (int i = 0, previous = polygon.count - 1; i < polygon.count; previous = i++)
    {
        const float dp = distances[previous], dc = distances[i];
        const Vector3f& cur = polygon.points[i];
        const Vector3f& prev = polygon.points[previous];
        // Where the outline comes back inside, the new corner ends an edge along the plane and
        // gets its tag; where it leaves, the new corner ends a shortened edge i and keeps that
        // tag. With dc = -1 and dp = 3 the factor is -1 / -4 = 0.25, a quarter of the way from cur
        // to prev.
        if (dc < 0.0f && dp > 0.0f)
            add(cur + (prev - cur) * (dc / (dc - dp)), planeTag);
        else if (dc > 0.0f && dp < 0.0f)
            add(cur + (prev - cur) * (dc / (dc - dp)), polygon.tags[i]);
        // Corners on the plane stay, so a polygon that only touches the plane from outside shrinks
        // to that corner or edge instead of vanishing.
        if (dc <= 0.0f)
            add(cur, (dp > 0.0f && dc == 0.0f) ? planeTag : polygon.tags[i]);
    }
    polygon = clipped;
    return kClipClipped;
}

void IntersectPolygonWithHull(const Vector3f* points, int count, const CarveHull& hull, float quantum, ClipPolygon& hole)
{
    hole.count = count;
    for (int i = 0; i < count; ++i)
    {
        hole.points[i] = points[i];
        hole.tags[i] = uint8_t(i);
    }
    // Each plane cuts what the planes before it left. A convex polygon gains at most one corner
    // per plane, so 6 corners and 12 planes need at most 18 of the 32 slots.
    for (int p = 0; p < hull.planeCount; ++p)
        if (ClipPolygonByPlane(hole, hull.planes[p], p, quantum) == kClipOutside)
        {
            hole.count = 0;
            return;
        }
}

void FillAroundHole(const Vector3f* p, int m, const ClipPolygon& hole, const CarveHull& hull, float quantum,
                    std::vector<CarvePiece>& pieces)
{
    // covered[l] stands for the polygon edge that ends at corner l. It is set where the hole lies
    // on that edge, and later once a triangle has filled it, so that the walks below stop there.
    bool covered[kMaxClipVertices] = {};
    for (int j = 0; j < hole.count; ++j)
        if ((hole.tags[j] & kPlaneTag) == 0 && hole.tags[j] < m)
            covered[hole.tags[j]] = true;

    const int k = hole.count;
    // A one-point hole has no edges to build on, so the polygon is fanned from that point. Edges
    // that end in the point give no area and are dropped.
    if (k == 1)
    {
        for (int i = 0; i < m; ++i)
            if (!covered[i])
                EmitTriangle(hole.points[0], p[i], p[(i + 1) % m], quantum, pieces);
        return;
    }

    int first[kMaxClipVertices], last[kMaxClipVertices];
    for (int j = 0; j < k; ++j)
        first[j] = last[j] = -1;
    // A hole edge g -> j on a plane gets a triangle to the polygon corner farthest outside that
    // plane. That corner becomes first[j] and last[g]; -1 means that the hole edge before or after
    // the corner got no such triangle.
    for (int j = 0; j < k; ++j)
    {
        const int g = (j + k - 1) % k;
        if ((hole.tags[j] & kPlaneTag) == 0)
            continue;
        const CarvePlane& plane = hull.planes[hole.tags[j] & ~kPlaneTag];
        int best = -1;
        float bestDistance = 0.0f;
        for (int l = 0; l < m; ++l)
        {
            const float d = plane.Distance(p[l]);
            if (d > 0.0f && (best == -1 || d > bestDistance))
            {
                best = l;
                bestDistance = d;
            }
        }
        if (best == -1)
            continue;
        first[j] = best;
        last[g] = best;
        EmitTriangle2(hole.points[j], hole.points[g], p[best], quantum, pieces);
    }
    // Fills the gap at hole corner j with a fan, forward from first[j] and then backward from
    // last[j]. With first 1 and last 3, the forward walk emits the edges 1-2 and 2-3; edge 3 is
    // then covered, so the backward walk ends at once.
    for (int j = 0; j < k; ++j)
    {
        if (first[j] != -1 && first[j] != last[j])
        {
            int l = first[j];
            while (true)
            {
                const int pos = (l + 1) % m;
                if (covered[pos])
                    break;
                if (!EmitTriangle(hole.points[j], p[l], p[pos], quantum, pieces))
                    break;
                covered[pos] = true;
                l = pos;
                if (pos == last[j])
                    break;
            }
        }
        if (last[j] != -1 && last[j] != first[j])
        {
            int pos = last[j];
            for (int guard = 0; guard < m; ++guard)
            {
                if (covered[pos])
                    break;
                const int before = (pos + m - 1) % m;
                if (!EmitTriangle(hole.points[j], p[before], p[pos], quantum, pieces))
                    break;
                covered[pos] = true;
                pos = before;
                if (pos == first[j])
                    break;
            }
        }
    }
}

// Pieces with the same winding run along a shared edge in opposite directions, hence the crossed
// comparison. Two triangles give 3 + 3 - 2 = 4 corners, two quads the limit of 6. The first shared
// edge found decides, and merged is written only on success.
bool MergeConvexPair(const CarvePiece& a, const CarvePiece& b, CarvePiece& merged)
{
    if (a.count <= 2 || b.count <= 2 || a.count + b.count - 2 > 6)
        return false;
    for (int i = 0; i < a.count; ++i)
    {
        const int i1 = (i + 1) % a.count;
        for (int j = 0; j < b.count; ++j)
        {
            const int j1 = (j + 1) % b.count;
            if (!(a.points[i] == b.points[j1] && a.points[i1] == b.points[j]))
                continue;
            const Vector3f& aPrev = a.points[(i + a.count - 1) % a.count];
            const Vector3f& aNext = a.points[(i + 2) % a.count];
            const Vector3f& bPrev = b.points[(j + b.count - 1) % b.count];
            const Vector3f& bNext = b.points[(j + 2) % b.count];
            if (!(Turn(aPrev, a.points[i], bNext) > 0.0f) || !(Turn(bPrev, a.points[i1], aNext) > 0.0f))
                return false;
            CarvePiece result;
            // Each piece leaves out its last corner, which the other one starts with, so both ends
            // of the shared edge appear once.
            for (int n = 0; n < a.count - 1; ++n)
                result.points[result.count++] = a.points[(i1 + n) % a.count];
            for (int n = 0; n < b.count - 1; ++n)
                result.points[result.count++] = b.points[(j1 + n) % b.count];
            for (int c = 0; c < result.count; ++c)
            {
                const Vector3f& prev = result.points[(c + result.count - 1) % result.count];
                const Vector3f& next = result.points[(c + 1) % result.count];
                // The margin also refuses corners that are almost straight, not just those that
                // bend inward.
                if (!(Turn(prev, result.points[c], next) > 0.01f))
                    return false;
            }
            merged = result;
            return true;
        }
    }
    return false;
}

void MergeConvexPieces(std::vector<CarvePiece>& pieces)
{
    // Going down from the end, an erase shifts only pieces already tried against i. A piece
    // refused before i grew is not tried with it again.
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = pieces.size(); j-- > i + 1;)
        {
            CarvePiece merged;
            if (MergeConvexPair(pieces[i], pieces[j], merged))
            {
                pieces[i] = merged;
                pieces.erase(pieces.begin() + long(j));
            }
        }
}
