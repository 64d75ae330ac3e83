/*
 * Checks the binary side of the library: how a reference packs salt, tile and polygon, how tile
 * blocks and tile sets are laid out, which damaged input is refused, and that memory comes from
 * replaceable hooks. Blocks are generated, copied, altered at a known offset and handed to
 * insertTile or loadTileSet, which must refuse them with the right detail; the block tests also
 * check that the mesh stays as it was. Meshes made directly with dtCreateNavMesh have to be paired
 * with dtDestroyNavMesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Runtime/Navigation/TileLibrary/NavMeshTileBlock.h"
#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"
#include "Runtime/Navigation/TileLibrary/dtQueryCallback.h"

using namespace tilelibrarytest;

namespace tiledatatests
{
TEST(TileDataTest, ReferenceFieldsFollowTheMaxima)
{
    struct Case
    {
        int maxTiles, maxPolygons;
        bool fits;
        int tileBits, polygonBits, saltBits;
    };
    // A reference has 32 bits, and the salt gets what tile and polygon leave: 256 tiles take 8,
    // 4096 polygons take 12, and 12 remain. Counts are rounded up to a power of two, so 1000 takes
    // 10 bits. A single tile still takes one bit, a single polygon none. The last case leaves a
    // salt of 8 bits, which is reported as not fitting, though the widths are filled in all the
    // same.
    const Case cases[] = {
        {1, 1, true, 1, 0, 31},       {1, 64, true, 1, 6, 25},      {256, 4096, true, 8, 12, 12},
        {1000, 1000, true, 10, 10, 12}, {1024, 16384, false, 10, 14, 8},
    };
    for (const Case& test : cases)
    {
        int tileBits = 0, polygonBits = 0, saltBits = 0;
        EXPECT_EQ(dtReferenceBits(test.maxTiles, test.maxPolygons, tileBits, polygonBits, saltBits), test.fits);
        EXPECT_EQ(tileBits, test.tileBits);
        EXPECT_EQ(polygonBits, test.polygonBits);
        EXPECT_EQ(saltBits, test.saltBits);
    }
    dtNavMesh* mesh = dtCreateNavMesh();
    dtTileMeshParams params{};
    params.tileWidth = params.tileDepth = 10.0f;
    params.maxTiles = 1024;
    params.maxPolygons = 16384;
    EXPECT_EQ(mesh->configure(params, 4), kStatusFailed | kDetailBadArgument);
    params.maxTiles = 256;
    params.maxPolygons = 4096;
    // A refused configure leaves the mesh usable, so the same object can be configured again.
    EXPECT_EQ(mesh->configure(params, 4), kStatusSucceeded);
    const dtPolyRef ref = mesh->encodePolyRef(5, 3, 17);
    // With 12 polygon bits and 8 tile bits, the tile starts at bit 12 and the salt at bit 20.
    EXPECT_EQ(ref, (5u << 20) | (3u << 12) | 17u);
    EXPECT_EQ(mesh->decodeSalt(ref), 5u);
    EXPECT_EQ(mesh->decodeTile(ref), 3u);
    EXPECT_EQ(mesh->decodePolygon(ref), 17u);
    dtDestroyNavMesh(mesh);
}

TEST(TileDataTest, MagicsReadAsTheirBytes)
{
    const std::vector<uint8_t> block = navtiles::BuildTileBlock(GridTile(0, 0, 1, 1, 10.0f), navtiles::TileSet());
    EXPECT_EQ(std::memcmp(block.data(), "VAND", 4), 0);
    const std::vector<uint8_t> set = navtiles::BuildTileSet(OneTileSet(GridTile(0, 0, 1, 1, 10.0f)));
    EXPECT_EQ(std::memcmp(set.data(), "TESM", 4), 0);
    uint32_t word = 0;
    std::memcpy(&word, block.data(), 4);
    // The first byte in memory, V or 0x56, is the lowest byte of the word, so this holds on a
    // little-endian machine.
    EXPECT_EQ(word, 0x444E4156u);
}

TEST(TileDataTest, WrongMagicOrVersionIsRefusedWithItsDetail)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 1, 1, 10.0f)));
    // Cell (1, 0) is vacant in the mesh, so only the altered header can stop the insertion.
    std::vector<uint8_t> block = navtiles::BuildTileBlock(GridTile(1, 0, 1, 1, 10.0f), navtiles::TileSet());
    std::vector<uint8_t> copy = block;
    copy[0] = 'X';
    EXPECT_EQ(mesh.mesh().insertTile(copy.data(), int(copy.size()), 0, 0, nullptr), kStatusFailed | kDetailBadMagic);
    copy = block;
    // The version follows the four magic bytes; this changes its first byte and leaves the magic
    // valid.
    copy[4] = 12;
    EXPECT_EQ(mesh.mesh().insertTile(copy.data(), int(copy.size()), 0, 0, nullptr), kStatusFailed | kDetailBadVersion);
    EXPECT_EQ(mesh.mesh().tileCount(), 1);

    std::vector<uint8_t> set = mesh.setBytes();
    set[0] = 'X';
    dtNavMesh* other = dtCreateNavMesh();
    EXPECT_EQ(other->loadTileSet(set.data(), int(set.size())), kStatusFailed | kDetailBadMagic);
    set = mesh.setBytes();
    set[4] = 2;
    EXPECT_EQ(other->loadTileSet(set.data(), int(set.size())), kStatusFailed | kDetailBadVersion);
    dtDestroyNavMesh(other);
}

TEST(TileDataTest, ATileSetOfNoTilesLoadsAsAnEmptyMesh)
{
    // The braces matter: with round brackets this line would declare a function and not a mesh.
    TestMesh mesh{navtiles::TileSet()};
    EXPECT_EQ(mesh.status(), kStatusSucceeded);
    EXPECT_EQ(mesh.mesh().tileCount(), 0);
    EXPECT_EQ(mesh.mesh().slotCount(), 0);
    EXPECT_EQ(mesh.nearest(1, 0, 1), 0u);
}

TEST(TileDataTest, SectionsFollowEachOtherAndEmptyOnesSitAtTheEnd)
{
    navtiles::Tile tile = GridTile(0, 0, 2, 2, 5.0f);
    tile.boundsTree = false;
    TestMesh mesh(OneTileSet(tile));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    const dtMeshTile* slot = mesh.mesh().tileAt(0);
    EXPECT_EQ(slot->boundsTree, nullptr);
    EXPECT_EQ(slot->header->connectionCount, 0);
    // No bounds tree and no connections: the connection array starts where the bounds tree would.
    dtTileSections sections;
    ASSERT_TRUE(dtComputeTileSections(*slot->header, sections));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(slot->connections), slot->data + sections.boundsTree);
    // The last section ends exactly where the data does, so the sizes computed from the header
    // account for each byte.
    EXPECT_EQ(sections.end, size_t(slot->dataSize));
}

// Every polygon of a tile reached with and without its bounds tree.
class CountingCallback : public dtQueryCallback
{
public:
    // Appends to what is there, so several calls within one query add up.
    void process(const dtMeshTile*, const dtTilePolygon* const*, const dtPolyRef* refs, int count) override
    {
        batches.push_back(count);
        found.insert(found.end(), refs, refs + count);
    }
    std::vector<int> batches;
    std::vector<dtPolyRef> found;
};

TEST(TileDataTest, WithoutABoundsTreeEveryGroundPolygonIsTested)
{
    for (bool tree : {false, true})
    {
        navtiles::Tile tile = GridTile(0, 0, 4, 4, 2.5f);
        tile.boundsTree = tree;
        tile.connections.push_back({{1, 0, 1}, {6, 0, 6}, 0.5f, true, 0, -1.0f, 0});
        TestMesh mesh(OneTileSet(tile));
        ASSERT_EQ(mesh.status(), kStatusSucceeded);
        EXPECT_EQ(mesh.mesh().tileAt(0)->boundsTree != nullptr, tree);
        // The box spans 2 to 4 on x and z and crosses the cell border at 2.5, so it touches rows
        // and columns 0 and 1.
        const float centre[3] = {3.0f, 0, 3.0f}, extents[3] = {1.0f, 1.0f, 1.0f};
        CountingCallback callback;
        mesh.mesh().collectTilePolygons(mesh.mesh().tileAt(0), centre, extents, &callback);
        std::sort(callback.found.begin(), callback.found.end());
        // The four squares around (3, 3) of cells 2.5 wide: (1, 1), (1, 2)... a 2 x 2 block; no connection.
        ASSERT_EQ(callback.found.size(), 4u) << tree;
        // The sixteen squares take indices 0 to 15 and the connection's polygon follows at 16. It
        // has to stay out, although the connection passes through the box.
        for (dtPolyRef ref : callback.found)
            EXPECT_LT(mesh.mesh().decodePolygon(ref), 16u);
    }
}

TEST(TileDataTest, ShortOrInconsistentBlocksAreRefusedAndTheSlotStaysAsItWas)
{
    navtiles::Tile good = GridTile(1, 0, 2, 2, 5.0f);
    // The bounds tree and the connection are there so that these sections exist and can be
    // damaged.
    good.boundsTree = true;
    good.connections.push_back({{11, 0, 1}, {16, 0, 6}, 0.5f, true, 0, -1.0f, 0});
    const std::vector<uint8_t> block = navtiles::BuildTileBlock(good, navtiles::TileSet());
    NavMeshTileHeader header;
    std::memcpy(&header, block.data(), sizeof(header));
    dtTileSections s;
    ASSERT_TRUE(dtComputeTileSections(header, s));
    // The damage offsets below are taken from these sections, so they must describe the block
    // exactly.
    ASSERT_EQ(s.end, block.size());

    struct Damage
    {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    auto word = [](int32_t value) {
        std::vector<uint8_t> bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    };
    auto half = [](uint16_t value) {
        std::vector<uint8_t> bytes(2);
        std::memcpy(bytes.data(), &value, 2);
        return bytes;
    };
    // Each entry overwrites a few bytes and leaves the rest valid. The tile has four ground
    // polygons and one connection polygon, so 6 sub-meshes or a first connection at 5 is just out
    // of range. An array offset hits the first element, except where four polygons are skipped to
    // reach the connection's own. The last pattern is a float NaN, which compares false with any
    // bound, so a test for too large a value would let it pass.
    const Damage damages[] = {
        {"vertex count past the end", offsetof(NavMeshTileHeader, vertexCount), word(100000)},
        {"negative polygon count", offsetof(NavMeshTileHeader, polygonCount), word(-1)},
        {"link capacity past the end", offsetof(NavMeshTileHeader, linkCapacity), word(0x7FFFFFFF)},
        {"more sub-meshes than polygons", offsetof(NavMeshTileHeader, detailSubMeshCount), word(6)},
        {"first connection polygon past the polygons", offsetof(NavMeshTileHeader, firstConnectionPolygon), word(5)},
        {"vertex index past the vertices", s.polygons + offsetof(dtTilePolygon, vertices), half(500)},
        {"internal neighbour past the polygons", s.polygons + offsetof(dtTilePolygon, neighbours), half(40)},
        {"border code with no direction", s.polygons + offsetof(dtTilePolygon, neighbours), half(0x8009)},
        {"connection's edge code past the polygons", s.polygons + 4 * sizeof(dtTilePolygon) + offsetof(dtTilePolygon, neighbours),
         half(0x700)},
        {"ground polygon of seven vertices", s.polygons + offsetof(dtTilePolygon, vertexCount), {7}},
        {"area past the cost table", s.polygons + offsetof(dtTilePolygon, areaAndType), {40}},
        {"detail vertices past the detail", s.detailSubMeshes + offsetof(dtDetailSubMesh, vertexCount), half(9)},
        {"detail triangle corner past the sub-mesh", s.detailTriangles, half(9)},
        {"bounds leaf past the polygons", s.boundsTree + offsetof(dtBoundsNode, index), word(77)},
        {"bounds escape past the tree", s.boundsTree + offsetof(dtBoundsNode, index), word(-50)},
        {"connection on a ground polygon", s.connections + offsetof(dtTileOffMeshConnection, polygon), half(0)},
        {"quantisation that is no number", offsetof(NavMeshTileHeader, quantFactor), word(0x7FC00000)},
    };
    // The mesh keeps slot 0 free for the block.
    navtiles::Tile base = GridTile(0, 0, 1, 1, 10.0f);
    base.slot = 1;
    for (const Damage& damage : damages)
    {
        // A fresh mesh for each entry, so that one damaged block cannot affect the next result.
        TestMesh mesh(OneTileSet(base));
        const dtPolyRef before = mesh.nearest(5, 0, 5);
        std::vector<uint8_t> copy = block;
        std::memcpy(copy.data() + damage.offset, damage.bytes.data(), damage.bytes.size());
        EXPECT_EQ(mesh.mesh().insertTile(copy.data(), int(copy.size()), 0, 0, nullptr),
                  kStatusFailed | kDetailBadArgument)
            << damage.what;
        EXPECT_EQ(mesh.mesh().tileCount(), 1) << damage.what;
        EXPECT_EQ(mesh.nearest(5, 0, 5), before) << damage.what;
        // Point (15, 5) lies in the cell the refused block would have filled, so finding nothing
        // there shows that no part of it was linked in.
        EXPECT_EQ(mesh.nearest(15, 0, 5), 0u) << damage.what;
    }
    // A block shorter than its counts.
    TestMesh mesh(OneTileSet(base));
    std::vector<uint8_t> copy = block;
    EXPECT_EQ(mesh.mesh().insertTile(copy.data(), int(copy.size()) - 1, 0, 0, nullptr),
              kStatusFailed | kDetailBadArgument);
    // Too short for the header itself, so the size has to be checked before any count is read from
    // it.
    EXPECT_EQ(mesh.mesh().insertTile(copy.data(), int(sizeof(NavMeshTileHeader)) - 4, 0, 0, nullptr),
              kStatusFailed | kDetailBadArgument);
    // The same bytes at their full size are accepted, so the two refusals above came from the size
    // alone.
    EXPECT_EQ(mesh.mesh().insertTile(copy.data(), int(copy.size()), 0, 0, nullptr), kStatusSucceeded);
}

TEST(TileDataTest, EveryCutOfATileSetIsRefusedOrLoadsWhatItHolds)
{
    navtiles::TileSet set;
    navtiles::Tile a = GridTile(0, 0, 2, 2, 5.0f);
    a.boundsTree = true;
    a.connections.push_back({{1, 0, 1}, {12, 0, 1}, 0.5f, true, 0, -1.0f, 0});
    set.tiles.push_back(a);
    set.tiles.push_back(GridTile(1, 0, 2, 2, 5.0f));
    const std::vector<uint8_t> bytes = navtiles::BuildTileSet(set);
    // Tries every length from nothing to one byte short. Each must fail, even where the first tile
    // is complete, so a set is never reported as loaded with a tile missing.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        dtNavMesh* mesh = dtCreateNavMesh();
        EXPECT_TRUE(dtStatusFailed(mesh->loadTileSet(bytes.data(), int(size)))) << size;
        dtDestroyNavMesh(mesh);
    }
    dtNavMesh* mesh = dtCreateNavMesh();
    EXPECT_EQ(mesh->loadTileSet(bytes.data(), int(bytes.size())), kStatusSucceeded);
    EXPECT_EQ(mesh->tileCount(), 2);
    dtDestroyNavMesh(mesh);
}

// Allocation through the hooks: counted, and refused on demand.
namespace
{
int g_Allocations = 0;
bool g_Refuse = false;
void* CountingAllocate(size_t size)
{
    // Counts refused requests too; reallocations are not counted.
    g_Allocations++;
    return g_Refuse ? nullptr : std::malloc(size);
}
void* CountingReallocate(void* block, size_t size)
{
    // A refusal leaves the old block untouched and still owned by the caller, as a failed realloc
    // does.
    return g_Refuse ? nullptr : std::realloc(block, size);
}
void CountingFree(void* block)
{
    // Freeing works during a refusal as well, so a creation that fails halfway can still release
    // what it holds.
    std::free(block);
}
}  // namespace

TEST(TileDataTest, TheLibraryAllocatesThroughItsHooksAndReportsRefusals)
{
    const NavMemoryHooks previous = SetNavMemoryHooks({&CountingAllocate, &CountingReallocate, &CountingFree});
    g_Allocations = 0;
    g_Refuse = false;
    {
        // The inner scope destroys this mesh before the old hooks return, so its memory is freed
        // by the same set that allocated it.
        TestMesh mesh(OneTileSet(GridTile(0, 0, 2, 2, 5.0f)));
        EXPECT_EQ(mesh.status(), kStatusSucceeded);
        EXPECT_GT(g_Allocations, 0);
        g_Refuse = true;
        dtNavMesh* refused = dtCreateNavMesh();
        EXPECT_EQ(refused, nullptr);
        // The mesh was built before the refusals began, so only the query's own memory is missing
        // here, and the result is null.
        EXPECT_EQ(dtCreateNavMeshQuery(&mesh.mesh(), 64), nullptr);
        const float start[3] = {1, 0, 1}, end[3] = {8, 0, 8};
        // With no memory left, a new connection is answered with reference 0.
        EXPECT_EQ(mesh.mesh().addDynamicConnection(start, end, 1, 1, 0), 0u);
        g_Refuse = false;
    }
    // The hooks are global, so leaving these installed would affect the tests that run afterwards.
    SetNavMemoryHooks(previous);
}
}  // namespace tiledatatests
