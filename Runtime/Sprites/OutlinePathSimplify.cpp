// Reducing an outline to a target number of points: least-area removal (mode 1,
// which only grows the solid region and never lets the outline cross itself) or
// span subdivision (other modes), and the final clip of outer paths.

#include "Runtime/Sprites/OutlinePath.h"
#include "Runtime/Sprites/OutlineSpan.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace simplify_detail
{
// RemoveCheapestPoint reaches two points to each side of the one it removes. With five points
// these are all distinct; with four, the outer two would be the same point.
const int kMinimumPoints = 5;
const int32_t kUlpTolerance = 10;

// Copies the bytes, because reading a float through an int32_t pointer is undefined. Neighbouring
// floats of the same sign have neighbouring bit patterns, so integer differences count
// representable steps.
int32_t FloatBits(float v)
{
    int32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    return bits;
}

// Zero, negative zero, or within a few units in the last place above zero.
bool IsAlmostZeroOrAbove(float v)
{
    const int32_t bits = FloatBits(v);
    return (bits >= 0 && bits <= kUlpTolerance) || bits == FloatBits(-0.0f);
}

// Ten steps are about 1.2e-6 above 1 and 0.6e-6 below it. ComputeExtensionCost rules out negative
// values first; for those the integer subtraction could overflow.
bool IsAlmostOne(float v)
{
    const int32_t difference = FloatBits(v) - FloatBits(1.0f);
    return difference >= -kUlpTolerance && difference <= kUlpTolerance;
}

float Cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

// (b - a) x (q - a)
float Triangle(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& q)
{
    return Cross(b.x - a.x, b.y - a.y, q.x - a.x, q.y - a.y);
}

OutlinePoint MovedAlongNormal(const OutlinePoint& p, float distance)
{
    return OutlinePoint(p.x + distance * p.normalX, p.y + distance * p.normalY);
}

enum ClipSide { kClipLeft, kClipRight, kClipBottom, kClipTop };

bool IsInside(const OutlinePoint& p, ClipSide side, float value)
{
    switch (side)
    {
    case kClipLeft: return p.x >= value;
    case kClipRight: return p.x <= value;
    case kClipBottom: return p.y >= value;
    default: return p.y <= value;
    }
}

// Where the line through a and b meets the side, from its slope-intercept form.
OutlinePoint IntersectSideLine(const OutlinePoint& a, const OutlinePoint& b, ClipSide side, float value)
{
    // Called for edges whose ends lie on different sides of value, so b.x - a.x is not zero for
    // left and right. From (0, 0) to (4, 2) with right side 3, slope 0.5 and intercept 0 give (3,
    // 1.5).
    const float slope = (b.y - a.y) / (b.x - a.x);
    const double intercept = double(a.y) - double(slope) * double(a.x);
    if (side == kClipLeft || side == kClipRight)
        return OutlinePoint(value, float(intercept + double(slope) * double(value)));
    if (std::isinf(slope) || std::isnan(slope))
        return OutlinePoint(a.x, value);
    return OutlinePoint(float((double(value) - intercept) / double(slope)), value);
}

// One Sutherland-Hodgman pass over the closed outline.
std::vector<OutlinePoint> ClipToSide(const std::vector<OutlinePoint>& input, ClipSide side, float value)
{
    std::vector<OutlinePoint> output;
    const size_t n = input.size();
    // Each step emits the crossing, if there is one, and then next if it is inside. The list
    // therefore comes out rotated by one: four inside points give 1, 2, 3, 0. Output points carry
    // only x and y, so normals, kinds and costs fall back to their defaults.
    for (size_t k = 0; k < n; ++k)
    {
        const OutlinePoint& current = input[k];
        const OutlinePoint& next = input[(k + 1) % n];
        const bool currentInside = IsInside(current, side, value);
        const bool nextInside = IsInside(next, side, value);
        if (nextInside)
        {
            if (!currentInside)
                output.push_back(IntersectSideLine(current, next, side, value));
            output.push_back(OutlinePoint(next.x, next.y));
        }
        else if (currentInside)
            output.push_back(IntersectSideLine(current, next, side, value));
    }
    return output;
}

bool SpanHasFewerPoints(const OutlineSpan& a, const OutlineSpan& b)
{
    return a.count < b.count;
}
}

void OutlinePath::Simplify(int mode, float detail)
{
    points = basePoints;
    const int n = int(points.size());
    if (n >= simplify_detail::kMinimumPoints)
    {
        const float keep = 1.0f - std::clamp(detail, 0.0f, 1.0f);
        // Truncates: 9 points at detail 0.5 give a target of 4.
        const int target = int(float(n) * keep);
        if (mode == kOutlineSimplifyAreaCost)
            SimplifyByAreaCost(target);
        else
            SimplifyBySpans(target);
    }
    // Also runs for outlines too small to simplify, since the offset alone can push points past
    // the image.
    if (mode == kOutlineSimplifyAreaCost && kind == kOutlineOuter)
        ClipToBounds();
}

void OutlinePath::SimplifyByAreaCost(int target)
{
    const int limit = std::max(target, simplify_detail::kMinimumPoints);
    refreshQueue.clear();
    for (int i = 0; i < int(points.size()); ++i)
        QueueRefresh(i);
    for (;;)
    {
        RefreshQueuedPoints();
        // The count is taken before the removal, so a pass that starts at the limit can still
        // remove a point: five points can end as four.
        const int countBefore = int(points.size());
        if (!RemoveCheapestPoint() || countBefore <= limit)
            break;
    }
    refreshQueue.clear();
}

void OutlinePath::RefreshQueuedPoints()
{
    // Two passes, because ComputeExtensionCost reads the neighbours' normals: the queued normals
    // must all be renewed before the first cost is computed.
    for (int i : refreshQueue)
    {
        ComputeNormal(i);
        ComputeCornerKind(i);
    }
    for (int i : refreshQueue)
    {
        if (points[i].cornerKind >= 1)
            ComputeCutCost(i);
        else
            ComputeExtensionCost(i);
    }
    refreshQueue.clear();
}

// The cost is twice the area of triangle P, C, N. Filling the dent (0, 0), (1, 1), (2, 0) costs 2
// * 1 - 0 * 1 = 2, and a collinear point costs 0.
void OutlinePath::ComputeCutCost(int i)
{
    const int n = int(points.size());
    const OutlinePoint& p = points[(i + n - 1) % n];
    const OutlinePoint& nx = points[(i + 1) % n];
    OutlinePoint& c = points[i];
    const float t = (nx.x - p.x) * (c.y - p.y) - (nx.y - p.y) * (c.x - p.x);
    if (t > 0.0f || simplify_detail::IsAlmostZeroOrAbove(t))
    {
        c.removalCost = t;
        c.extensionDistance = 0.0f;
    }
    else
        c.removalCost = -1.0f;
}

void OutlinePath::ComputeExtensionCost(int i)
{
    using namespace simplify_detail;
    const int n = int(points.size());
    const OutlinePoint& w = points[(i + n - 2) % n];
    const OutlinePoint& p = points[(i + n - 1) % n];
    const OutlinePoint& nx = points[(i + 1) % n];
    const OutlinePoint& x = points[(i + 2) % n];
    OutlinePoint& c = points[i];
    // Stays in place on each early return below, so a point without a usable move is not picked.
    c.removalCost = -1.0f;

    const float dot = p.normalX * nx.normalX + p.normalY * nx.normalY;
    if (dot < 0.0f || IsAlmostZeroOrAbove(dot) || IsAlmostOne(dot))
        return;

    // Distance s by which P and N move along their normals so that the line
    // through the moved points passes through C: E s^2 - F s + G = 0.
    const float e = p.normalY * nx.normalX - nx.normalY * p.normalX;
    const float f = p.normalY * (p.x - nx.x) - (p.y - nx.y) * p.normalX
                  + ((nx.normalX - p.normalX) * (c.y - p.y) - (nx.normalY - p.normalY) * (c.x - p.x));
    const float g = (p.x - nx.x) * (c.y - p.y) - (p.y - nx.y) * (c.x - p.x);
    float s;
    // With e near zero the equation is linear. A NaN or a value at or below -1 becomes -1, which
    // the sign test further down rejects.
    if (std::fabs(e) < 1e-5f)
    {
        if (std::fabs(f) <= 1e-5f)
            return;
        s = g / f;
        if (!(s > -1.0f))
            s = -1.0f;
    }
    else
    {
        const float discriminant = f * f - 4.0f * e * g;
        if (discriminant < 0.0f)
            return;
        const float root = std::sqrt(discriminant);
        const float r1 = (f + root) * 0.5f / e;
        const float r2 = (f - root) * 0.5f / e;
        // Of two positive roots the smaller is the shorter outward move; otherwise only the larger
        // can be non-negative. P (-2, 0), C (0, -1), N (2, 0) with normals (-0.6, -0.8) and (0.6,
        // -0.8) give e = -0.96, f = 2, g = 4 and a root of 4.4, hence -3.33 and 1.25, so s = 1.25.
        s = (r1 > 0.0f && r2 > 0.0f) ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (!(s > 0.0f) && !IsAlmostZeroOrAbove(s))
        return;

    const OutlinePoint movedP = MovedAlongNormal(p, s);
    const OutlinePoint movedN = MovedAlongNormal(nx, s);
    // Sums the doubled areas of four triangles between the old and new outline: two beside C, and
    // two along the edges to W and X. Cut costs are doubled areas too, so both kinds of removal
    // can be ranked together.
    c.removalCost = Triangle(c, movedN, nx) + Triangle(movedP, c, p) + Triangle(w, movedP, p) + Triangle(movedN, x, nx);
    c.extensionDistance = s;
}

int OutlinePath::FindCheapestPoint() const
{
    int cheapest = -1;
    float least = FLT_MAX;
    for (int i = 0; i < int(points.size()); ++i)
    {
        const OutlinePoint& p = points[i];
        if (!(p.removalCost >= 0.0f))
            continue;
        // A point of cost 2 that has inherited 3 ranks as 5, which makes repeated removals in one
        // place dearer. On equal totals the lowest index wins.
        const float total = p.removalCost + p.accumulatedError;
        if (total < least)
        {
            least = total;
            cheapest = i;
        }
    }
    return cheapest;
}

bool OutlinePath::RemoveCheapestPoint()
{
    using namespace simplify_detail;
    const int n = int(points.size());
    if (n < kMinimumPoints)
        return false;
    // Each refusal sets one cost to -1, so after at most n of them FindCheapestPoint returns -1
    // and the search ends. The mark lasts until that point is refreshed.
    for (int attempt = 0; attempt <= n; ++attempt)
    {
        const int i = FindCheapestPoint();
        if (i < 0)
            return false;
        const int w = (i + n - 2) % n, p = (i + n - 1) % n, nx = (i + 1) % n, x = (i + 2) % n;
        const float cost = points[i].removalCost;
        if (points[i].cornerKind >= 1)
        {
            if (SegmentCrossesOutline(points[p], points[nx]))
            {
                points[i].removalCost = -1.0f;
                continue;
            }
            points[p].accumulatedError += cost;
            points[nx].accumulatedError += cost;
            QueueRefresh(p);
            QueueRefresh(nx);
        }
        else
        {
            const float s = points[i].extensionDistance;
            // Both positions are worked out and tested before anything is written, so a refusal
            // leaves the outline's shape untouched.
            const OutlinePoint movedP = MovedAlongNormal(points[p], s);
            const OutlinePoint movedN = MovedAlongNormal(points[nx], s);
            if (SegmentCrossesOutline(points[w], movedP) || SegmentCrossesOutline(movedP, movedN)
                || SegmentCrossesOutline(movedN, points[x]) || !KeepsHoleInBounds(movedP, movedN))
            {
                points[i].removalCost = -1.0f;
                continue;
            }
            points[p].x = movedP.x;
            points[p].y = movedP.y;
            points[nx].x = movedN.x;
            points[nx].y = movedN.y;
            points[p].accumulatedError += cost;
            points[nx].accumulatedError += cost;
            // Moving P and N also turns the edges at W and X, so those two need new values as
            // well; a cut leaves their edges alone.
            QueueRefresh(w);
            QueueRefresh(p);
            QueueRefresh(nx);
            QueueRefresh(x);
        }
        RemovePoint(i);
        return true;
    }
    return false;
}

// Callers queue neighbours under the old numbering first, and the loop then shifts the entries
// behind the gap: removing point 2 turns a queue of 1, 3 into 1, 2.
void OutlinePath::RemovePoint(int i)
{
    points.erase(points.begin() + i);
    for (int& queued : refreshQueue)
        if (queued > i)
            --queued;
}

// A hole narrower than the outline offset turns inside out when it is pushed, and its extensions
// then run outwards, past the sprite's edge; no clip brings a hole back, so such a move is refused.
bool OutlinePath::KeepsHoleInBounds(const OutlinePoint& movedP, const OutlinePoint& movedN) const
{
    if (kind != kOutlineHole)
        return true;
    auto inside = [this](const OutlinePoint& p) {
        return p.x >= bounds.xMin && p.x <= bounds.xMax && p.y >= bounds.yMin && p.y <= bounds.yMax;
    };
    return inside(movedP) && inside(movedN);
}

bool OutlinePath::SegmentCrossesOutline(const OutlinePoint& a, const OutlinePoint& b) const
{
    using namespace simplify_detail;
    auto same = [](const OutlinePoint& u, const OutlinePoint& v) { return u.x == v.x && u.y == v.y; };
    const size_t n = points.size();
    const float dx = b.x - a.x, dy = b.y - a.y;
    for (size_t k = 0; k < n; ++k)
    {
        const OutlinePoint& p = points[k];
        const OutlinePoint& q = points[(k + 1) % n];
        // Edges that meet the segment at one of its ends would otherwise count as crossings. They
        // are recognised by exact coordinates, not by index.
        if (same(p, a) || same(p, b) || same(q, a) || same(q, b))
            continue;
        const float ex = q.x - p.x, ey = q.y - p.y;
        const float denominator = Cross(dx, dy, ex, ey);
        if (std::fabs(denominator) < 1e-5f)
            continue;
        const float apx = p.x - a.x, apy = p.y - a.y;
        // Solves a + t * d = p + u * e for t and u. Segment (0, 0) to (2, 0) against edge (1, -1)
        // to (1, 1) has denominator 4 and gives 0.5 for both, a crossing. The inclusive range
        // below makes a mere touch count too.
        const double alongSegment = double(Cross(apx, apy, ex, ey)) / double(denominator);
        const double alongEdge = double(Cross(apx, apy, dx, dy)) / double(denominator);
        if (alongSegment >= 0.0 && alongSegment <= 1.0 && alongEdge >= 0.0 && alongEdge <= 1.0)
            return true;
    }
    return false;
}

void OutlinePath::ClipToBounds()
{
    using namespace simplify_detail;
    // The bounds date from construction and are not renewed by Simplify, so points moved outwards
    // since then are cut back to the original box.
    points = ClipToSide(points, kClipLeft, bounds.xMin);
    points = ClipToSide(points, kClipRight, bounds.xMax);
    points = ClipToSide(points, kClipBottom, bounds.yMin);
    points = ClipToSide(points, kClipTop, bounds.yMax);
}

int OutlinePath::FindFarthestPoint(int from) const
{
    int farthest = from;
    float greatest = -1.0f;
    for (int i = 0; i < int(points.size()); ++i)
    {
        const float dx = points[i].x - points[from].x, dy = points[i].y - points[from].y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance >= greatest)
        {
            greatest = distance;
            farthest = i;
        }
    }
    return farthest;
}

void OutlinePath::SimplifyBySpans(int target)
{
    using namespace simplify_detail;
    // These two points split the closed outline into two spans, one in each walking direction, and
    // are both kept.
    const int first = FindFarthestPoint(0);
    const int second = FindFarthestPoint(first);
    std::vector<bool> kept(points.size(), false);
    kept[first] = kept[second] = true;

    std::vector<OutlineSpan> heap;
    auto push = [&](const OutlineSpan& span) {
        if (span.farthest == -1)
            return;
        heap.push_back(span);
        // The span with the most points is on top, so the splitting order follows point count, not
        // distance from the chord.
        std::push_heap(heap.begin(), heap.end(), SpanHasFewerPoints);
    };
    push(OutlineSpan(points, first, second));
    push(OutlineSpan(points, second, first));

    // The two starting points count towards the target: 10 allows 8 splits and so at most 10
    // points, while a target of 4 or less leaves at most 4.
    const int splits = target > 4 ? target - 2 : 2;
    for (int round = 0; round < splits && !heap.empty(); ++round)
    {
        std::pop_heap(heap.begin(), heap.end(), SpanHasFewerPoints);
        const OutlineSpan span = heap.back();
        heap.pop_back();
        kept[span.farthest] = true;
        if (round + 1 < splits)
        {
            push(OutlineSpan(points, span.start, span.farthest));
            push(OutlineSpan(points, span.farthest, span.end));
        }
    }

    std::vector<OutlinePoint> simplified;
    // The flags fit basePoints because Simplify has just copied it into points, and nothing here
    // has changed that list since.
    for (size_t i = 0; i < basePoints.size(); ++i)
        if (kept[i])
            simplified.push_back(basePoints[i]);
    points.swap(simplified);
}
