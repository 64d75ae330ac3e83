/*
 * Checks how a NavMesh object turns stored tile bytes into a tile mesh, a mesh query and, when
 * there is height data, a height query, and how its stored form is described, read back and
 * remapped. Tests build tile sets in memory, hand them to an object made by the fixture and call
 * Create to get the run-time objects. Captured log messages are part of the expected result, both
 * where an error must be reported and where silence is required. The height tests use small
 * hand-made triangles and a fake terrain, so each expected height can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshTerrainSource.h"
#include "Runtime/Navigation/NavigationEngineModule.h"
#include "Runtime/Navigation/Tests/NavigationTestEnvironment.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"

namespace navmeshtests
{
// A terrain of fixed height over the objects it knows.
class FakeTerrain : public NavMeshTerrainSource
{
public:
    bool Available() const override { return true; }
    // The answer is the terrain's own y plus terrainHeight, wherever the probe is: a terrain
    // placed at y 1 with height 2 gives 3. Objects other than the known one return false and leave
    // the output untouched.
    bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f&, float& height) const override
    {
        if (terrainData == nullptr || terrainData->GetInstanceID() != knownID)
            return false;
        height = terrainPosition.y + terrainHeight;
        return true;
    }
    int knownID = 0;
    float terrainHeight = 0.0f;
};

class NavMeshTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartNavigationForTests(); }

    // Stores the tile bytes but does not call Create, so a test can alter the data or add
    // heightmaps first. A null set leaves the object without mesh data.
    NavMesh* MakeNavMesh(const navtiles::TileSet* set)
    {
        auto* navMesh = static_cast<NavMesh*>(Object::CreateByClassID(kNavMeshClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(navMesh);
        if (set != nullptr)
            navMesh->SetMeshData(navtiles::BuildTileSet(*set));
        return navMesh;
    }

    // The fixture owns what MakeNavMesh returned, so a test must not destroy those objects itself.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }

    std::vector<Object*> m_Objects;
    LogMessageCapture m_Log;
};

// A flat floor of 2 by 2 cells, each 5 units wide, at height 0. The flag alone decides whether the
// tile carries a height mesh, which makes the two variants comparable.
navtiles::TileSet FloorSet(bool heightMesh)
{
    navtiles::Tile tile;
    tile.heightMesh = heightMesh;
    tile.maxClimb = 0.5f;
    navtiles::AddGrid(tile, 0, 0, 2, 2, 5.0f, 0.0f);
    navtiles::TileSet set;
    set.tiles.push_back(tile);
    return set;
}

TEST_F(NavMeshTest, AnEmptyTileSetGivesNoTileMeshAndNoMessage)
{
    NavMesh* navMesh = MakeNavMesh(nullptr);
    navMesh->Create();
    EXPECT_EQ(navMesh->GetTileMesh(), nullptr);
    EXPECT_EQ(navMesh->GetMeshQuery(), nullptr);
    // The second half stores the bytes of a set built with no tiles, a different input from never
    // having stored anything, and expects the same quiet result.
    navtiles::TileSet none;
    navMesh->SetMeshData(navtiles::BuildTileSet(none));
    navMesh->Create();
    EXPECT_EQ(navMesh->GetTileMesh(), nullptr);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(NavMeshTest, ATileSetThatCannotLoadIsReportedAndLeavesNoRunTimeObjects)
{
    const navtiles::TileSet set = FloorSet(false);
    NavMesh* navMesh = MakeNavMesh(&set);
    std::vector<uint8_t> bytes = navMesh->GetMeshData();
    // Cutting the last three bytes leaves the start of the data intact, so the load has to notice
    // that the end is missing.
    bytes.resize(bytes.size() - 3);
    navMesh->SetMeshData(bytes);
    navMesh->Create();
    EXPECT_TRUE(m_Log.Contains("Creating NavMesh failed"));
    EXPECT_EQ(navMesh->GetTileMesh(), nullptr);
    EXPECT_EQ(navMesh->GetMeshQuery(), nullptr);
}

TEST_F(NavMeshTest, AHeightQueryComesOnlyWithAHeightMeshOrTerrains)
{
    const navtiles::TileSet plain = FloorSet(false);
    NavMesh* navMesh = MakeNavMesh(&plain);
    navMesh->Create();
    ASSERT_NE(navMesh->GetTileMesh(), nullptr);
    ASSERT_NE(navMesh->GetMeshQuery(), nullptr);
    EXPECT_EQ(navMesh->GetHeightQuery(), nullptr);
    EXPECT_EQ(navMesh->GetMeshQuery()->heightSource(), nullptr);
    EXPECT_EQ(navMesh->GetTileMesh()->tileCount(), 1);

    // One heightmap entry is enough to bring a height query into being, even though its terrain ID
    // is 0 and the tile has no height mesh. Create runs a second time on the same object, so it
    // must also cope with run-time objects that already exist.
    navMesh->SetHeightmaps({HeightmapData{Vector3f(0, 0, 0), 0}});
    navMesh->Create();
    ASSERT_NE(navMesh->GetHeightQuery(), nullptr);
    // The mesh query must point at the very same height query; otherwise nearest-point searches
    // would ignore the height data.
    EXPECT_EQ(navMesh->GetMeshQuery()->heightSource(), navMesh->GetHeightQuery());

    const navtiles::TileSet heightMesh = FloorSet(true);
    NavMesh* other = MakeNavMesh(&heightMesh);
    other->Create();
    ASSERT_NE(other->GetHeightQuery(), nullptr);
    EXPECT_EQ(other->GetMeshQuery()->heightSource(), other->GetHeightQuery());
    EXPECT_EQ(m_Log.Count(), 0u);
}

// One polygon with two stacked detail triangles at heights 0 and 3.
navtiles::TileSet StackedSet()
{
    navtiles::Tile tile;
    tile.heightMesh = true;
    tile.maxClimb = 0.0f;
    navtiles::Polygon polygon;
    polygon.points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    polygon.hasDetail = true;
    polygon.detailVertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {0, 3, 0}, {0, 3, 10}, {10, 3, 0}};
    // Indices count the polygon's four corners first, so detail vertices start at 4: {4, 5, 6} is
    // the triangle at height 0 and {7, 8, 9} the one at height 3. Both cover the half of the
    // square where x + z is at most 10.
    polygon.detailTriangles = {{4, 5, 6}, {7, 8, 9}};
    tile.polygons.push_back(polygon);
    navtiles::TileSet set;
    set.tiles.push_back(tile);
    return set;
}

TEST_F(NavMeshTest, AboveStackedDetailTrianglesTheOneNearerTheProbeWins)
{
    const navtiles::TileSet set = StackedSet();
    NavMesh* navMesh = MakeNavMesh(&set);
    navMesh->Create();
    ASSERT_NE(navMesh->GetHeightQuery(), nullptr);
    const dtMeshTile* tile = navMesh->GetTileMesh()->tileAt(0);
    // At (2, 2) both triangles lie over the point. From 2.5 the upper one is 0.5 away and the
    // lower 2.5, giving 3; from 0.5 the distances swap and the answer is 0.
    const float high[3] = {2, 2.5f, 2}, low[3] = {2, 0.5f, 2};
    float height = -1.0f;
    ASSERT_EQ(navMesh->GetHeightQuery()->getHeight(tile, &tile->polygons[0], high, &height), kStatusSucceeded);
    EXPECT_EQ(height, 3.0f);
    ASSERT_EQ(navMesh->GetHeightQuery()->getHeight(tile, &tile->polygons[0], low, &height), kStatusSucceeded);
    EXPECT_EQ(height, 0.0f);
    // Through the mesh query: the nearest point takes the height mesh's answer.
    const float centre[3] = {2, 2.4f, 2}, extents[3] = {1, 4, 1};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // From y 2.4 the upper triangle is 0.6 away and the lower 2.4, so the result is 3 although the
    // polygon's own corners lie at 0.
    navMesh->GetMeshQuery()->findNearestPoly(centre, extents, filter, &ref, nearest);
    EXPECT_NE(ref, 0u);
    EXPECT_EQ(nearest[1], 3.0f);
}

TEST_F(NavMeshTest, ATerrainAsFarAsADetailTriangleWinsAndAPointOverNothingFails)
{
    const navtiles::TileSet set = StackedSet();
    NavMesh* navMesh = MakeNavMesh(&set);
    NavMesh* terrainData = MakeNavMesh(nullptr);
    // The second entry names an ID that the fake terrain does not know, so it must be passed over
    // without spoiling the first entry's answer.
    navMesh->SetHeightmaps({HeightmapData{Vector3f(0, 1, 0), terrainData->GetInstanceID()},
                            HeightmapData{Vector3f(0, 0, 0), 999999}});
    navMesh->Create();
    HeightMeshQuery* query = navMesh->GetHeightQuery();
    ASSERT_NE(query, nullptr);
    // With no terrain module in this program, terrains give no height.
    const dtMeshTile* tile = navMesh->GetTileMesh()->tileAt(0);
    const float probe[3] = {2, 1.5f, 2};
    float height = -1.0f;
    ASSERT_EQ(query->getHeight(tile, &tile->polygons[0], probe, &height), kStatusSucceeded);
    EXPECT_EQ(height, 0.0f);

    FakeTerrain terrain;
    terrain.knownID = terrainData->GetInstanceID();
    // The detail's nearer triangle (the first of the two at 1.5) gives 0; the terrain 1 + 2 = 3,
    // just as far from the probe: the terrain wins the tie.
    terrain.terrainHeight = 2.0f;
    query->SetTerrainSource(&terrain);
    ASSERT_EQ(query->getHeight(tile, &tile->polygons[0], probe, &height), kStatusSucceeded);
    EXPECT_EQ(height, 3.0f);
    // 2.2 is nearer to the probe than both detail triangles.
    terrain.terrainHeight = 1.2f;
    ASSERT_EQ(query->getHeight(tile, &tile->polygons[0], probe, &height), kStatusSucceeded);
    // The sum 1 + 1.2 is not exact in binary floating point, hence the tolerant comparison here
    // and exact ones for the whole numbers.
    EXPECT_FLOAT_EQ(height, 2.2f);

    // Outside every detail triangle and every terrain: the point's own y, failed.
    terrain.knownID = -1;
    // The point lies inside the polygon's square, but 9 + 9 is more than 10, so neither detail
    // triangle covers it.
    const float outside[3] = {9, 4.0f, 9};
    EXPECT_EQ(query->getHeight(tile, &tile->polygons[0], outside, &height), kStatusFailed);
    // The height is written even when the status is failed, and callers get the probe's y instead
    // of the 2.2 left from the call before.
    EXPECT_EQ(height, 4.0f);
}

TEST_F(NavMeshTest, TheTypeTreeNamesTheStoredFields)
{
    NavMesh* navMesh = MakeNavMesh(nullptr);
    TypeTree tree;
    GenerateTypeTree(*navMesh, tree, 0, int32_t(sizeof(NavMesh)));
    EXPECT_EQ(tree.m_Type, "NavMesh");
    const TypeTree* data = FindTypeTreeByPath(tree, "m_MeshData.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "UInt8");
    EXPECT_EQ(data->m_ByteSize, 1);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_MeshData")->m_Type, "vector");
    EXPECT_NE(FindTypeTreeByPath(tree, "m_MeshData")->m_MetaFlag & 0x4000, 0);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Heightmaps")->m_Type, "vector");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Heightmaps.Array.data")->m_Type, "HeightmapData");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Heightmaps.Array.data.position")->m_Type, "Vector3f");
    for (const char* axis : {"x", "y", "z"})
    {
        const TypeTree* node =
            FindTypeTreeByPath(tree, std::string("m_Heightmaps.Array.data.position.") + axis);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->m_Type, "float");
        EXPECT_EQ(node->m_ByteSize, 4);
    }
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Heightmaps.Array.data.terrainData")->m_Type, "PPtr<Object>");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Heightmaps.Array.data.terrainData.m_FileID")->m_Type, "int");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Heightmaps.Array.data.terrainData.m_PathID")->m_Type, "int");
    // With the two vectors found above, three children means the name, the mesh data and the
    // heightmaps and nothing else. The count is asserted first because the next line indexes the
    // list.
    ASSERT_EQ(tree.m_Children.size(), 3u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "m_Name");
}

// Returns each ID plus one and records what it was asked, so a test can tell both that a reference
// was visited and that the new value was stored.
class CountingRemap : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, int32_t) override
    {
        seen.push_back(instanceID);
        return instanceID + 1;
    }
    std::vector<int32_t> seen;
};

TEST_F(NavMeshTest, TheStoredFormRoundTripsAndRemapsEveryTerrainReference)
{
    const navtiles::TileSet set = FloorSet(false);
    NavMesh* navMesh = MakeNavMesh(&set);
    navMesh->SetName("Floor");
    navMesh->SetHeightmaps({HeightmapData{Vector3f(1, 2, 3), 40}, HeightmapData{Vector3f(4, 5, 6), 50}});
    const std::vector<uint8_t> bytes =
        SerializeObjectData([&](BinaryWriteTransfer& transfer) { navMesh->TransferWrite(transfer); }, 0);
    NavMesh* copy = MakeNavMesh(nullptr);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer read;
    read.GetCachedReader().Init(source, 0, bytes.size());
    copy->TransferRead(read);
    // Ending exactly at the last byte shows that reading and writing agree on the size of the
    // stored fields.
    EXPECT_EQ(read.GetCachedReader().End(), bytes.size());
    EXPECT_EQ(copy->GetMeshData(), navMesh->GetMeshData());
    ASSERT_EQ(copy->GetHeightmaps().size(), 2u);
    EXPECT_EQ(copy->GetHeightmaps()[1].position.y, 5.0f);
    EXPECT_EQ(copy->GetHeightmaps()[1].terrainData, 50);
    EXPECT_STREQ(copy->GetName(), "Floor");

    RemapPPtrTransfer remap(0, true);
    CountingRemap functor;
    remap.SetGenerateIDFunctor(&functor);
    copy->TransferRemapPPtrs(remap);
    // The recorded list fixes order and count as well: each terrain reference is visited once, and
    // nothing else in the object is offered for remapping.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{40, 50}));
    EXPECT_EQ(copy->GetHeightmaps()[0].terrainData, 41);

    // A count larger than the bytes left reads as empty, without a crash.
    std::vector<uint8_t> damaged = bytes;
    // Removing eight bytes cuts into the last heightmap while the stored count still says two.
    damaged.resize(bytes.size() - 8);
    MemoryCacheReader shortSource(damaged);
    BinaryReadTransfer shortRead;
    shortRead.GetCachedReader().Init(shortSource, 0, damaged.size());
    copy->TransferRead(shortRead);
    // The copy held two heightmaps from the earlier read, so an empty list shows that the damaged
    // read cleared them.
    EXPECT_TRUE(copy->GetHeightmaps().empty());
    EXPECT_TRUE(m_Log.Contains("corrupted"));
}
}  // namespace navmeshtests
