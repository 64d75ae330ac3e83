/*
 * Reduces a traced contour to its corners: it is cut into runs where the step directions change
 * too much, and each run is split until it lies close to its chords. The kept indices form a new
 * point list, which is then moved by the offset. Each run stores its end and leaves its start to
 * the run before it, so shared break points are not doubled.
 */
#include "Runtime/Sprites/OutlineStraightening.h"

#include "Runtime/Sprites/OutlineDirections.h"
#include "Runtime/Sprites/OutlineNormals.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace straighten_detail
{
// Point indices where a run of steps in at most two neighbouring directions ends.
std::vector<int> FindRunBreaks(const std::vector<OutlinePoint>& points)
{
    const int n = int(points.size());
    std::vector<int> breaks(1, 0);
    int reference = outline::kNoDirection;
    unsigned seen = 0;
    for (int i = 0; i < n; ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % n];
        if (a.x == b.x && a.y == b.y)
            continue;
        const int label = outline::ScanStartDirection(outline::NeighbourCode(a.x - b.x, a.y - b.y));
        seen |= 1u << label;
        bool endsRun = false;
        // Labels wrap at 8, so 7 and 0 are neighbours. The sequence 0, 1, 0, 7 ends the run at 7,
        // the third direction seen.
        if (reference == outline::kNoDirection)
            reference = label;
        else if (label != reference && label != (reference + 1) % 8 && label != (reference + 7) % 8)
            endsRun = true;
        else if (std::popcount(seen) > 2)
            endsRun = true;
        if (endsRun)
        {
            seen = 0;
            breaks.push_back(i);
            reference = outline::kNoDirection;
        }
    }
    return breaks;
}
}

void SplitOutlineRun(const std::vector<OutlinePoint>& points, int start, int end, std::vector<int>& keep)
{
    const int n = int(points.size());
    for (;;)
    {
        if (end == start || end == (start + 1) % n)
        {
            keep.push_back(end);
            return;
        }
        const OutlinePoint& s = points[start];
        const OutlinePoint& e = points[end];
        const float ex = e.x - s.x, ey = e.y - s.y;
        float greatest = -1.0f;
        int farthest = start;
        for (int i = start;; i = (i + 1) % n)
        {
            const OutlinePoint& p = points[i];
            const float deviation = std::fabs(ex * (p.y - s.y) - ey * (p.x - s.x));
            if (deviation > greatest)
            {
                greatest = deviation;
                farthest = i;
            }
            if (i == end)
                break;
        }
        // Both sides scale with the chord, so no root is needed. For chord (4, 1) and a point at
        // (2, 1) from the start, |4 * 1 - 1 * 2| = 2 does not exceed 0.5 * 4, and the run stays
        // whole.
        if (greatest <= 0.5f * std::max(std::fabs(ex), std::fabs(ey)))
        {
            keep.push_back(end);
            return;
        }
        // Doing the first part first keeps the indices in outline order. The farthest point is off
        // the chord, so it is neither end and both parts are shorter.
        SplitOutlineRun(points, start, farthest, keep);
        start = farthest;
    }
}

void StraightenOutline(std::vector<OutlinePoint>& points, float offset)
{
    if (points.size() < 3)
        return;
    const std::vector<int> breaks = straighten_detail::FindRunBreaks(points);
    std::vector<int> keep;
    for (size_t b = 0; b < breaks.size(); ++b)
        SplitOutlineRun(points, breaks[b], breaks[(b + 1) % breaks.size()], keep);

    std::vector<OutlinePoint> straightened;
    straightened.reserve(keep.size());
    for (int index : keep)
        straightened.push_back(OutlinePoint(points[index].x, points[index].y));
    points.swap(straightened);

    // All normals must be ready before any point moves, since each one reads its neighbours'
    // positions.
    for (size_t i = 0; i < points.size(); ++i)
        ComputeOutlineNormal(points, int(i));
    for (OutlinePoint& p : points)
    {
        p.x += offset * p.normalX;
        p.y += offset * p.normalY;
    }
}
