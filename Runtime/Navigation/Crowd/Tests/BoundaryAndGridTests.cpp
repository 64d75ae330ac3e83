/*
 * Tests the two structures that tell a crowd agent what is near it: dtAgentBoundary, which keeps
 * the closest wall segments, and dtNeighbourGrid, which finds ids by the cells their rectangles
 * cover. The boundary is filled either directly with made-up distances or by update from a small
 * mesh. A grid is initialised with a pool size, cleared with its cell sizes, filled with addItem
 * and read through Query, in that order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Navigation/Crowd/dtAgentBoundary.h"
#include "Runtime/Navigation/Crowd/dtNeighbourGrid.h"
#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"

using namespace tilelibrarytest;

namespace boundaryandgridtests
{
// A grid comes from create and has to go back through destroy. Holding it in a unique_ptr does
// that even when an ASSERT leaves the test early.
struct GridDeleter
{
    void operator()(dtNeighbourGrid* grid) const { dtNeighbourGrid::destroy(grid); }
};
using GridPtr = std::unique_ptr<dtNeighbourGrid, GridDeleter>;

std::vector<uint16_t> Query(const dtNeighbourGrid& grid, const dtGridRect& rect, int maximum = 64, int order = 0)
{
    // The buffer has exactly the size passed as the limit and is then cut to the number of ids
    // written.
    std::vector<uint16_t> ids(static_cast<size_t>(maximum), 0);
    ids.resize(size_t(grid.queryItems(rect, ids.data(), maximum, order)));
    return ids;
}

TEST(BoundaryTest, SegmentsStayNearestFirstAndTheNinthNearestIsDropped)
{
    dtAgentBoundary boundary;
    boundary.init();
    // The largest float marks a boundary that has no centre yet.
    EXPECT_EQ(boundary.centre[0], 3.4028235e38f);
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    for (float distance : {5.0f, 3.0f, 8.0f, 1.0f, 7.0f, 2.0f, 6.0f, 4.0f})
        boundary.insertSegment(a, b, distance);
    ASSERT_EQ(boundary.count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(boundary.segments[i].distance, float(i + 1));
    // The list is full and 9 is farther than all eight kept distances, so nothing changes.
    boundary.insertSegment(a, b, 9.0f);
    EXPECT_EQ(boundary.segments[7].distance, 8.0f);
    // A nearer one pushes the farthest out.
    boundary.insertSegment(a, b, 0.5f);
    EXPECT_EQ(boundary.count, 8);
    EXPECT_EQ(boundary.segments[0].distance, 0.5f);
    EXPECT_EQ(boundary.segments[7].distance, 7.0f);
}

TEST(BoundaryTest, AWallExactlyAtTheLookAheadRangeEntersTheBoundary)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 1, 1, 10.0f)));
    dtAgentBoundary boundary;
    boundary.init();
    const float position[3] = {5, 0, 2};
    boundary.update(mesh.ref(0, 0), position, 2.0f, mesh.query(), mesh.filter());
    ASSERT_EQ(boundary.count, 1);
    // Distances are squared: the wall at z = 0 is 2 away, which gives 4. The other sides are 5 and
    // 8 away, out of range.
    EXPECT_EQ(boundary.segments[0].distance, 4.0f);
    EXPECT_EQ(boundary.segments[0].start[2], 0.0f);
    EXPECT_EQ(boundary.segments[0].end[2], 0.0f);
    EXPECT_EQ(boundary.centre[0], 5.0f);

    // 1.99 squared is 3.9601, just below 4, so the wall drops out. The count of 0 also shows that
    // an update replaces earlier segments.
    boundary.update(mesh.ref(0, 0), position, 1.99f, mesh.query(), mesh.filter());
    EXPECT_EQ(boundary.count, 0);
    // Without a polygon to stand on, the boundary goes back to its unset centre.
    boundary.update(0, position, 2.0f, mesh.query(), mesh.filter());
    EXPECT_EQ(boundary.centre[0], 3.4028235e38f);
}

TEST(BoundaryTest, EdgesToPolygonsTheAgentMayEnterAreNoWalls)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 2, 1, 2.0f)));
    dtAgentBoundary boundary;
    boundary.init();
    // The agent stands on the shared edge, midway between the long sides. These are exactly 1
    // away, while the outer ends at x = 0 and x = 4 are 2 away.
    const float position[3] = {2, 0, 1};
    boundary.update(mesh.nearest(1, 0, 1), position, 1.0f, mesh.query(), mesh.filter());
    // The two long sides of both squares, not the shared edge at x = 2.
    ASSERT_EQ(boundary.count, 4);
    // The shared edge has the same x at both ends; the long sides do not.
    for (int i = 0; i < boundary.count; ++i)
        EXPECT_NE(boundary.segments[i].start[0], boundary.segments[i].end[0]);
}

TEST(NeighbourGridTest, AQueryOverSeveralCellsGivesEachIdOnceInTheAskedOrder)
{
    GridPtr grid(dtNeighbourGrid::create());
    ASSERT_TRUE(grid->init(64));
    grid->clear(1.0f, 1.0f);
    grid->addItem(7, {0.5f, 0.5f, 2.5f, 0.7f});
    grid->addItem(3, {5.2f, 0.2f, 5.4f, 0.4f});
    grid->addItem(9, {-0.5f, 0.2f, -0.4f, 0.4f});
    // Item 7 reaches from 0.5 to 2.5 and takes one pool entry in each of the cells 0, 1 and 2. The
    // other two items take one each, which makes five.
    EXPECT_EQ(grid->poolHead(), 5);
    // Cells are visited by ascending x: 9 in cell -1, 7 from cell 0 on, 3 in cell 5. Item 7 is met
    // in three cells but given once.
    EXPECT_EQ(Query(*grid, {-1.0f, 0.0f, 6.0f, 0.9f}), (std::vector<uint16_t>{9, 7, 3}));
    EXPECT_EQ(Query(*grid, {-1.0f, 0.0f, 6.0f, 0.9f}, 64, kGridOrderDescendingX), (std::vector<uint16_t>{3, 7, 9}));
    // The limit keeps the first ids in the asked order.
    EXPECT_EQ(Query(*grid, {-1.0f, 0.0f, 6.0f, 0.9f}, 2), (std::vector<uint16_t>{9, 7}));
    // One cell: its chain as it is.
    EXPECT_EQ(Query(*grid, {1.1f, 0.1f, 1.2f, 0.2f}), std::vector<uint16_t>{7});
    EXPECT_TRUE(Query(*grid, {10.0f, 10.0f, 11.0f, 11.0f}).empty());
}

TEST(NeighbourGridTest, AFullPoolLeavesLaterItemsOut)
{
    GridPtr grid(dtNeighbourGrid::create());
    // Item 1 takes two of the three entries, for cells 0 and 1. Item 2 gets the last one, for cell
    // 3, and is still found although cell 4 has no entry for it; item 3 gets none.
    ASSERT_TRUE(grid->init(3));
    grid->clear(1.0f, 1.0f);
    grid->addItem(1, {0.1f, 0.1f, 1.5f, 0.2f});
    grid->addItem(2, {3.1f, 0.1f, 4.5f, 0.2f});
    grid->addItem(3, {6.1f, 0.1f, 6.2f, 0.2f});
    const std::vector<uint16_t> found = Query(*grid, {-1.0f, 0.0f, 8.0f, 1.0f});
    EXPECT_EQ(found, (std::vector<uint16_t>{1, 2}));
}

TEST(NeighbourGridTest, FarAndUnsetCoordinatesStayWithinTheCellRange)
{
    GridPtr grid(dtNeighbourGrid::create());
    ASSERT_TRUE(grid->init(16));
    grid->clear(1e-30f, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1e30 divided by 1e-30 overflows a float to infinity, and NaN has no cell at all. Both must
    // be brought into range before they become integers, and alike for adding and asking, or the
    // item would not be found again.
    grid->addItem(1, {1e30f, nan, 1e30f, nan});
    grid->addItem(2, {-1e30f, 0.0f, -1e30f, 0.0f});
    EXPECT_EQ(Query(*grid, {1e30f, nan, 1e30f, nan}), std::vector<uint16_t>{1});
}

TEST(NeighbourGridTest, TheSweptRectangleCoversTwoSecondsOfMotionAndTheRadius)
{
    const float position[3] = {1, 0, 2}, velocity[3] = {-1, 0, 0.5f};
    // On x the motion is -1 x 2 = -2, so the range is 1 - 2 - 0.5 = -1.5 to 1 + 0.5 = 1.5. On z it
    // is 2 - 0.5 = 1.5 to 2 + 1 + 0.5 = 3.5.
    const dtGridRect rect = agentSweepRect(position, velocity, 0.5f);
    EXPECT_EQ(rect.minX, -1.5f);
    EXPECT_EQ(rect.maxX, 1.5f);
    EXPECT_EQ(rect.minZ, 1.5f);
    EXPECT_EQ(rect.maxZ, 3.5f);
}
TEST(NeighbourGridTest, ARangeOfMoreCellsThanItemsIsReadFromTheItems)
{
    GridPtr grid(dtNeighbourGrid::create());
    ASSERT_TRUE(grid->init(16));
    // Cells so small that bodies around the origin lie 65536 cells apart on both axes.
    grid->clear(1e-30f, 1e-30f);
    grid->addItem(1, {-1.0f, -1.0f, -1.0f, -1.0f});
    grid->addItem(2, {1.0f, 1.0f, 1.0f, 1.0f});
    grid->addItem(3, {1.0f, -1.0f, 1.0f, -1.0f});
    // The range holds over four billion cells but the grid only three items, so going through the
    // cells would take far too long. The ids come here in the order they were added.
    EXPECT_EQ(Query(*grid, {-1.0f, -1.0f, 1.0f, 1.0f}), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(Query(*grid, {-1.0f, -1.0f, 1.0f, 1.0f}, 2), (std::vector<uint16_t>{1, 2}));
    // Item 1 at x = -1 lies outside this range and has to be left out on this way of reading too.
    EXPECT_EQ(Query(*grid, {0.5f, -1.0f, 1.0f, 1.0f}), (std::vector<uint16_t>{2, 3}));
}
}  // namespace boundaryandgridtests
