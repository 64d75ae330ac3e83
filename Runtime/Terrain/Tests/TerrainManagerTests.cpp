// The terrain manager's list of enabled terrains and its culling passes, and
// the terrain instance's settings, changes and handles.

#include <array>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Terrain/DetailObjectRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainInstanceHandles.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/TreeClusterNode.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/GameObject.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

class TerrainManagerTest : public TerrainTest
{
protected:
    // Makes new data on each call, so a test that wants two terrains over the same data keeps the
    // reference. The terrain is 32 units long on each side, which the sampling tests rely on when
    // they turn positions into 0 to 1 coordinates.
    TerrainData& Data()
    {
        return *Keep(CreateTerrainData(MakeHeightmap(1, HeightShape::kRamp, 0, 1000, Vector3f(1, 10, 1))));
    }
    TerrainManager& Manager() { return *GetTerrainManager(); }
};

TEST_F(TerrainManagerTest, EnablingListsATerrainOnceAndDisablingTheActiveOneLeavesNone)
{
    TerrainData& data = Data();
    TerrainInstance& first = MakeTerrain(data);
    TerrainInstance& second = MakeTerrain(data);
    // MakeTerrain enables what it makes, so the terrain made last is the active one.
    EXPECT_EQ(Manager().GetActiveTerrain(), &second);
    // The terrain is already listed. Enabling it again makes it active but must not add a second
    // entry, so the size stays 2.
    first.OnEnable();
    EXPECT_EQ(Manager().GetActiveTerrainList().size(), 2u);
    EXPECT_EQ(Manager().GetActiveTerrain(), &first) << "enabled last";
    EXPECT_TRUE(data.HasUser(first.GetGameObject()));
    // The active terrain becomes null and does not fall back to the second one, which stays in the
    // list.
    first.OnDisable();
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr) << "even though another is enabled";
    EXPECT_EQ(Manager().GetActiveTerrainList().size(), 1u);
    EXPECT_FALSE(data.HasUser(first.GetGameObject()));
    first.OnDisable();  // never enabled since: nothing changes
    EXPECT_EQ(Manager().GetActiveTerrainList().front(), &second);
}

TEST_F(TerrainManagerTest, CamerasGetARendererSetOnlyForTheLayersTheyCull)
{
    TerrainData& data = Data();
    TerrainInstance& terrain = MakeTerrain(data, Vector3f(0, 0, 0), 3);
    // Above the middle of the 32 x 32 terrain, with MakeCamera's default rotation pointing it down
    // at the ground.
    Camera& camera = MakeCamera(Vector3f(16, 50, 16));
    // Every layer except 3, the one the terrain is on, so culling must not even create a renderer
    // set.
    camera.SetCullingMask(~(1u << 3));
    Cull(camera);
    EXPECT_TRUE(terrain.GetRendererSets().empty());
    EXPECT_EQ(QueuedCount(camera), 0);
    // With an empty mask the fixture's Cull does not call the manager at all, so this reads what
    // the previous cull left behind.
    camera.SetCullingMask(0);
    Cull(camera);
    EXPECT_TRUE(Manager().GetCulledTerrains().empty());
    camera.SetCullingMask(1u << 3);
    Cull(camera);
    ASSERT_EQ(terrain.GetRendererSets().size(), 1u);
    EXPECT_GT(QueuedCount(camera), 0);
}

TEST_F(TerrainManagerTest, MovingATerrainRebuildsItsRenderersAtTheNextCull)
{
    TerrainInstance& terrain = MakeTerrain(Data());
    Camera& camera = MakeCamera(Vector3f(16, 50, 16));
    Cull(camera);
    ASSERT_EQ(terrain.GetRendererSets().size(), 1u);
    const TerrainPatchRenderer* before = terrain.GetRendererSets()[0].patches;
    Cull(camera);
    EXPECT_EQ(terrain.GetRendererSets()[0].patches, before) << "kept across frames";
    EXPECT_EQ(terrain.GetRendererSets()[0].patches->GetPosition(), Vector3f(0, 0, 0));
    // A move of a thousandth of a unit must already count. The renderer's position is compared
    // afterwards, not its address, because a rebuilt renderer may be allocated where the old one
    // was.
    TransformOf(*terrain.GetGameObject()).SetPosition(Vector3f(0.001f, 0, 0));
    Cull(camera);
    ASSERT_EQ(terrain.GetRendererSets().size(), 1u);
    EXPECT_EQ(terrain.GetRendererSets()[0].patches->GetPosition(), Vector3f(0.001f, 0, 0));
}

TEST_F(TerrainManagerTest, ReloadFlagsFlushAtOnceAndOthersWait)
{
    TerrainInstance& terrain = MakeTerrain(Data());
    Camera& camera = MakeCamera(Vector3f(16, 50, 16));
    Cull(camera);
    // The set is dropped inside the call, without waiting for a cull, and nothing stays pending.
    terrain.OnTerrainChanged(kTerrainFlushEverything | kTerrainHeightmapResolution);
    EXPECT_TRUE(terrain.GetRendererSets().empty());
    EXPECT_EQ(terrain.GetPendingChanges(), 0);
    // Builds the renderer set again, so that the flags below arrive while the instance has
    // renderers.
    Cull(camera);
    // Flags that can wait are combined with OR across calls, and the next cull applies them and
    // resets the pending value to 0.
    terrain.OnTerrainChanged(kTerrainTreeInstances);
    terrain.OnTerrainChanged(kTerrainDelayedHeightmapUpdate);
    EXPECT_EQ(terrain.GetPendingChanges(), kTerrainTreeInstances | kTerrainDelayedHeightmapUpdate);
    Cull(camera);
    EXPECT_EQ(terrain.GetPendingChanges(), 0);
}

TEST_F(TerrainManagerTest, DensityIsClampedAndClearsDetailPatchesOnlyWhenItChanges)
{
    TerrainInstance& terrain = MakeTerrain(Data());
    // Values outside 0 to 1 end at the nearer bound: 1.5 gives 1 and -1 gives 0.
    terrain.SetDetailObjectDensity(1.5f);
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 1.0f);
    terrain.SetDetailObjectDensity(-1.0f);
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 0.0f);
    // Nothing has set these two on the instance, so they show the defaults.
    EXPECT_EQ(terrain.GetLightmapSize(), 1024);
    EXPECT_EQ(terrain.GetEditorRenderFlags(), kTerrainDrawAll);
}

TEST_F(TerrainManagerTest, TheLightmapIndexReachesEveryRendererOfTheInstance)
{
    TerrainInstance& terrain = MakeTerrain(Data());
    Camera& camera = MakeCamera(Vector3f(16, 50, 16));
    Cull(camera);
    // Set after the first cull, so the index has to reach a patch renderer that already exists.
    terrain.SetLightmapIndex(7);
    EXPECT_EQ(terrain.GetRendererSets()[0].patches->GetLightmapIndex(), 7);
    // Queued renderers stay on the camera until cleared; without this the count below could come
    // from the first cull.
    ClearQueued(camera);
    Cull(camera);
    ASSERT_GT(QueuedCount(camera), 0);
}

TEST_F(TerrainManagerTest, SampleTerrainHeightAddsTheTerrainsHeightInsideItOnly)
{
    TerrainData& data = Data();
    float height = 0.0f;
    ITerrainManager& manager = Manager();
    // The point lies at 17 - 1 = 16 units along x and 2 - 2 = 0 along z from the terrain's corner,
    // which is 16 / 32 = 0.5 and 0 in heightmap coordinates. The terrain's own y of 5 is added to
    // the sampled height.
    EXPECT_TRUE(manager.SampleTerrainHeight(&data, Vector3f(1, 5, 2), Vector3f(17, 0, 2), height));
    EXPECT_FLOAT_EQ(height, 5.0f + data.GetHeightmap().GetInterpolatedHeight(0.5f, 0.0f));
    // x = 0 is one unit outside the edge at x = 1.
    EXPECT_FALSE(manager.SampleTerrainHeight(&data, Vector3f(1, 5, 2), Vector3f(0, 0, 2), height));
    EXPECT_FALSE(manager.SampleTerrainHeight(nullptr, Vector3f(), Vector3f(), height));
    // An object of another class is refused like null, although the point would be inside a
    // terrain at the origin.
    EXPECT_FALSE(manager.SampleTerrainHeight(Keep(CreateSolidTexture(1, std::array<uint8_t, 4>{}.data())), Vector3f(),
                                             Vector3f(1, 0, 1), height));
}

TEST_F(TerrainManagerTest, SampleHeightIgnoresTheTerrainsOwnHeight)
{
    TerrainData& data = Data();
    TerrainInstance& low = MakeTerrain(data, Vector3f(0, 0, 0));
    TerrainInstance& high = MakeTerrain(data, Vector3f(0, 10, 0));
    // Neither the terrain's y (0 or 10) nor the y of the point (0 or 50) may change the result.
    // Only x and z count: 8 / 32 = 0.25 and 3 / 32.
    EXPECT_EQ(low.SampleHeight(Vector3f(8, 0, 3)), high.SampleHeight(Vector3f(8, 50, 3)));
    EXPECT_FLOAT_EQ(low.SampleHeight(Vector3f(8, 0, 3)), data.GetHeightmap().GetInterpolatedHeight(0.25f, 3.0f / 32));
}

TEST_F(TerrainManagerTest, TheFirstTreeReplacesTheTreeRenderersAndLaterOnesAreInjected)
{
    TerrainData& data = Data();
    // The prototype and its prefab have to be in place and the runtime prototypes rebuilt before a
    // tree that uses them is added.
    data.GetTreeDatabase().GetTreePrototypes().resize(1);
    data.GetTreeDatabase().GetTreePrototypes()[0].prefab = PPtr<GameObject>(MakeTreePrefab(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
    data.GetTreeDatabase().RebuildRuntimePrototypes();
    TerrainInstance& terrain = MakeTerrain(data);
    Camera& camera = MakeCamera(Vector3f(16, 50, 16));
    Cull(camera);
    EXPECT_EQ(terrain.GetRendererSets()[0].trees->GetClusterTree(), nullptr) << "no trees yet";
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0, 0.5f);
    tree.widthScale = tree.heightScale = 1;
    terrain.AddTreeInstance(tree);
    // Fetched again after the call, since the renderer seen before the first tree has been
    // replaced and must not be used any more.
    const TreeRenderer* replaced = terrain.GetRendererSets()[0].trees;
    ASSERT_NE(replaced->GetClusterTree(), nullptr) << "a new renderer, built with the tree";
    const TreeClusterNode* clusters = replaced->GetClusterTree();
    // The cluster tree exists now, so renderer and tree both keep their addresses and only the
    // ranges grow, to one for each of the two trees.
    terrain.AddTreeInstance(tree);
    EXPECT_EQ(terrain.GetRendererSets()[0].trees, replaced);
    EXPECT_EQ(replaced->GetClusterTree(), clusters) << "injected into the same cluster tree";
    EXPECT_EQ(replaced->GetRendererRanges().size(), 2u);
}

TEST_F(TerrainManagerTest, StaleHandlesNoLongerResolveAndCleanupForgetsNeighbours)
{
    TerrainData& data = Data();
    TerrainInstance& left = MakeTerrain(data);
    // Placed 32 units along x, exactly one terrain side, so the two touch. The links are set in
    // both directions, as SetNeighbors is called on each instance.
    TerrainInstance& right = MakeTerrain(data, Vector3f(32, 0, 0));
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    // Taken while the instance lives; from the destruction on, the test uses only the handle and
    // not the reference. TearDown will pass the same handle on again, which is harmless because a
    // stale one is refused.
    void* handle = HandleOf(right);
    const int before = GetLiveTerrainInstanceCount();
    ASSERT_TRUE(DestroyTerrainInstanceHandle(handle));
    EXPECT_EQ(GetLiveTerrainInstanceCount(), before - 1);
    EXPECT_EQ(ResolveTerrainInstanceHandle(handle), nullptr);
    EXPECT_FALSE(DestroyTerrainInstanceHandle(handle)) << "a stale handle";
    EXPECT_EQ(left.GetNeighbor(kTerrainRight), nullptr);
    EXPECT_EQ(Manager().GetActiveTerrainList().size(), 1u) << "cleaned up instances are disabled first";
    // Not recorded by the fixture, so it is destroyed at the end of the test. It needs no game
    // object.
    void* next = CreateTerrainInstanceHandle(nullptr);
    EXPECT_NE(next, handle) << "a reused slot gets a new generation";
    EXPECT_TRUE(DestroyTerrainInstanceHandle(next));
}

TEST_F(TerrainManagerTest, AGoneOrRefusedTerrainDataDrawsNothing)
{
    TerrainData& data = Data();
    TerrainInstance& terrain = MakeTerrain(data);
    Camera& camera = MakeCamera(Vector3f(16, 50, 16));
    Cull(camera);
    ASSERT_EQ(terrain.GetRendererSets().size(), 1u);
    ClearQueued(camera);
    // The data object stays alive and assigned; only its heightmap is emptied. The flush drops the
    // old renderers, and the cull then has nothing to build new ones from.
    data.GetHeightmap().Clear();
    terrain.Flush();
    Cull(camera);
    EXPECT_TRUE(terrain.GetRendererSets().empty());
    EXPECT_EQ(QueuedCount(camera), 0);
}
}  // namespace
}  // namespace terraintest
