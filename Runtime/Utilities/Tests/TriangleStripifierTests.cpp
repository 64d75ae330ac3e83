#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "Runtime/Utilities/TriangleStripifier.h"

namespace striptests
{
typedef std::array<uint32_t, 3> Tri;

// Rotates a triangle so its smallest vertex comes first; the winding is kept.
Tri Canonical(uint32_t a, uint32_t b, uint32_t c)
{
    if (b < a && b < c)
        return Tri{b, c, a};
    if (c < a && c < b)
        return Tri{c, a, b};
    return Tri{a, b, c};
}

// Plain reference decoding of a strip: odd triangles are flipped, degenerate ones skipped.
std::vector<Tri> DecodeStrip(const std::vector<uint32_t>& strip)
{
    std::vector<Tri> triangles;
    for (size_t i = 2; i < strip.size(); ++i)
    {
        uint32_t a = strip[i - 2], b = strip[i - 1], c = strip[i];
        if (a == b || b == c || a == c)
            continue;
        triangles.push_back(i % 2 == 0 ? Canonical(a, b, c) : Canonical(b, a, c));
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

std::vector<Tri> CanonicalList(const std::vector<uint32_t>& indices)
{
    std::vector<Tri> triangles;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        triangles.push_back(Canonical(indices[i], indices[i + 1], indices[i + 2]));
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

TriangleStripResult Stripify(const std::vector<uint32_t>& indices)
{
    TriangleStripifier stripifier;
    TriangleStripResult result;
    EXPECT_TRUE(stripifier.Init(nullptr, indices.data(), (uint32_t)(indices.size() / 3)));
    EXPECT_TRUE(stripifier.Compute(result));
    return result;
}

// A grid of quads, each split along a random diagonal; some cells left out.
std::vector<uint32_t> RandomGrid(uint32_t width, uint32_t height, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> indices;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            if (random() % 7 == 0)
                continue;
            uint32_t v00 = y * (width + 1) + x, v10 = v00 + 1;
            uint32_t v01 = v00 + width + 1, v11 = v01 + 1;
            if (random() & 1)
                indices.insert(indices.end(), {v00, v10, v11, v00, v11, v01});
            else
                indices.insert(indices.end(), {v00, v10, v01, v10, v11, v01});
        }
    return indices;
}


TEST(TriangleStripifierTest, SmallMeshes)
{
    TriangleStripResult single = Stripify({0, 1, 2});
    ASSERT_EQ(single.indices.size(), 3u);
    EXPECT_EQ(Canonical(single.indices[0], single.indices[1], single.indices[2]), (Tri{0, 1, 2}));
    EXPECT_EQ(single.stripCount, 1u);
    EXPECT_EQ(single.stripLengths, std::vector<uint32_t>{3});

    TriangleStripResult pair = Stripify({0, 1, 2, 2, 1, 3});
    EXPECT_EQ(pair.indices.size(), 4u);
    EXPECT_EQ(DecodeStrip(pair.indices), CanonicalList({0, 1, 2, 2, 1, 3}));

    // Separate triangles: last of the first, first of the second, one more for parity.
    TriangleStripResult apart = Stripify({0, 1, 2, 3, 4, 5});
    ASSERT_EQ(apart.indices.size(), 9u);
    EXPECT_EQ(apart.indices[3], apart.indices[2]);
    EXPECT_EQ(apart.indices[4], apart.indices[5]);
    EXPECT_EQ(apart.indices[5], apart.indices[6]);
    EXPECT_EQ(DecodeStrip(apart.indices), CanonicalList({0, 1, 2, 3, 4, 5}));

    // Windings that disagree across the shared edge: separate strips, still joined into one.
    std::vector<uint32_t> flipped = {0, 1, 2, 1, 2, 3};
    TriangleStripResult disagree = Stripify(flipped);
    EXPECT_GT(disagree.indices.size(), 4u);
    EXPECT_EQ(DecodeStrip(disagree.indices), CanonicalList(flipped));

    TriangleStripResult empty = Stripify({});
    EXPECT_TRUE(empty.indices.empty());
}

TEST(TriangleStripifierTest, ExactStripsOfSmallMeshes)
{
    // Worked by hand through the three trial starts, the longest-wins rule
    // (ties to the earlier start), the parity fix and the join.
    struct Case
    {
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> strip;
    };
    const Case cases[] = {
        // Forward length 3 is odd and the strip short: second and third swap.
        {{0, 1, 2}, {2, 0, 1}},
        // Starts (0, 1) and (1, 2) both reach 4 vertices; the first wins, forward length 4 is even.
        {{0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        // Odd length so far: the join repeats the second strip's first vertex.
        {{0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
        // The neighbour's edge runs the wrong way, so it starts its own strip.
        {{0, 1, 2, 1, 2, 3}, {2, 0, 1, 1, 3, 3, 3, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stripify(c.triangles).indices, c.strip) << c.triangles.size() / 3 << " triangles";
}

TEST(TriangleStripifierTest, RandomGridsKeepEveryTriangleAndWinding)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        std::vector<uint32_t> indices = RandomGrid(3 + seed, 2 + seed % 5, seed);
        TriangleStripResult result = Stripify(indices);
        ASSERT_EQ(result.stripCount, 1u);
        ASSERT_EQ(result.stripLengths, std::vector<uint32_t>{(uint32_t)result.indices.size()});
        EXPECT_EQ(DecodeStrip(result.indices), CanonicalList(indices)) << seed;
        // Long strips: far fewer indices than the list for a connected grid.
        EXPECT_LT(result.indices.size(), indices.size()) << seed;
    }
}

TEST(TriangleStripifierTest, SixteenBitIndicesGiveTheSameStrip)
{
    std::vector<uint32_t> indices = RandomGrid(6, 4, 5);
    std::vector<uint16_t> narrow(indices.begin(), indices.end());
    TriangleStripifier stripifier;
    TriangleStripResult result;
    ASSERT_TRUE(stripifier.Init(narrow.data(), nullptr, (uint32_t)(narrow.size() / 3)));
    ASSERT_TRUE(stripifier.Compute(result));
    EXPECT_EQ(result.indices, Stripify(indices).indices);
}

TEST(TriangleStripifierTest, ThreeTrianglesOnOneEdgeFailTheBuild)
{
    const uint32_t indices[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    TriangleStripifier stripifier;
    EXPECT_FALSE(stripifier.Init(nullptr, indices, 3));
    TriangleStripResult result;
    EXPECT_FALSE(stripifier.Compute(result));
    EXPECT_TRUE(result.indices.empty());
    EXPECT_FALSE(stripifier.Init(nullptr, nullptr, 3));
}

TEST(TriangleAdjacencyTest, EdgeQueries)
{
    TriangleAdjacency adjacency;
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(adjacency.Build(indices, 2));
    EXPECT_EQ(adjacency.EdgeIndex(0, 1, 0), 0u);
    EXPECT_EQ(adjacency.EdgeIndex(0, 2, 0), 1u);
    EXPECT_EQ(adjacency.EdgeIndex(0, 1, 2), 2u);
    EXPECT_EQ(adjacency.EdgeIndex(0, 1, 3), TriangleAdjacency::kNoEdge);
    EXPECT_EQ(adjacency.DirectedEdgeIndex(0, 0, 1, false), 0u);
    EXPECT_EQ(adjacency.DirectedEdgeIndex(0, 0, 1, true), TriangleAdjacency::kNoEdge);
    EXPECT_EQ(adjacency.DirectedEdgeIndex(0, 0, 2, true), 1u);
    EXPECT_EQ(adjacency.OppositeVertex(0, 2, 1), 0);
    EXPECT_EQ(adjacency.OppositeVertex(0, 3, 1), -1);

    // Edge 1-2 is edge 2 of triangle 0 and edge 0 of triangle 1.
    uint32_t link = adjacency.GetTriangle(0).links[2];
    EXPECT_EQ(TriangleAdjacency::LinkedTriangle(link), 1u);
    EXPECT_EQ(TriangleAdjacency::LinkedEdge(link), 0u);
    EXPECT_EQ(adjacency.GetTriangle(0).links[0], TriangleAdjacency::kNoLink);
}

} // namespace striptests
