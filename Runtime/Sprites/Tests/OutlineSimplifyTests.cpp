#include "Runtime/Sprites/OutlinePath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A regular polygon around (50, 50) as a path in a 100 x 100 image; clockwise
// (negative area) when asked, as holes run.
OutlinePath RegularPolygonPath(int count, float radius, int kind)
{
    OutlinePath path;
    path.imageWidth = path.imageHeight = 100;
    path.kind = kind;
    for (int i = 0; i < count; ++i)
    {
        const float angle = 6.2831853f * float(i) / float(count) * (kind == kOutlineHole ? -1.0f : 1.0f);
        path.basePoints.push_back(OutlinePoint(50.0f + radius * std::cos(angle), 50.0f + radius * std::sin(angle)));
    }
    path.points = path.basePoints;
    path.UpdateBounds();
    return path;
}

bool SamePosition(const OutlinePoint& a, const OutlinePoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Inside or on the boundary of a convex polygon of either orientation.
bool InsideConvex(const std::vector<OutlinePoint>& polygon, float x, float y)
{
    int positive = 0, negative = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const OutlinePoint& a = polygon[i];
        const OutlinePoint& b = polygon[(i + 1) % polygon.size()];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        positive += cross > 1e-3f;
        negative += cross < -1e-3f;
    }
    return positive == 0 || negative == 0;
}

}

TEST(OutlineSimplify, AreaCostStopsOneBelowTheTargetOrAtFour)
{
    struct Case { float detail; size_t points; };
    // target = 40 * (1 - detail); the count is taken before each removal.
    const Case cases[] = { { 0.75f, 9 }, { 1.0f, 4 }, { 0.99f, 4 }, { 0.0f, 39 } };
    for (const Case& c : cases)
    {
        OutlinePath hole = RegularPolygonPath(40, 20.0f, kOutlineHole);
        hole.Simplify(kOutlineSimplifyAreaCost, c.detail);
        ASSERT_EQ(hole.points.size(), c.points) << c.detail;
        // Cutting corners of a hole only moves its outline into the hole: every kept
        // point is an original one, in the original order.
        size_t next = 0;
        for (const OutlinePoint& p : hole.points)
        {
            while (next < hole.basePoints.size() && !SamePosition(hole.basePoints[next], p))
                ++next;
            EXPECT_LT(next, hole.basePoints.size()) << "point not from the base points";
        }
    }
}

TEST(OutlineSimplify, AreaCostOnlyGrowsAnOuterPath)
{
    OutlinePath outer = RegularPolygonPath(40, 20.0f, kOutlineOuter);
    outer.Simplify(kOutlineSimplifyAreaCost, 0.75f);
    EXPECT_LT(outer.points.size(), 40u);
    EXPECT_GE(outer.points.size(), 4u);
    for (const OutlinePoint& p : outer.basePoints)
        EXPECT_TRUE(InsideConvex(outer.points, p.x, p.y)) << p.x << "," << p.y;
}

TEST(OutlineSimplify, ShortOuterPathIsOnlyClippedToItsBounds)
{
    OutlinePath square;
    square.imageWidth = square.imageHeight = 4;
    square.basePoints = { { 5, -1 }, { 5, 5 }, { -1, 5 }, { -1, -1 } };
    square.points = square.basePoints;
    square.UpdateBounds();
    EXPECT_EQ(square.bounds.xMin, 0.0f);
    EXPECT_EQ(square.bounds.xMax, 4.0f);
    square.Simplify(kOutlineSimplifyAreaCost, 1.0f);
    ASSERT_EQ(square.points.size(), 4u);
    for (const OutlinePoint& p : square.points)
    {
        EXPECT_TRUE(p.x == 0.0f || p.x == 4.0f) << p.x;
        EXPECT_TRUE(p.y == 0.0f || p.y == 4.0f) << p.y;
    }

    OutlinePath hole = square;
    hole.kind = kOutlineHole;
    hole.Simplify(kOutlineSimplifyAreaCost, 1.0f);
    EXPECT_EQ(hole.points.size(), 4u);
    EXPECT_EQ(hole.points[0].x, 5.0f);
}

TEST(OutlineSimplify, SpanSubdivisionKeepsTargetPointsInStoredOrder)
{
    OutlinePath path = RegularPolygonPath(40, 20.0f, kOutlineOuter);
    path.Simplify(0, 0.75f);
    ASSERT_EQ(path.points.size(), 10u);
    size_t next = 0;
    for (const OutlinePoint& p : path.points)
    {
        while (next < path.basePoints.size() && !SamePosition(path.basePoints[next], p))
            ++next;
        ASSERT_LT(next, path.basePoints.size());
        ++next;
    }
}

TEST(OutlineSimplify, SegmentCrossesOutline)
{
    // A square with a slot cut into it from the top edge.
    OutlinePath path;
    path.imageWidth = path.imageHeight = 20;
    path.points = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 6, 10 }, { 6, 2 }, { 4, 2 }, { 4, 10 }, { 0, 10 } };
    EXPECT_TRUE(path.SegmentCrossesOutline(OutlinePoint(2, 5), OutlinePoint(8, 5)));
    EXPECT_FALSE(path.SegmentCrossesOutline(OutlinePoint(1, 1), OutlinePoint(3, 5)));
    // Edges that share an end with the segment do not count.
    EXPECT_FALSE(path.SegmentCrossesOutline(OutlinePoint(10, 0), OutlinePoint(10, 10)));
}
