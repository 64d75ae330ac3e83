/*
 * Drives the polygon path search through its begin, step and finish calls on small generated
 * meshes and compares the status and the polygons returned with values worked out by hand.
 * FindPath wraps the three calls for tests that want only the result; others make the calls one at
 * a time to look at the state in between. Two tests leave the mesh out and push nodes straight
 * into dtSearchOpenList to pin its heap order, and the last reads node positions from the search's
 * node pool.
 */
#include <gtest/gtest.h>

#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"
#include "Runtime/Navigation/TileLibrary/dtSearchNodePool.h"

using namespace tilelibrarytest;

namespace pathsearchtests
{
std::vector<dtPolyRef> FindPath(TestMesh& mesh, dtPolyRef start, dtPolyRef end, const float* from, const float* to,
                                const dtQueryFilter& filter, int capacity, dtQueryStatus& status)
{
    std::vector<dtPolyRef> path(static_cast<size_t>(capacity));
    status = mesh.query().beginPathSearch(start, end, from, to, &filter);
    // Each call advances at most ten steps, so a longer search goes round this loop several times.
    while (dtStatusRunning(status))
        status = mesh.query().stepPathSearch(10, nullptr);
    int count = 0;
    // This replaces the status of begin and step, so callers see only what finish reports. If
    // begin fails, the loop is skipped and finish still runs.
    status = mesh.query().finishPathSearch(path.data(), &count, capacity);
    path.resize(size_t(count));
    return path;
}

// A row of five 2 m squares along x.
navtiles::TileSet Row()
{
    return OneTileSet(GridTile(0, 0, 5, 1, 2.0f));
}

TEST(PathSearchTest, StartAndEndOnOnePolygonGiveThatPolygon)
{
    TestMesh mesh(Row());
    const float from[3] = {0.5f, 0, 0.5f}, to[3] = {1.5f, 0, 1.5f};
    // With one polygon for both ends there is nothing to step: begin reports success instead of
    // running, and finish still has to be called to fetch the path.
    EXPECT_EQ(mesh.query().beginPathSearch(mesh.ref(0, 0), mesh.ref(0, 0), from, to, &mesh.filter()),
              kStatusSucceeded);
    dtPolyRef path[4];
    int count = 0;
    EXPECT_EQ(mesh.query().finishPathSearch(path, &count, 4), kStatusSucceeded);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(path[0], mesh.ref(0, 0));
}

TEST(PathSearchTest, ACapacityOfThreeForAPathOfFiveKeepsTheFirstThree)
{
    TestMesh mesh(Row());
    const float from[3] = {1, 0, 1}, to[3] = {9, 0, 1};
    dtQueryStatus status = 0;
    std::vector<dtPolyRef> path = FindPath(mesh, mesh.ref(0, 0), mesh.ref(0, 4), from, to, mesh.filter(), 3, status);
    EXPECT_EQ(status, kStatusSucceeded | kDetailOutputFull);
    EXPECT_EQ(path, (std::vector<dtPolyRef>{mesh.ref(0, 0), mesh.ref(0, 1), mesh.ref(0, 2)}));
    path = FindPath(mesh, mesh.ref(0, 0), mesh.ref(0, 4), from, to, mesh.filter(), 5, status);
    // Five polygons in five slots already count as full; only the spare slot of capacity 6 below
    // gives plain success.
    EXPECT_EQ(status, kStatusSucceeded | kDetailOutputFull);
    EXPECT_EQ(path.size(), 5u);
    path = FindPath(mesh, mesh.ref(0, 0), mesh.ref(0, 4), from, to, mesh.filter(), 6, status);
    EXPECT_EQ(status, kStatusSucceeded);
    EXPECT_EQ(path.size(), 5u);
}

TEST(PathSearchTest, AnUnreachableEndGivesAPartialPathTowardItsNearestPolygon)
{
    // Two islands: three squares, a gap, one square.
    navtiles::Tile tile = GridTile(0, 0, 5, 1, 2.0f);
    // Erasing the square from x 6 to 8 moves the last one down to index 3, so ref(0, 3) is the
    // island under the end point at x 9.
    tile.polygons.erase(tile.polygons.begin() + 3);
    TestMesh mesh(OneTileSet(tile));
    const float from[3] = {1, 0, 1}, to[3] = {9, 0, 1};
    dtQueryStatus status = 0;
    const std::vector<dtPolyRef> path =
        FindPath(mesh, mesh.ref(0, 0), mesh.ref(0, 3), from, to, mesh.filter(), 8, status);
    EXPECT_EQ(status, kStatusSucceeded | kDetailPartialPath);
    EXPECT_EQ(path, (std::vector<dtPolyRef>{mesh.ref(0, 0), mesh.ref(0, 1), mesh.ref(0, 2)}));
}

TEST(PathSearchTest, AStartPolygonTheFilterExcludesFails)
{
    TestMesh mesh(Row());
    dtQueryFilter filter;
    filter.includeFlags = 2;
    const float from[3] = {1, 0, 1}, to[3] = {9, 0, 1};
    // An excluded start gives a plain failure, while the null reference below also carries the
    // bad-argument detail.
    EXPECT_EQ(mesh.query().beginPathSearch(mesh.ref(0, 0), mesh.ref(0, 4), from, to, &filter), kStatusFailed);
    EXPECT_EQ(mesh.query().beginPathSearch(0, mesh.ref(0, 4), from, to, &mesh.filter()),
              kStatusFailed | kDetailBadArgument);
    dtPolyRef path[2];
    // Starts at 5 so that the check for 0 proves finish writes the count even when it fails.
    int count = 5;
    EXPECT_EQ(mesh.query().finishPathSearch(path, &count, 2), kStatusFailed);
    EXPECT_EQ(count, 0);
}

TEST(PathSearchTest, TheSearchAvoidsCostlyAreasAndFailsWhenItsTileGoes)
{
    // A 3 x 3 grid whose middle square costs 10: the path goes round it.
    navtiles::Tile tile = GridTile(0, 0, 3, 3, 2.0f);
    // Polygons are numbered along x first, so the middle square is 1 * 3 + 1 = 4.
    tile.polygons[4].area = 1;
    TestMesh mesh(OneTileSet(tile));
    dtQueryFilter filter;
    filter.areaCost[1] = 10.0f;
    const float from[3] = {3, 0, 1}, to[3] = {3, 0, 5};
    dtQueryStatus status = 0;
    std::vector<dtPolyRef> path = FindPath(mesh, mesh.ref(0, 1), mesh.ref(0, 7), from, to, filter, 8, status);
    EXPECT_EQ(status, kStatusSucceeded);
    // Crossing the middle is 2 m at cost 10, so 20 for that square alone, while a way round
    // through the portal midpoints is under 7 m. That way takes five squares instead of three.
    EXPECT_EQ(std::find(path.begin(), path.end(), mesh.ref(0, 4)), path.end());
    EXPECT_EQ(path.size(), 5u);
    path = FindPath(mesh, mesh.ref(0, 1), mesh.ref(0, 7), from, to, mesh.filter(), 8, status);
    EXPECT_EQ(path, (std::vector<dtPolyRef>{mesh.ref(0, 1), mesh.ref(0, 4), mesh.ref(0, 7)}));

    status = mesh.query().beginPathSearch(mesh.ref(0, 1), mesh.ref(0, 7), from, to, &filter);
    ASSERT_TRUE(dtStatusRunning(status));
    // The tile goes between begin and the first step, so the running search holds references into
    // a tile that no longer exists and has to fail, not go on.
    ASSERT_EQ(mesh.mesh().eraseTile(mesh.mesh().tileRefOf(mesh.mesh().tileAt(0)), nullptr, nullptr), kStatusSucceeded);
    EXPECT_EQ(mesh.query().stepPathSearch(10, nullptr), kStatusFailed);
}

TEST(PathSearchTest, EqualTotalsKeepHeapOrder)
{
    dtSearchNode nodes[5] = {};
    const float totals[] = {1.0f, 3.0f, 2.0f, 2.0f, 2.0f};
    for (int i = 0; i < 5; ++i)
    {
        nodes[i].total = totals[i];
        nodes[i].ref = dtPolyRef(i + 1);
    }
    dtSearchOpenList list(8);
    for (dtSearchNode& node : nodes)
        list.push(&node);
    // Node 4 (total 2) came after node 2's child position and stays below its equal parent.
    EXPECT_EQ(list.at(0)->ref, 1u);
    // Ref 4 went in at index 3 and changed places with its parent ref 2, since 2 is less than 3.
    // Ref 5 then went in below ref 4 with the same total and did not rise.
    EXPECT_EQ(list.at(1)->ref, 4u);
    EXPECT_EQ(list.at(2)->ref, 3u);
    EXPECT_EQ(list.at(3)->ref, 2u);
    EXPECT_EQ(list.at(4)->ref, 5u);
    // Equal totals do not leave in the order they were pushed: ref 5 comes out before ref 3.
    std::vector<dtPolyRef> order;
    while (!list.empty())
        order.push_back(list.pop()->ref);
    // Sifting down moves the first of two equal children up.
    EXPECT_EQ(order, (std::vector<dtPolyRef>{1, 4, 5, 3, 2}));
}

TEST(PathSearchTest, LoweredTotalsRiseFromWhereverPopsAndPushesLeftTheNode)
{
    // Pops and pushes move nodes about the heap; a lowered node must still be found where it is.
    dtSearchNode nodes[9] = {};
    const float totals[] = {5.0f, 9.0f, 7.0f, 8.0f, 6.0f, 10.0f, 11.0f, 12.0f, 13.0f};
    dtSearchOpenList list(16);
    for (int i = 0; i < 6; ++i)
    {
        nodes[i].total = totals[i];
        nodes[i].ref = dtPolyRef(i + 1);
        list.push(&nodes[i]);
    }
    EXPECT_EQ(list.pop()->ref, 1u);
    for (int i = 6; i < 9; ++i)
    {
        nodes[i].total = totals[i];
        nodes[i].ref = dtPolyRef(i + 1);
        list.push(&nodes[i]);
    }
    // The total is lowered first and the list told afterwards. Ref 9 falls from 13 to 1 and has to
    // reach the root.
    nodes[8].total = 1.0f;
    list.modify(&nodes[8]);
    // Ref 2 falls from 9 to 6.5, between ref 5 at 6 and ref 3 at 7, so it must come out third.
    nodes[1].total = 6.5f;
    list.modify(&nodes[1]);
    // A node no longer in the list is left alone.
    nodes[0].total = 0.0f;
    // Ref 1 was popped earlier and now has the lowest total; if modify put it back, it would head
    // the order below.
    list.modify(&nodes[0]);
    std::vector<dtPolyRef> order;
    while (!list.empty())
        order.push_back(list.pop()->ref);
    EXPECT_EQ(order, (std::vector<dtPolyRef>{9, 5, 2, 3, 4, 6, 7, 8}));
}

TEST(PathSearchTest, NodesSitOnPortalsAtLeastFivePercentFromTheirEnds)
{
    // A, B and C in a row; the start position lies next to one end of the A-B portal.
    navtiles::Tile tile = GridTile(0, 0, 3, 1, 1.0f);
    // D: a triangle reached from C through a portal 0.005 long.
    navtiles::Polygon d;
    d.points = {{3, 0, 0.5f}, {3, 0, 0.505f}, {4, 0, 0.5025f}};
    tile.polygons.push_back(d);
    // C gets two extra corners on its side at x 3, so that one of its edges matches D's short edge
    // exactly.
    tile.polygons[2].points = {{2, 0, 0}, {2, 0, 1}, {3, 0, 1}, {3, 0, 0.505f}, {3, 0, 0.5f}, {3, 0, 0}};
    TestMesh mesh(OneTileSet(tile));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    // The portal point nearest the start is at z 0.001; five percent of the 1 m edge moves it to
    // 0.05.
    const float from[3] = {0.9f, 0, 0.001f}, to[3] = {3.9f, 0, 0.5f};
    ASSERT_TRUE(dtStatusRunning(mesh.query().beginPathSearch(mesh.ref(0, 0), mesh.ref(0, 3), from, to, &mesh.filter())));
    // One step expands A alone, which is enough to give B a node. The two steps further down
    // expand B and C and so reach D.
    ASSERT_TRUE(dtStatusRunning(mesh.query().stepPathSearch(1, nullptr)));
    const dtSearchNode* b = mesh.query().searchNodePool()->lookup(mesh.ref(0, 1));
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->position[0], 1.0f);
    EXPECT_NEAR(b->position[2], 0.05f, 1e-6f);
    mesh.query().stepPathSearch(1, nullptr);
    mesh.query().stepPathSearch(1, nullptr);
    const dtSearchNode* tiny = mesh.query().searchNodePool()->lookup(mesh.ref(0, 3));
    ASSERT_NE(tiny, nullptr);
    // The portal's left end: C's edge runs from (3, 0.505) to (3, 0.5).
    EXPECT_FLOAT_EQ(tiny->position[0], 3.0f);
    // The tiny portal's node sits right on its end; five percent in from there would be 0.50475.
    EXPECT_FLOAT_EQ(tiny->position[2], 0.505f);
}
}  // namespace pathsearchtests
