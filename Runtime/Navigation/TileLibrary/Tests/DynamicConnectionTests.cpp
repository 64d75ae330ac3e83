/*
 * Tests for off-mesh connections: those added at run time and those baked into a tile. Each test
 * builds its own small grid mesh, changes connections through the mesh's calls, and then reads
 * back links, records, flags and the change counter. The link lists are checked from both sides,
 * the connection's own and that of the polygon it lands on. Much of the checking is about what
 * must survive or vanish when a tile is erased, a connection is removed twice or an old reference
 * is used again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"

using namespace tilelibrarytest;

namespace dynamicconnectiontests
{
// Two tiles side by side along x; the tests use x = 8 as a point in the first and x = 12 as a
// point in the second.
navtiles::TileSet TwoTiles()
{
    navtiles::TileSet set;
    set.tiles = {GridTile(0, 0, 2, 2, 5.0f), GridTile(1, 0, 2, 2, 5.0f)};
    return set;
}

// The runtime links of a polygon, in list order.
std::vector<dtPolygonLink> DynamicLinksOf(const dtNavMesh& mesh, dtPolyRef ref)
{
    // Links are copied out of the list, so a result still shows the old state after the mesh
    // changes.
    std::vector<dtPolygonLink> links;
    const dtMeshTile* tile = mesh.tileOfRef(ref);
    for (const dtPolygonLink* link = mesh.firstDynamicLink(tile, ref); link != nullptr;
         link = mesh.nextDynamicLink(tile, link))
        links.push_back(*link);
    return links;
}

TEST(DynamicConnectionTest, ABidirectionalConnectionInOneTileKeepsItsBackLinkWhenANeighbourGoes)
{
    TestMesh mesh(TwoTiles());
    dtNavMesh& m = mesh.mesh();
    // Taken before the change so that the test can demand exactly one step of the counter for one
    // added connection.
    const uint32_t counter = m.changeCounter();
    const float start[3] = {2, 0, 2}, end[3] = {8, 0, 8};
    const dtPolyRef connection = m.addDynamicConnection(start, end, 42, 1, 3);
    ASSERT_NE(connection, 0u);
    EXPECT_EQ(m.changeCounter(), counter + 1);
    const dtDynamicOffMeshConnection* record = m.dynamicConnectionOf(connection);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->side, kSameTile);
    // The last argument, 3, comes back as a single flag bit: 1 << 3 = 8.
    EXPECT_EQ(record->flags, 1u << 3);
    EXPECT_EQ(record->radius, 0.5f);
    uint32_t user = 0;
    EXPECT_EQ(m.connectionUserId(connection, user), kStatusSucceeded);
    EXPECT_EQ(user, 42u);

    // Its own list: the end polygon first, then the start polygon.
    const std::vector<dtPolygonLink> own = DynamicLinksOf(m, connection);
    // The edge field tells the two ends apart: 1 for the end point's polygon, 0 for the start
    // point's. The order of the list is part of what is tested.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].ref, mesh.nearest(8, 0, 8));
    EXPECT_EQ(own[0].edge, 1);
    EXPECT_EQ(own[1].ref, mesh.nearest(2, 0, 2));
    EXPECT_EQ(own[1].edge, 0);
    const std::vector<dtPolygonLink> back = DynamicLinksOf(m, mesh.nearest(8, 0, 8));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].ref, connection);
    EXPECT_EQ(back[0].side, kSameTile);

    // Both ends lie in the first tile, so erasing the second must leave the back link and the
    // record alone.
    ASSERT_EQ(m.eraseTile(m.tileRefOf(m.tileAt(1)), nullptr, nullptr), kStatusSucceeded);
    EXPECT_EQ(DynamicLinksOf(m, mesh.nearest(8, 0, 8)).size(), 1u);
    EXPECT_NE(m.dynamicConnectionOf(connection), nullptr);
}

TEST(DynamicConnectionTest, AConnectionIntoTheNextTileLinksBackFromThereUntilThatTileGoes)
{
    TestMesh mesh(TwoTiles());
    dtNavMesh& m = mesh.mesh();
    const float start[3] = {8, 0, 2}, end[3] = {12, 0, 2};
    const dtPolyRef connection = m.addDynamicConnection(start, end, 0, 1, 0);
    ASSERT_NE(connection, 0u);
    // The end lies in the next tile along +x, which is direction 0. The back link in that tile
    // looks the other way: (0 + 4) & 7 = 4.
    EXPECT_EQ(m.dynamicConnectionOf(connection)->side, 0);
    const dtPolyRef endPolygon = mesh.nearest(12, 0, 2);
    std::vector<dtPolygonLink> back = DynamicLinksOf(m, endPolygon);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].side, 4);
    // Entering from the end runs from the landed end to the landed start.
    float from[3], to[3];
    // The polygon passed first decides the direction of travel: from the end polygon the points
    // come out as 12 then 8, from the start polygon the walk begins at 8. A polygon at neither end
    // must give a failure.
    ASSERT_EQ(m.connectionEndPoints(endPolygon, connection, from, to), kStatusSucceeded);
    EXPECT_EQ(from[0], 12.0f);
    EXPECT_EQ(to[0], 8.0f);
    ASSERT_EQ(m.connectionEndPoints(mesh.nearest(8, 0, 2), connection, from, to), kStatusSucceeded);
    EXPECT_EQ(from[0], 8.0f);
    EXPECT_EQ(m.connectionEndPoints(mesh.ref(0, 3), connection, from, to), kStatusFailed);

    // Erasing the start tile drops the back links it left in the end tile.
    ASSERT_EQ(m.eraseTile(m.tileRefOf(m.tileAt(0)), nullptr, nullptr), kStatusSucceeded);
    EXPECT_TRUE(DynamicLinksOf(m, endPolygon).empty());
    // The record goes with the tile of its start point, so its reference names nothing once that
    // tile is erased.
    EXPECT_EQ(m.dynamicConnectionOf(connection), nullptr);

    // Beyond the neighbouring cell, or off the mesh, nothing is placed.
    TestMesh other(TwoTiles());
    const float far[3] = {25, 0, 2}, gap[3] = {8, 0, 12};
    EXPECT_EQ(other.mesh().addDynamicConnection(start, far, 0, 1, 0), 0u);
    EXPECT_EQ(other.mesh().addDynamicConnection(start, gap, 0, 1, 0), 0u);
    // These points were accepted earlier in the test, so only the 32 can cause the refusal: the
    // value selects a bit of a 32-bit flag word, and 31 is the last one.
    EXPECT_EQ(other.mesh().addDynamicConnection(start, end, 0, 1, 32), 0u);
}

TEST(DynamicConnectionTest, RemovingTwiceLeavesThePoolsAndAStaleReferenceNamesNoLaterConnection)
{
    TestMesh mesh(TwoTiles());
    dtNavMesh& m = mesh.mesh();
    const float start[3] = {2, 0, 2}, end[3] = {8, 0, 8};
    const dtPolyRef first = m.addDynamicConnection(start, end, 1, 1, 0);
    ASSERT_NE(first, 0u);
    m.removeDynamicConnection(first);
    const dtTileDynamicLinks* record = m.dynamicLinksOf(0);
    // The heads of both free lists are noted after the first removal. A second removal that freed
    // the same records again would move them, and a later add could then hand out one record
    // twice.
    const int32_t linkHead = record->links.freeHead, connectionHead = record->connections.freeHead;
    const uint32_t counter = m.changeCounter();
    m.removeDynamicConnection(first);
    EXPECT_EQ(record->links.freeHead, linkHead);
    EXPECT_EQ(record->connections.freeHead, connectionHead);
    EXPECT_EQ(m.changeCounter(), counter);
    EXPECT_TRUE(DynamicLinksOf(m, mesh.nearest(2, 0, 2)).empty());
    EXPECT_TRUE(DynamicLinksOf(m, mesh.nearest(8, 0, 8)).empty());

    // The next connection takes the same record but another reference; the old one stays dead.
    const dtPolyRef second = m.addDynamicConnection(start, end, 2, 1, 0);
    ASSERT_NE(second, 0u);
    // A reused record must come with a new reference, or whoever kept the old one would reach the
    // new connection.
    EXPECT_NE(second, first);
    EXPECT_EQ(m.dynamicConnectionOf(first), nullptr);
    uint32_t user = 0;
    EXPECT_EQ(m.connectionUserId(first, user), kStatusFailed);
    EXPECT_EQ(m.setConnectionCost(first, 2.0f), kStatusFailed);
    // Removing through the stale reference must leave the second connection in place.
    m.removeDynamicConnection(first);
    EXPECT_NE(m.dynamicConnectionOf(second), nullptr);
    // Reset empties every slot; references from before still name nothing afterwards.
    m.resetDynamicLinks();
    EXPECT_EQ(m.dynamicConnectionOf(second), nullptr);
    const dtPolyRef third = m.addDynamicConnection(start, end, 3, 1, 0);
    EXPECT_NE(third, second);
    EXPECT_EQ(m.dynamicConnectionOf(second), nullptr);
}

TEST(DynamicConnectionTest, ClosedBakedConnectionsFailEveryFilterAndReopenWithTheirAreaFlag)
{
    navtiles::Tile tile = GridTile(0, 0, 2, 2, 5.0f);
    tile.connections.push_back({{2, 0, 2}, {8, 0, 8}, 0.5f, true, 3, -1.0f, 0});
    TestMesh mesh(OneTileSet(tile));
    dtNavMesh& m = mesh.mesh();
    const dtPolyRef connection = m.tileConnectionRef(0, 0);
    ASSERT_NE(connection, 0u);
    // Index and reference convert both ways for a baked connection; a ground polygon answers -1,
    // and an index past the last connection answers 0.
    EXPECT_EQ(m.tileConnectionIndexOf(connection), 0);
    EXPECT_EQ(m.tileConnectionIndexOf(mesh.ref(0, 0)), -1);
    EXPECT_EQ(m.tileConnectionRef(0, 1), 0u);
    // A reference into the live tile, so the flag checks below see what setConnectionActive
    // writes.
    dtTilePolygon& polygon = m.tileAt(0)->polygons[m.decodePolygon(connection)];
    // A value unlike the area's flag: when reopening yields 1 << 3 = 8 instead of 0xF0, the flags
    // were rebuilt from area 3, not restored.
    polygon.flags = 0xF0;
    EXPECT_TRUE(mesh.query().passesFilter(connection, mesh.filter()));
    ASSERT_EQ(m.setConnectionActive(connection, false), kStatusSucceeded);
    dtQueryFilter everything;
    // All 32 bits are included, so a refusal cannot come from a bit missing in the filter.
    everything.includeFlags = 0xFFFFFFFFu;
    EXPECT_FALSE(mesh.query().passesFilter(connection, everything));
    ASSERT_EQ(m.setConnectionActive(connection, true), kStatusSucceeded);
    EXPECT_EQ(polygon.flags, 1u << 3);
    EXPECT_EQ(m.setConnectionActive(mesh.ref(0, 0), true), kStatusFailed);
}

TEST(DynamicConnectionTest, ANegativeOrNoNumberCostClearsTheOverride)
{
    navtiles::Tile tile = GridTile(0, 0, 2, 2, 5.0f);
    tile.connections.push_back({{2, 0, 2}, {8, 0, 8}, 0.5f, true, 0, -1.0f, 0});
    TestMesh mesh(OneTileSet(tile));
    dtNavMesh& m = mesh.mesh();
    const dtPolyRef baked = m.tileConnectionRef(0, 0);
    const float start[3] = {2, 0, 8}, end[3] = {8, 0, 2};
    const dtPolyRef dynamic = m.addDynamicConnection(start, end, 0, 0, 0);
    ASSERT_NE(dynamic, 0u);
    const dtTileOffMeshConnection& record = m.tileAt(0)->connections[0];
    // The same steps run for a baked and a run-time connection, since their costs are held in
    // different records.
    for (dtPolyRef ref : {baked, dynamic})
    {
        // Looks the run-time record up again at each call, while the baked record is read through
        // a reference taken before the loop.
        auto cost = [&] { return ref == baked ? record.costOverride : m.dynamicConnectionOf(ref)->costOverride; };
        const uint32_t counter = m.changeCounter();
        ASSERT_EQ(m.setConnectionCost(ref, 2.5f), kStatusSucceeded);
        EXPECT_EQ(cost(), 2.5f);
        EXPECT_EQ(mesh.query().traversalCostOf(ref, mesh.filter()), 2.5f);
        // Any negative cost is stored as -1, the mark for no override, so -3 must not be read back
        // as -3. NaN has to end the same way although it is not less than 0.
        ASSERT_EQ(m.setConnectionCost(ref, -3.0f), kStatusSucceeded);
        EXPECT_EQ(cost(), -1.0f);
        ASSERT_EQ(m.setConnectionCost(ref, std::numeric_limits<float>::quiet_NaN()), kStatusSucceeded);
        EXPECT_EQ(cost(), -1.0f);
        // Three successful calls make three steps, including the last one, which leaves the stored
        // cost at -1.
        EXPECT_EQ(m.changeCounter(), counter + 3);
    }
    const uint32_t counter = m.changeCounter();
    // A user id can be changed on the baked connection only, and doing so must not move the change
    // counter.
    EXPECT_EQ(m.setConnectionUserId(baked, 9), kStatusSucceeded);
    EXPECT_EQ(m.changeCounter(), counter);
    EXPECT_EQ(m.setConnectionUserId(dynamic, 9), kStatusFailed);
}
}  // namespace dynamicconnectiontests
