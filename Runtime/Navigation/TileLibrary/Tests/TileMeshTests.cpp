/*
 * These tests pin down how a navigation mesh stores tiles, hands out references and links polygons
 * across tile borders. They build tile sets in memory, load them through TestMesh, and then read
 * slots, salts and link lists directly or search by position. Grids are laid out so that the
 * expected polygon, link or batch count can be worked out by hand. Several tests depend on slot
 * order: the first tile of a set is read from slot 0 and the second from slot 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"
#include "Runtime/Navigation/TileLibrary/dtQueryCallback.h"

using namespace tilelibrarytest;

namespace tilemeshtests
{
// The order of the arguments matters, because callers go on to read a from slot 0 and b from slot
// 1.
navtiles::TileSet TwoTiles(const navtiles::Tile& a, const navtiles::Tile& b)
{
    navtiles::TileSet set;
    set.tiles = {a, b};
    return set;
}

TEST(TileMeshTest, InsertingWhereATileIsFailsAndChangesNothing)
{
    TestMesh mesh(TwoTiles(GridTile(0, 0, 1, 1, 10.0f), GridTile(1, 0, 1, 1, 10.0f)));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    // Slot 0 holds the neighbour of the cell under attempt, so its link count would show a
    // half-finished insertion.
    const std::vector<dtPolygonLink> linksBefore = LinksOf(mesh.mesh().tileAt(0), 0);
    // The new block differs in its polygons, four instead of one, but has the same cell and layer.
    // Those three numbers alone decide that the place is taken.
    std::vector<uint8_t> again = navtiles::BuildTileBlock(GridTile(1, 0, 2, 2, 5.0f), navtiles::TileSet());
    EXPECT_EQ(mesh.mesh().insertTile(again.data(), int(again.size()), 0, 0, nullptr), kStatusFailed);
    EXPECT_EQ(mesh.mesh().tileCount(), 2);
    EXPECT_EQ(LinksOf(mesh.mesh().tileAt(0), 0).size(), linksBefore.size());
    // Another layer of the same cell is a different tile.
    navtiles::Tile layer = GridTile(1, 0, 1, 1, 10.0f);
    // With the layer changed, the insertion gets past the occupied-cell check and fails later,
    // because the two slots are both in use. The extra detail bit tells the two failures apart.
    layer.layer = 1;
    std::vector<uint8_t> layered = navtiles::BuildTileBlock(layer, navtiles::TileSet());
    dtNavMesh& m = mesh.mesh();
    EXPECT_EQ(m.insertTile(layered.data(), int(layered.size()), 0, 0, nullptr), kStatusFailed | kDetailNoMemory);
}

TEST(TileMeshTest, AnErasedTilesReferencesFailAndTheSlotsNextTileHasTheNextSalt)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 2, 2, 5.0f)));
    dtNavMesh& m = mesh.mesh();
    // Polygon 1 is used rather than 0, so that the reference differs from the plain tile
    // reference, whose polygon field is 0.
    const dtPolyRef old = mesh.ref(0, 1);
    ASSERT_TRUE(m.isPolyRefValid(old));
    // Both outputs start with values that eraseTile would not write for an owned block, or are
    // checked against the ones it must write: size has to change from -1 to 0.
    uint8_t* data = nullptr;
    int size = -1;
    ASSERT_EQ(m.eraseTile(m.tileRefOf(m.tileAt(0)), &data, &size), kStatusSucceeded);
    EXPECT_EQ(data, nullptr);  // the mesh owned and freed it
    EXPECT_EQ(size, 0);
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    EXPECT_EQ(m.resolvePolyRef(old, &tile, &polygon), kStatusFailed | kDetailBadArgument);
    // The salt in the old reference is 1 and the slot has moved on to 2, so a second erase with it
    // is refused before anything is touched.
    EXPECT_EQ(m.eraseTile(old, nullptr, nullptr), kStatusFailed | kDetailBadArgument);
    EXPECT_EQ(m.tileAt(0)->salt, 2u);

    // The vector has to outlive the tile: flags of 0 leave ownership here, and the mesh points
    // into these bytes instead of copying them.
    std::vector<uint8_t> block = navtiles::BuildTileBlock(GridTile(0, 0, 2, 2, 5.0f), navtiles::TileSet());
    dtPolyRef fresh = 0;
    ASSERT_EQ(m.insertTile(block.data(), int(block.size()), 0, 0, &fresh), kStatusSucceeded);
    EXPECT_EQ(m.decodeSalt(fresh), 2u);
    // Setting the low bit names polygon 1 of the new tile, the same slot and polygon as the old
    // reference. Only the salt is left to make them differ.
    EXPECT_NE(fresh | 1u, old);
    // A block the caller owns comes back to it.
    ASSERT_EQ(m.eraseTile(fresh, &data, &size), kStatusSucceeded);
    EXPECT_EQ(data, block.data());
    EXPECT_EQ(size, int(block.size()));

    // After the largest salt the slot starts again at 1, never 0.
    const dtPolyRef largest = m.encodePolyRef((1u << m.saltBits()) - 1, 0, 0);
    // A wanted reference overrides the slot's own salt, which is 3 after two erasures. That
    // reaches the wrap at once instead of after a long run of insertions and erasures.
    ASSERT_EQ(m.insertTile(block.data(), int(block.size()), 0, largest, &fresh), kStatusSucceeded);
    EXPECT_EQ(fresh, largest);
    ASSERT_EQ(m.eraseTile(fresh, nullptr, nullptr), kStatusSucceeded);
    // Adding one to a salt with all its bits set gives 0 under the mask, and eraseTile replaces
    // that with 1.
    EXPECT_EQ(m.tileAt(0)->salt, 1u);
}

TEST(TileMeshTest, LoadingATileSetPutsEachTileInItsNamedSlotWithItsSalt)
{
    navtiles::TileSet set;
    // Slots and salts are shuffled against the cell order, so a loader that filled slots in
    // sequence or started salts at 1 would fail. The tile in cell 0 goes to slot 2 with salt 5,
    // for example.
    const int slots[] = {2, 0, 1};
    const uint32_t salts[] = {5, 7, 9};
    for (int i = 0; i < 3; ++i)
    {
        navtiles::Tile tile = GridTile(i, 0, 1, 1, 10.0f);
        tile.slot = slots[i];
        tile.salt = salts[i];
        set.tiles.push_back(tile);
    }
    TestMesh mesh(set);
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    for (int i = 0; i < 3; ++i)
    {
        const dtMeshTile* tile = mesh.mesh().tileAt(slots[i]);
        ASSERT_NE(tile->header, nullptr);
        EXPECT_EQ(tile->header->x, i);
        EXPECT_EQ(tile->salt, salts[i]);
    }
    // References read from the stored set resolve to the same tiles.
    EXPECT_EQ(mesh.nearest(5, 0, 5), mesh.mesh().encodePolyRef(5, 2, 0));
    // An x of 25 with tiles 10 wide falls in cell 2, the third tile of the set, which was given
    // slot 1 and salt 9.
    EXPECT_EQ(mesh.nearest(25, 0, 5), mesh.mesh().encodePolyRef(9, 1, 0));
}

TEST(TileMeshTest, ExternalLinksComeBeforeInternalOnes)
{
    // Tile 0: two columns; the right one touches tile 1's single polygon.
    TestMesh mesh(TwoTiles(GridTile(0, 0, 2, 1, 5.0f), GridTile(1, 0, 1, 1, 10.0f)));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    const dtMeshTile* left = mesh.mesh().tileAt(0);
    // Polygon 1 is the right column: its first edge in the list leads to tile 1.
    const std::vector<dtPolygonLink> links = LinksOf(left, 1);
    ASSERT_EQ(links.size(), 2u);
    // Side 0 is the direction of growing x, as in neighbourTiles, so this link crosses into the
    // tile on the right.
    EXPECT_EQ(links[0].side, 0);
    EXPECT_EQ(links[0].ref, mesh.ref(1, 0));
    // Portals are stored as fractions of the edge in 255ths. Here 0 to 255 is the whole edge,
    // since both polygons are 10 long at the border.
    EXPECT_EQ(links[0].portalStart, 0);
    EXPECT_EQ(links[0].portalEnd, 255);
    EXPECT_EQ(links[1].side, kSameTile);
    EXPECT_EQ(links[1].ref, mesh.ref(0, 0));
    // The left column touches no other tile: its one internal link only.
    ASSERT_EQ(LinksOf(left, 0).size(), 1u);
    EXPECT_EQ(LinksOf(left, 0)[0].ref, mesh.ref(0, 1));
}

TEST(TileMeshTest, ABorderEdgeLinksUpToFourNeighbourPolygonsWithTheirPortals)
{
    // Tile 1 splits the shared border into rows; tile 0 has one polygon along it.
    for (int rows : {2, 5})
    {
        navtiles::Tile right;
        right.cellX = 1;
        // The rows share the full border of 10 units, so two rows are 5 deep each and five rows
        // are 2 deep each.
        navtiles::AddGrid(right, 10.0f, 0.0f, 1, rows, 10.0f / float(rows), 0.0f);
        TestMesh mesh(TwoTiles(GridTile(0, 0, 1, 1, 10.0f), right));
        ASSERT_EQ(mesh.status(), kStatusSucceeded);
        const std::vector<dtPolygonLink> links = LinksOf(mesh.mesh().tileAt(0), 0);
        // With five rows the single edge stops at four links, so one neighbour is left out on this
        // side.
        ASSERT_EQ(links.size(), size_t(rows == 2 ? 2 : 4)) << rows;
        if (rows == 2)
        {
            // The edge runs from z = 10 down to z = 0: the lower row is the far half of the edge.
            EXPECT_EQ(links[0].ref, mesh.ref(1, 1));
            EXPECT_EQ(links[0].portalStart, 0);
            // Half of 255 is 127.5, which is stored as 127. Both portals use the same value, so
            // they meet without a gap.
            EXPECT_EQ(links[0].portalEnd, 127);
            EXPECT_EQ(links[1].ref, mesh.ref(1, 0));
            EXPECT_EQ(links[1].portalStart, 127);
            EXPECT_EQ(links[1].portalEnd, 255);
        }
        // Each neighbour polygon links back once.
        for (int p = 0; p < rows; ++p)
        {
            const std::vector<dtPolygonLink> back = LinksOf(mesh.mesh().tileAt(1), p);
            // Side 4 is the direction of falling x, back to tile 0. Even with five rows each one
            // has this link, so links across a border need not come in pairs.
            int external = 0;
            for (const dtPolygonLink& link : back)
                external += link.side == 4 ? 1 : 0;
            EXPECT_EQ(external, 1) << rows << " " << p;
        }
    }
}

TEST(TileMeshTest, BorderEdgesOutOfClimbDoNotLink)
{
    navtiles::Tile high = GridTile(1, 0, 1, 1, 10.0f);
    // Raising every corner by 2 leaves the edges overlapping in x and z, so height alone can keep
    // them apart.
    for (navtiles::Point& p : high.polygons[0].points)
        p.y = 2.0f;
    TestMesh mesh(TwoTiles(GridTile(0, 0, 1, 1, 10.0f), high));
    EXPECT_TRUE(LinksOf(mesh.mesh().tileAt(0), 0).empty());
}

TEST(TileMeshTest, AConnectionStartFartherThanItsRadiusFromEveryPolygonGetsNoStartLinks)
{
    navtiles::Tile tile = GridTile(0, 0, 2, 2, 2.0f);  // covers 0..4
    // The closest ground to this start is at x = 4, a distance of 2 against a radius of 0.5. The
    // connection below starts at x = 3.6, inside the grid.
    tile.connections.push_back({{6.0f, 0, 1.0f}, {1.0f, 0, 3.0f}, 0.5f, true, 0, -1.0f, 0});
    tile.connections.push_back({{3.6f, 0, 1.0f}, {1.0f, 0, 3.0f}, 0.5f, false, 0, -1.0f, 0});
    TestMesh mesh(OneTileSet(tile));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    const dtMeshTile* t = mesh.mesh().tileAt(0);
    // Connection polygons follow the ground polygons in the order the connections were added:
    // first is the far one, first + 1 the near one.
    const int first = t->header->firstConnectionPolygon;
    // The far start: only the end landed, and the start vertex stays where it was baked.
    std::vector<dtPolygonLink> links = LinksOf(t, first);
    ASSERT_EQ(links.size(), 1u);
    // For a connection's link, the edge number tells which endpoint it belongs to, and 1 is the
    // end.
    EXPECT_EQ(links[0].edge, 1);
    const float* start = &t->vertices[t->polygons[first].vertices[0] * 3];
    EXPECT_EQ(start[0], 6.0f);
    // The near start lies on the grid, and its polygon gets a link back; the one-way end does not.
    links = LinksOf(t, first + 1);
    ASSERT_EQ(links.size(), 2u);
    const float* landed = &t->vertices[t->polygons[first + 1].vertices[0] * 3];
    EXPECT_FLOAT_EQ(landed[0], 3.6f);
    int backLinks = 0;
    for (int p = 0; p < first; ++p)
        for (const dtPolygonLink& link : LinksOf(t, p))
            backLinks += link.edge == kNoEdge ? 1 : 0;
    // The far connection's end is bidirectional but its start never landed: one back link from
    // its end; the near one-way connection: one from its start.
    EXPECT_EQ(backLinks, 2);
}

// Keeps just the size of each batch, in call order, which is enough to check how a result was
// split.
class BatchRecorder : public dtQueryCallback
{
public:
    void process(const dtMeshTile*, const dtTilePolygon* const*, const dtPolyRef*, int count) override
    {
        batches.push_back(count);
    }
    std::vector<int> batches;
};

TEST(TileMeshTest, PolygonsReachTheCallbackInBatchesOf32)
{
    for (bool tree : {false, true})
    {
        // Ten columns by seven rows make 70 polygons, which split into 32, 32 and 6.
        navtiles::Tile tile = GridTile(0, 0, 10, 7, 1.0f);
        tile.boundsTree = tree;
        TestMesh mesh(OneTileSet(tile));
        // The box reaches from -1 to 11 in x and z, so it takes in the whole tile. The result must
        // be the same with and without a bounds tree.
        const float centre[3] = {5, 0, 5}, extents[3] = {6, 1, 6};
        BatchRecorder recorder;
        mesh.mesh().collectPolygons(centre, extents, &recorder);
        EXPECT_EQ(recorder.batches, (std::vector<int>{32, 32, 6})) << tree;
        BatchRecorder none;
        const float away[3] = {50, 0, 50};
        mesh.mesh().collectPolygons(away, extents, &none);
        EXPECT_TRUE(none.batches.empty());
    }
    // This mesh was never given any tiles or slots. A search in it still succeeds, without calling
    // the callback.
    dtNavMesh* empty = dtCreateNavMesh();
    BatchRecorder recorder;
    const float centre[3] = {0, 0, 0}, extents[3] = {100, 100, 100};
    EXPECT_EQ(empty->collectPolygons(centre, extents, &recorder), kStatusSucceeded);
    EXPECT_TRUE(recorder.batches.empty());
    dtDestroyNavMesh(empty);
}

TEST(TileMeshTest, ReloadingATileFromTheSetPutsItBackInItsSlotUnderANewSalt)
{
    TestMesh mesh(TwoTiles(GridTile(0, 0, 1, 1, 10.0f), GridTile(1, 0, 1, 1, 10.0f)));
    dtNavMesh& m = mesh.mesh();
    const dtPolyRef before = mesh.ref(1, 0);
    const std::vector<uint8_t>& set = mesh.setBytes();
    ASSERT_EQ(m.reloadTileFromSet(set.data(), int(set.size()), 1), kStatusSucceeded);
    EXPECT_FALSE(m.isPolyRefValid(before));
    // Reloading counts as an erase and an insertion for the salt, which goes from 1 to 2 and so
    // invalidates references held from before.
    EXPECT_EQ(m.tileAt(1)->salt, 2u);
    EXPECT_EQ(mesh.nearest(15, 0, 5), mesh.ref(1, 0));
    // The neighbour is linked to the returned tile again.
    ASSERT_EQ(LinksOf(m.tileAt(0), 0).size(), 1u);
    EXPECT_EQ(LinksOf(m.tileAt(0), 0)[0].ref, mesh.ref(1, 0));
    // The set has tiles at indices 0 and 1, so index 2 is past its end.
    EXPECT_EQ(m.reloadTileFromSet(set.data(), int(set.size()), 2), kStatusFailed);
    // A damaged stored block leaves the current tile in place.
    std::vector<uint8_t> damaged = set;
    // The second tile's block is the last thing in the set, so it starts at the total size less
    // the size of that tile's data.
    const size_t secondBlock = damaged.size() - size_t(m.tileAt(1)->dataSize);
    damaged[secondBlock + offsetof(NavMeshTileHeader, quantFactor) + 3] = 0x7F;
    damaged[secondBlock + offsetof(NavMeshTileHeader, quantFactor) + 2] = 0xC0;
    EXPECT_TRUE(dtStatusFailed(m.reloadTileFromSet(damaged.data(), int(damaged.size()), 1)));
    EXPECT_EQ(mesh.nearest(15, 0, 5), mesh.ref(1, 0));
}
TEST(TileMeshTest, TilesFarApartAreSearchedCellByOccupiedCellInRowOrder)
{
    // Each tile here has a single polygon, so one call to process stands for one visited tile.
    struct TileRecorder : dtQueryCallback
    {
        std::vector<std::pair<int, int>> cells;
        void process(const dtMeshTile* tile, const dtTilePolygon* const*, const dtPolyRef*, int) override
        {
            cells.emplace_back(tile->header->x, tile->header->y);
        }
    };
    // Between the corners lie 16 million by 16 million empty cells.
    const int far = 16000000;
    navtiles::TileSet set;
    set.tiles.push_back(GridTile(0, 0, 1, 1, 10.0f));
    set.tiles.push_back(GridTile(-far, 0, 1, 1, 10.0f));
    set.tiles.push_back(GridTile(-far, -far, 1, 1, 10.0f));
    TestMesh mesh(set);
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    // The box is far wider than the cell range: 2e9 over a tile size of 10 is 2e8 cells, which
    // cellOf clamps to 16777216. The far tiles at 16000000 still lie inside that limit.
    const float centre[3] = {0, 0, 0}, extents[3] = {2e9f, 1, 2e9f};
    TileRecorder recorder;
    EXPECT_EQ(mesh.mesh().collectPolygons(centre, extents, &recorder), kStatusSucceeded);
    // Rows run by y first and then by x within a row. The tiles were added in the reverse order,
    // so insertion order cannot pass for row order.
    EXPECT_EQ(recorder.cells, (std::vector<std::pair<int, int>>{{-far, -far}, {-far, 0}, {0, 0}}));
    EXPECT_NE(mesh.nearest(5, 0, 5), 0u);
}

TEST(TileMeshTest, TileSizesBelowTheSmallestOrNotFiniteAreRefusedAtLoad)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float refused[] = {1.9e-33f, 0.0f, -10.0f, 0.005f, nan, inf};
    // Width and depth are tried separately, the other one keeping its default, so each has to be
    // checked on its own.
    for (float size : refused)
        for (bool width : {true, false})
        {
            navtiles::TileSet set = OneTileSet(GridTile(0, 0, 1, 1, 0.01f, 0.01f));
            (width ? set.tileWidth : set.tileDepth) = size;
            TestMesh mesh(set);
            EXPECT_EQ(mesh.status(), kStatusFailed | kDetailBadArgument) << size << (width ? " wide" : " deep");
            EXPECT_EQ(mesh.mesh().tileCount(), 0);
        }
    navtiles::TileSet smallest = OneTileSet(GridTile(0, 0, 1, 1, 0.01f, 0.01f));
    // The limit itself is accepted, since the check is inclusive.
    smallest.tileWidth = smallest.tileDepth = kSmallestTileSize;
    TestMesh mesh(smallest);
    EXPECT_EQ(mesh.status(), kStatusSucceeded);
    // The point is the middle of the one polygon, which is 0.01 on a side.
    EXPECT_NE(mesh.nearest(0.005f, 0, 0.005f), 0u);
}
}  // namespace tilemeshtests
