/*
 * Runs small generated images through OutlineGenerator and checks path counts, kinds, areas and
 * coordinates; mask dilation and collinear-point removal are also called directly. The images come
 * from predicates or rows of characters, so the expected numbers can be worked out by hand. Where
 * a path is read by index, an ASSERT on the count comes first and ends the test if the path is
 * absent.
 */
#include "Runtime/Math/Rectf.h"
#include "Runtime/Sprites/OutlineCollinearPoints.h"
#include "Runtime/Sprites/OutlineGenerator.h"
#include "Runtime/Sprites/Tests/SpriteImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float SignedArea(const std::vector<OutlinePoint>& points)
{
    // Shoelace sum: (0, 0), (6, 0), (6, 4), (0, 4) adds 0 + 24 + 24 + 0 = 48, an area of 24. The
    // reverse order gives -24.
    float twice = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice * 0.5f;
}

SpriteImage Ring(int size, int holeSize)
{
    // Ring(16, 8) gives lo = 4 and hi = 12, so rows and columns 4 to 11 are clear inside a band
    // four pixels wide.
    const int lo = (size - holeSize) / 2, hi = lo + holeSize;
    return SpriteImage::FromPredicate(size, size, [=](int x, int y) { return !(x >= lo && x < hi && y >= lo && y < hi); });
}

}

TEST(OutlineGenerator, OpaqueRectangleTracesItsFourCorners)
{
    const SpriteImage image = SpriteImage::FromPredicate(6, 4, [](int, int) { return true; });
    OutlineGenerator generator;
    generator.Generate(image.Pixels(), 6, 4, 0, true, 0, kOutlineSimplifyAreaCost, 0.0f, 0.0f);
    ASSERT_EQ(generator.GetPathCount(), 1);
    const OutlinePath path = generator.GetPath(0);
    EXPECT_EQ(path.kind, kOutlineOuter);
    EXPECT_FLOAT_EQ(path.area, 24.0f);
    ASSERT_EQ(path.basePoints.size(), 4u);
    // The corner (0, 0) comes last because straightening stores the end of each run, and the last
    // run wraps round to point 0.
    const float expected[4][2] = { { 6, 0 }, { 6, 4 }, { 0, 4 }, { 0, 0 } };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(path.basePoints[i].x, expected[i][0]) << i;
        EXPECT_EQ(path.basePoints[i].y, expected[i][1]) << i;
    }
    Rectf bounds;
    ASSERT_TRUE(generator.GetBounds(bounds));
    EXPECT_EQ(bounds, Rectf(0, 0, 6, 4));
}

TEST(OutlineGenerator, NothingOpaqueEnoughGivesNoPaths)
{
    struct Case { const char* name; SpriteImage image; int tolerance; int extrusion; };
    const SpriteImage rect = SpriteImage::FromPredicate(5, 5, [](int, int) { return true; });
    SpriteImage atTolerance = rect;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < atTolerance.rgba.size(); i += 4)
        atTolerance.rgba[i] = 100;
    // The empty image is extruded by 3 to show that growth needs an opaque pixel to start from.
    const Case cases[] = {
        { "single pixel encloses area 1", SpriteImage::FromRows({ "...", ".#.", "..." }), 0, 0 },
        { "alpha equal to the tolerance is transparent", atTolerance, 100, 0 },
        { "tolerance 255 makes everything transparent", rect, 255, 0 },
        { "empty image", SpriteImage::FromPredicate(4, 4, [](int, int) { return false; }), 0, 3 },
    };
    for (const Case& c : cases)
    {
        OutlineGenerator generator;
        generator.Generate(c.image.Pixels(), c.image.width, c.image.height, c.tolerance, true, c.extrusion,
                           kOutlineSimplifyAreaCost, 0.0f, 1.0f);
        EXPECT_EQ(generator.GetPathCount(), 0) << c.name;
        Rectf bounds;
        EXPECT_FALSE(generator.GetBounds(bounds)) << c.name;
    }

    // The same alpha of 100 must count as opaque at tolerance 99, which pins the boundary from the
    // other side.
    OutlineGenerator below;
    below.Generate(atTolerance.Pixels(), 5, 5, 99, true, 0, kOutlineSimplifyAreaCost, 0.0f, 1.0f);
    EXPECT_EQ(below.GetPathCount(), 1);
}

TEST(OutlineGenerator, ExtrusionGrowsByCityBlockDistance)
{
    std::vector<uint8_t> mask(7 * 7, 0);
    // Row 3, column 3 is the centre, so a growth of two stays clear of the mask's edge. The result
    // is a diamond of 1 + 4 + 8 = 13 cells, and the loops also check that the other 36 stay 0.
    mask[3 * 7 + 3] = 1;
    DilateMask(mask, 7, 7, 2);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(mask[y * 7 + x], std::abs(x - 3) + std::abs(y - 3) <= 2 ? 1 : 0) << x << "," << y;

    // A lone pixel extruded by one becomes a plus of five pixels; the trace cuts its
    // four notches diagonally (area 5 + 4 x 0.5), large enough to keep.
    const SpriteImage dot = SpriteImage::FromRows({ ".....", ".....", "..#..", ".....", "....." });
    OutlineGenerator generator;
    generator.Generate(dot.Pixels(), 5, 5, 0, true, 1, kOutlineSimplifyAreaCost, 0.0f, 0.0f);
    ASSERT_EQ(generator.GetPathCount(), 1);
    EXPECT_FLOAT_EQ(generator.GetPath(0).area, 7.0f);
}

TEST(OutlineGenerator, HolesAreTracedOnRequestWithNegativeArea)
{
    const SpriteImage ring = Ring(16, 8);
    struct Case { bool detectHoles; float detail; int paths; };
    // The hole's corners enclose 6 x 6 = 36 < 16 * 16 / 4: automatic detail drops it.
    const Case cases[] = { { false, 0.0f, 1 }, { true, 0.0f, 2 }, { true, 0.5f, 2 }, { true, -1.0f, 1 } };
    for (const Case& c : cases)
    {
        OutlineGenerator generator;
        generator.Generate(ring.Pixels(), 16, 16, 0, c.detectHoles, 0, kOutlineSimplifyAreaCost, c.detail, 1.0f);
        ASSERT_EQ(generator.GetPathCount(), c.paths) << c.detectHoles << " " << c.detail;
        EXPECT_EQ(generator.GetPath(0).kind, kOutlineOuter);
        EXPECT_GT(SignedArea(generator.GetPath(0).points), 0.0f);
        if (c.paths == 2)
        {
            const OutlinePath hole = generator.GetPath(1);
            EXPECT_EQ(hole.kind, kOutlineHole);
            EXPECT_FLOAT_EQ(hole.area, 36.0f);
            // Both lists are checked because simplification must not reverse a hole: the non-zero
            // winding rule in BuildTightMesh relies on the sign to leave it empty.
            EXPECT_LT(SignedArea(hole.basePoints), 0.0f);
            EXPECT_LT(SignedArea(hole.points), 0.0f);
        }
    }
}

TEST(OutlineGenerator, EveryPointIsAWholeNumberInBothModes)
{
    // Adding 0.5 measures from pixel centres, which makes the shape symmetric about (20, 20). The
    // hole covers columns and rows 14 to 25, wide enough to stay open after one pixel of extrusion
    // from each side.
    const SpriteImage disc = SpriteImage::FromPredicate(40, 40, [](int x, int y) {
        const float dx = x + 0.5f - 20.0f, dy = y + 0.5f - 20.0f;
        return dx * dx + dy * dy < 17.0f * 17.0f && !(std::fabs(dx) < 6 && std::fabs(dy) < 6);
    });
    // Mode 0 stands for every value other than kOutlineSimplifyAreaCost, all of which lead to span
    // subdivision.
    for (int mode : { int(kOutlineSimplifyAreaCost), 0 })
    {
        OutlineGenerator generator;
        generator.Generate(disc.Pixels(), 40, 40, 0, true, 1, mode, 0.5f, 1.0f);
        ASSERT_EQ(generator.GetPathCount(), 2) << mode;
        for (int i = 0; i < generator.GetPathCount(); ++i)
        {
            const OutlinePath path = generator.GetPath(i);
            EXPECT_GE(path.points.size(), 3u);
            for (const OutlinePoint& p : path.points)
            {
                // A number equals its own floor only when it has no fraction, and this holds for
                // negative values too.
                EXPECT_EQ(p.x, std::floor(p.x));
                EXPECT_EQ(p.y, std::floor(p.y));
            }
        }
    }
}

TEST(OutlineCollinearPoints, PointsOnTheSegmentsAreDroppedAcrossTheSeam)
{
    // The list starts in the middle of a side, so dropping (1, 0) requires looking back across the
    // seam to (0, 0). The corners must survive in their original order, starting with (2, 0).
    std::vector<OutlinePoint> square = {
        { 1, 0 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 1, 2 }, { 0, 2 }, { 0, 1 }, { 0, 0 },
    };
    RemoveNearlyCollinearPoints(square);
    ASSERT_EQ(square.size(), 4u);
    const float expected[4][2] = { { 2, 0 }, { 2, 2 }, { 0, 2 }, { 0, 0 } };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(square[i].x, expected[i][0]);
        EXPECT_EQ(square[i].y, expected[i][1]);
    }

    // The second point lies 0.001 off the line between its neighbours, which is already too far
    // for it to be dropped.
    std::vector<OutlinePoint> bent = { { 0, 0 }, { 1, 0.001f }, { 2, 0 }, { 1, 1 } };
    RemoveNearlyCollinearPoints(bent);
    EXPECT_EQ(bent.size(), 4u);
}
