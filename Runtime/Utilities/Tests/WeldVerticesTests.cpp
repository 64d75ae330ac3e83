/*
 * Runs WeldVertices on small lists built in each test and checks what comes back: the packed
 * positions, the rewritten indices, the old-to-new remap and whether anything merged. The cases go
 * from plain duplicates through signed zeros and NaN to long chains and indices out of range, and
 * they share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Utilities/WeldVertices.h"

TEST(WeldVerticesTest, EqualPositionsMergeIntoTheFirstAndIndicesFollow)
{
    std::vector<Vector3f> positions = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {7, 8, 9}};
    std::vector<uint16_t> indices = {0, 1, 2, 2, 3, 1};
    std::vector<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    // Position 2 repeats position 0 and takes its number; position 3 then moves down to slot 2, so
    // index 3 becomes 2.
    EXPECT_EQ(remap, (std::vector<uint16_t>{0, 1, 0, 2}));
    EXPECT_EQ(positions, (std::vector<Vector3f>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 0, 0, 2, 1}));
}

TEST(WeldVerticesTest, DistinctPositionsLeaveEverythingUnchanged)
{
    // The first and last differ just in the sign of x, which the bucket hash drops, so the full
    // comparison has to tell them apart.
    const std::vector<Vector3f> original = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {-1, 0, 0}};
    std::vector<Vector3f> positions = original;
    std::vector<uint16_t> indices = {4, 3, 2, 1, 0};
    std::vector<uint16_t> remap;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions, original);
    EXPECT_EQ(indices, (std::vector<uint16_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(remap, (std::vector<uint16_t>{0, 1, 2, 3, 4}));
}

TEST(WeldVerticesTest, SignedZerosMergeAndNaNsNever)
{
    const float nan = std::nanf("");
    std::vector<Vector3f> positions = {{0.0f, -0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {nan, 0, 0}, {nan, 0, 0}};
    std::vector<uint16_t> indices = {1, 3};
    std::vector<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    // The two NaN vectors hash alike yet compare unequal, so both keep a number of their own.
    EXPECT_EQ(remap, (std::vector<uint16_t>{0, 0, 1, 2}));
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 2}));
}

TEST(WeldVerticesTest, ManyPositionsInFewBucketsAllFindTheirMatch)
{
    // A grid welded against a copy of itself: every chain walk has to pass other positions.
    std::vector<Vector3f> positions;
    for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < 300; ++i)
            positions.push_back(Vector3f(float(i % 17), float(i / 17), 0.5f));
    std::vector<uint16_t> indices = {0, 299, 300, 599};
    std::vector<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 300u);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(remap[size_t(i + 300)], i);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 299, 0, 299}));
}

TEST(WeldVerticesTest, IndicesThatNameNoPositionAreNotFollowed)
{
    std::vector<Vector3f> positions = {{1, 1, 1}, {1, 1, 1}};
    // 7 is past the old count of 2 and stays; 1 follows its merged position to 0.
    std::vector<uint16_t> indices = {1, 7};
    std::vector<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 7}));
}
