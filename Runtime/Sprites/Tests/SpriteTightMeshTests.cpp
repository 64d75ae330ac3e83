/*
 * Checks the triangle mesh that OutlineGenerator builds around a sprite's opaque pixels. A test
 * draws an image, runs Generate over its pixels and then calls BuildTightMesh on the same
 * generator, which works from the paths Generate left in it. Results are judged mainly by
 * geometry, such as covered points, total area and vertex positions, so another triangulation of
 * the same outline can still pass.
 */
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Sprites/OutlineGenerator.h"
#include "Runtime/Sprites/Tests/SpriteImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TightMesh
{
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;

    // Inside or on the edge of some triangle.
    bool Covers(float x, float y) const
    {
        // The cross products below are rounded floats, so points on an edge may come out slightly
        // negative; this slack still counts them as inside.
        const float kEdge = 1e-4f;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            const Vector2f& a = vertices[indices[t]];
            const Vector2f& b = vertices[indices[t + 1]];
            const Vector2f& c = vertices[indices[t + 2]];
            const float d1 = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            const float d2 = (c.x - b.x) * (y - b.y) - (c.y - b.y) * (x - b.x);
            const float d3 = (a.x - c.x) * (y - c.y) - (a.y - c.y) * (x - c.x);
            const bool anyNegative = d1 < -kEdge || d2 < -kEdge || d3 < -kEdge;
            const bool anyPositive = d1 > kEdge || d2 > kEdge || d3 > kEdge;
            // Signs that do not disagree mean inside, for either winding. For the triangle (0,0),
            // (4,0), (0,4), the point (1,1) gives 4, 8, 4 and is inside, while (3,3) gives 12, -8,
            // 12 and is outside.
            if (!(anyNegative && anyPositive))
                return true;
        }
        return false;
    }

    float Area() const
    {
        float area = 0.0f;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            const Vector2f& a = vertices[indices[t]];
            const Vector2f& b = vertices[indices[t + 1]];
            const Vector2f& c = vertices[indices[t + 2]];
            // The absolute value keeps triangles of opposite winding from cancelling out.
            // Overlapping triangles would count twice, so an exact expected area also rules out
            // overlap.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        }
        return area;
    }
};

// The outline settings the sprite code uses for physics shapes and tight meshes.
TightMesh MeshOf(const SpriteImage& image, float detail = 0.75f)
{
    OutlineGenerator generator;
    // The 1 after "true" is the extrusion in pixels and the final 1.0 the outline offset; tests
    // that need other values call Generate themselves.
    generator.Generate(image.Pixels(), image.width, image.height, 0, true, 1, kOutlineSimplifyAreaCost, detail, 1.0f);
    TightMesh mesh;
    generator.BuildTightMesh(mesh.vertices, mesh.indices);
    return mesh;
}

}

TEST(SpriteTightMesh, WithoutPathsTheOutputsAreLeftAlone)
{
    // With no opaque pixel there is no path to build from. The outputs start with marker values,
    // so clearing or appending to them would show.
    const SpriteImage empty = SpriteImage::FromPredicate(8, 8, [](int, int) { return false; });
    OutlineGenerator generator;
    generator.Generate(empty.Pixels(), 8, 8, 0, true, 1, kOutlineSimplifyAreaCost, 0.5f, 1.0f);
    std::vector<Vector2f> vertices = { Vector2f(1, 2) };
    std::vector<int32_t> indices = { 7, 8, 9 };
    generator.BuildTightMesh(vertices, indices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(vertices[0], Vector2f(1, 2));
    EXPECT_EQ(indices, (std::vector<int32_t>{ 7, 8, 9 }));
}

TEST(SpriteTightMesh, RectangleIsTwoTrianglesOverFourSharedVertices)
{
    const SpriteImage rect = SpriteImage::FromPredicate(6, 4, [](int, int) { return true; });
    OutlineGenerator generator;
    // Extrusion, offset and detail are all 0, so the outline is expected exactly on the image
    // corners.
    generator.Generate(rect.Pixels(), 6, 4, 0, true, 0, kOutlineSimplifyAreaCost, 0.0f, 0.0f);
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    generator.BuildTightMesh(vertices, indices);
    ASSERT_EQ(vertices.size(), 4u);
    ASSERT_EQ(indices.size(), 6u);
    for (int32_t i : indices)
        EXPECT_TRUE(i >= 0 && i < 4);
    // The order of the vertices is left open; only the presence of each exact corner counts.
    for (const Vector2f& corner : { Vector2f(0, 0), Vector2f(6, 0), Vector2f(6, 4), Vector2f(0, 4) })
        EXPECT_NE(std::find(vertices.begin(), vertices.end(), corner), vertices.end()) << corner.x << "," << corner.y;
}

TEST(SpriteTightMesh, RingLeavesItsHoleOut)
{
    const SpriteImage ring = SpriteImage::FromPredicate(24, 24, [](int x, int y) { return !(x >= 6 && x < 18 && y >= 6 && y < 18); });
    const TightMesh mesh = MeshOf(ring, 0.0f);
    // The hole left in the mesh runs from 9 to 15 on both axes. The first point is its centre; the
    // second lies half a pixel inside two of its sides, so a hole that is slightly too small fails
    // here.
    EXPECT_FALSE(mesh.Covers(12.0f, 12.0f));
    EXPECT_FALSE(mesh.Covers(9.5f, 14.5f));
    // The extrusion narrows the 12-pixel hole to 10; it is traced on its inner
    // corners (8 wide) and pushed one pixel into the hole by the offset (6 wide).
    // The outer edge is pushed out and clipped back to the image.
    EXPECT_FLOAT_EQ(mesh.Area(), 24.0f * 24.0f - 6.0f * 6.0f);
}

// Every opaque pixel, its centre and its corners, lies inside the mesh.
TEST(SpriteTightMesh, CoversEveryOpaquePixel)
{
    struct Case { const char* name; SpriteImage image; };
    const Case cases[] = {
        { "rectangle", SpriteImage::FromPredicate(9, 5, [](int, int) { return true; }) },
        { "disc", SpriteImage::FromPredicate(33, 33, [](int x, int y) { return (x - 16) * (x - 16) + (y - 16) * (y - 16) <= 150; }) },
        { "ring", SpriteImage::FromPredicate(30, 30, [](int x, int y) {
              // Squared distances from 49 to 196 keep the pixels between radius 7 and radius 14,
              // both included.
              const int d = (x - 15) * (x - 15) + (y - 15) * (y - 15);
              return d <= 196 && d >= 49; }) },
        { "one-pixel features", SpriteImage::FromRows({
              "....................",
              "..#.................",
              "..........#.........",
              "...######.#.........",
              "...######.#......#..",
              "...#######.......#..",
              "...######...#.#.#...",
              "............#.......",
              "#...........#......#",
          }) },
        { "diagonal and separate blobs", SpriteImage::FromPredicate(40, 20, [](int x, int y) {
              // The diagonal's pixels touch only at their corners and end at (19, 19). Apart from
              // it stand a 6 x 6 block and the single pixel (25, 2).
              return x == y || (x >= 30 && y >= 12 && x < 36 && y < 18) || (x == 25 && y == 2); }) },
        { "comb", SpriteImage::FromPredicate(31, 16, [](int x, int y) { return y >= 12 || (x % 4 == 0); }) },
    };
    for (const Case& c : cases)
        for (float detail : { 0.0f, 0.75f, 1.0f })
        {
            // Detail 0 simplifies least and 1 most; dropping points must not uncover a pixel at
            // either end.
            const TightMesh mesh = MeshOf(c.image, detail);
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            // These must be assertions that stop the test, because Covers indexes the vertices
            // without a check.
            for (int32_t i : mesh.indices)
                ASSERT_TRUE(i >= 0 && size_t(i) < mesh.vertices.size());
            // Vertices must sit on whole pixel coordinates, also after offset and simplification.
            for (const Vector2f& v : mesh.vertices)
                ASSERT_TRUE(v.x == std::floor(v.x) && v.y == std::floor(v.y));
            // Counts each missed probe, but only the first five print their position, which keeps
            // a badly broken mesh from flooding the log.
            int uncovered = 0;
            for (int y = 0; y < c.image.height; ++y)
                for (int x = 0; x < c.image.width; ++x)
                {
                    if (!c.image.IsOpaque(x, y))
                        continue;
                    // Pixel (x, y) fills the square from (x, y) to (x + 1, y + 1), hence these
                    // offsets.
                    const float probes[5][2] = { { 0.5f, 0.5f }, { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
                    for (const auto& probe : probes)
                        if (!mesh.Covers(x + probe[0], y + probe[1]) && uncovered++ < 5)
                            ADD_FAILURE() << c.name << " detail " << detail << ": pixel " << x << "," << y << " not covered at +"
                                          << probe[0] << "," << probe[1];
                }
            EXPECT_EQ(uncovered, 0) << c.name << " detail " << detail;
        }
}

// Speckled pixels traced without extrusion leave holes narrower than the outline offset, which the
// offset turns inside out; simplifying them must still keep every vertex on the sprite.
TEST(SpriteTightMesh, HolesTurnedInsideOutByTheOffsetStayOnTheSprite)
{
    const SpriteImage speckled = SpriteImage::FromRows({
        "###.####....###",
        "##.#.#....#....",
        "##.......##...#",
        "#.#............",
        ".#...#.#....##.",
        ".##.......##...",
        "..#....#.#.##..",
        "##.#...........",
        ".#...#...##.#..",
        "#..##.#.##.##..",
        "...........##..",
    });
    OutlineGenerator generator;
    // The 0 after "true" turns extrusion off, which would otherwise narrow or close the small
    // holes. Pushing both sides of a one-pixel hole inwards by the offset of 1 gives a width of 1
    // - 2 = -1, which is the inversion wanted here.
    generator.Generate(speckled.Pixels(), speckled.width, speckled.height, 0, true, 0, kOutlineSimplifyAreaCost, 0.5f, 1.0f);
    ASSERT_GT(generator.GetPathCount(), 1);
    TightMesh mesh;
    generator.BuildTightMesh(mesh.vertices, mesh.indices);
    // Without this, an empty mesh would pass the loop below unnoticed.
    ASSERT_FALSE(mesh.indices.empty());
    for (const Vector2f& v : mesh.vertices)
    {
        EXPECT_TRUE(v.x >= 0 && v.x <= speckled.width) << v.x << "," << v.y;
        EXPECT_TRUE(v.y >= 0 && v.y <= speckled.height) << v.x << "," << v.y;
    }
}
