/*
 * Runs the renderer scene and camera culling against a scripted occlusion runtime, whose answers
 * the tests set and whose counters they read. A test registers renderers, fills the settings'
 * renderer and portal tables with instance IDs and loads data whose objects index into those
 * tables. The scene then puts the named renderers first, in the data's order, with placeholders
 * for entries that name nothing usable. Later tests cover storing, refusing and releasing the
 * data, and the fallback to plane culling.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CullingQueries.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Camera/Tests/StoredObjects.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "TestSupport/Occlusion/ScriptedOcclusionRuntime.h"
#include "TestSupport/TempDirectory.h"

namespace occlusiontests
{
using namespace cameratest;

class OcclusionTest : public CameraTest
{
protected:
    OcclusionTest()
    {
        // Installed before any data is loaded, since loading goes through the runtime.
        SetOcclusionRuntime(&m_Runtime);
        m_Settings = static_cast<SceneSettings*>(CreateManagerFromCode(kSceneSettingsClassID));
        // Kept beside the pointer because a test may destroy the settings itself. The pointer
        // would then dangle, whereas looking up the ID tells the destructor whether there is still
        // an object to destroy.
        m_SettingsID = m_Settings->GetInstanceID();
        SetManagerInContext(ManagerContext::kSceneSettings, m_Settings);
    }
    ~OcclusionTest() override
    {
        if (Object* settings = Object::IDToPointer(m_SettingsID))
            DestroySingleObject(settings);
        // Clears the slot even if the object had already gone, so the context keeps no stale
        // pointer for the next test.
        SetManagerInContext(ManagerContext::kSceneSettings, nullptr);
    }

    // Occlusion data whose objects name these renderer table entries.
    void LoadTome(const std::vector<int32_t>& objectTableIndices, const std::vector<int32_t>& gates = {})
    {
        // The scripted runtime reports these indices as the data's contents; the four bytes only
        // give the loader something to load. Callers fill the settings' renderer and portal tables
        // first, because the indices are resolved against them.
        m_Runtime.objectTableIndices = objectTableIndices;
        m_Runtime.gateTableIndices = gates;
        const uint8_t bytes[] = {1, 2, 3, 4};
        m_Settings->LoadOcclusionData(bytes, sizeof bytes);
        // Invalidating makes the scene drop what it derived from earlier data, and the start of a
        // camera pass builds it again. Node order and gate states can be checked after that.
        GetRendererScene()->InvalidateOcclusionData();
        GetRendererScene()->BeginCameraRender();
    }

    TestRenderer& Registered(const char* name, const Vector3f& position = Vector3f(0, 0, 10))
    {
        // Processes the queue at once, so renderers get their handles in the order of the calls.
        TestRenderer& renderer = AddRenderer(Make(name, position));
        Renderer::ProcessPendingRegistrations();
        return renderer;
    }

    std::string NodeName(int handle)
    {
        // A placeholder is a node without a renderer. The cast holds for renderers on game
        // objects, so this must not be used on a node with a FakeIntermediate.
        BaseRenderer* renderer = GetRendererScene()->GetNode(handle).renderer;
        return renderer != nullptr ? static_cast<Renderer*>(renderer)->GetGameObject().GetName() : "placeholder";
    }

    ScriptedOcclusionRuntime m_Runtime;
    SceneSettings* m_Settings = nullptr;
    int m_SettingsID = 0;
};

TEST_F(OcclusionTest, TheNamedRenderersTakeTheFirstNodesInTheDataOrderWithPlaceholders)
{
    TestRenderer& a = Registered("a");
    TestRenderer& b = Registered("b");
    TestRenderer& c = Registered("c");
    GameObject& gone = Make("gone");
    // Objects 0, 1, 2 name c, a missing renderer and a; b stays dynamic.
    m_Settings->GetRendererTable() = {c.GetInstanceID(), gone.GetInstanceID(), a.GetInstanceID()};
    LoadTome({0, 1, 2});
    RendererScene& scene = *GetRendererScene();
    // Three data objects make three static nodes, found or not. With b behind them the scene has
    // 4.
    EXPECT_EQ(scene.GetStaticNodeCount(), 3);
    ASSERT_EQ(scene.GetNodeCount(), 4);
    EXPECT_EQ(NodeName(0), "c");
    EXPECT_EQ(NodeName(1), "placeholder");
    EXPECT_EQ(NodeName(2), "a");
    EXPECT_EQ(NodeName(3), "b");
    // Reordering moves the nodes, so the handle stored in a renderer has to follow its node.
    for (TestRenderer* renderer : {&a, &b, &c})
        EXPECT_EQ(static_cast<Renderer*>(scene.GetNode(renderer->GetSceneHandle()).renderer), renderer);

    // Removing a static renderer keeps every other static index.
    c.SetEnabled(false);
    // A static node's index is its object number in the occlusion data, so the slot is blanked and
    // not filled from the end. Closing the gap would shift a away from object 2.
    EXPECT_EQ(scene.GetNodeCount(), 4);
    EXPECT_EQ(NodeName(0), "placeholder");
    EXPECT_EQ(a.GetSceneHandle(), 2);
    EXPECT_EQ(b.GetSceneHandle(), 3);

    // Without the data the placeholders go and the rest stays.
    scene.CleanupOcclusionData();
    // The placeholders at 0 and 1 disappear; a and b remain, now both dynamic.
    EXPECT_EQ(scene.GetNodeCount(), 2);
    EXPECT_EQ(scene.GetStaticNodeCount(), 0);
}

TEST_F(OcclusionTest, ObjectsWhoseTableIndexIsOutOfRangeStillGetANode)
{
    TestRenderer& a = Registered("a");
    // With one table entry only index 0 is valid. 5 lies past the end, −3 before the start, and
    // the second 0 names a renderer that already has node 0, so nodes 1 to 3 are placeholders.
    m_Settings->GetRendererTable() = {a.GetInstanceID()};
    // A renderer table shorter than the data's objects, an index below zero and a renderer named twice.
    LoadTome({0, 5, -3, 0});
    RendererScene& scene = *GetRendererScene();
    EXPECT_EQ(scene.GetStaticNodeCount(), 4);
    ASSERT_EQ(scene.GetNodeCount(), 4);
    EXPECT_EQ(NodeName(0), "a");
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(NodeName(i), "placeholder");
    // The dynamic group is empty, never negative, and culling goes through.
    Camera& camera = MakeCamera("eye");
    // Placeholders have no renderer to draw and must not turn up among the visible nodes.
    EXPECT_EQ(CulledNames(camera), std::vector<std::string>{"a"});
}

TEST_F(OcclusionTest, GatesTakeTheirPortalsOpenStateAndIgnoreIndicesBelowThePortalTable)
{
    TestRenderer& a = Registered("a");
    GameObject& door = Make("door");
    GameObject& hatch = Make("hatch");
    // Attaches a portal by hand, with its open state set before it joins the game object.
    auto addPortal = [](GameObject& gameObject, bool open) {
        auto* portal = NewObjectOfClass<OcclusionPortal>(kMemBaseObject);
        Object::AllocateInstanceID(portal);
        portal->SetOpen(open);
        gameObject.AppendComponentInternal(portal);
        return portal;
    };
    OcclusionPortal* doorPortal = addPortal(door, false);
    OcclusionPortal* hatchPortal = addPortal(hatch, true);
    m_Settings->GetRendererTable() = {a.GetInstanceID()};
    m_Settings->GetPortalTable() = {doorPortal->GetInstanceID(), hatchPortal->GetInstanceID()};
    // Gate table indices count past the object table: 1 and 2 name the portals, 0 lies before them.
    LoadTome({0}, {2, 1, 0});
    // The object table has one entry, so a gate's table index less 1 gives its portal. Gate 0 has
    // index 2, the open hatch; gate 1 has index 1, the closed door; gate 2 has index 0, which
    // gives −1 and no portal, and stays closed.
    EXPECT_EQ(m_Runtime.CurrentGateStates(), (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(doorPortal->GetGateIndex(), 1);
    EXPECT_EQ(hatchPortal->GetGateIndex(), 0);
    // A portal on an inactive game object is open.
    door.SetActive(false);
    // The gate states are worked out again when a pass begins after this call, which is how the
    // change to the door reaches the runtime.
    GetRendererScene()->InvalidateOcclusionData();
    GetRendererScene()->BeginCameraRender();
    EXPECT_EQ(m_Runtime.CurrentGateStates(), (std::vector<uint8_t>{1, 1, 0}));
}

TEST_F(OcclusionTest, AFailedQueryCullsThatPassWithPlanesAndTheNextPassTriesAgain)
{
    TestRenderer& a = Registered("a");
    Registered("behind", Vector3f(5, 0, -10));
    Registered("dynamic", Vector3f(0, 0, 20));
    m_Settings->GetRendererTable() = {a.GetInstanceID()};
    LoadTome({0});
    Camera& camera = MakeCamera("eye");
    // Answers are used up in order: the first culling fails, the second succeeds with an empty
    // list of visible static objects.
    m_Runtime.portalAnswers.push_back({kOcclusionQueryFailed, {}});
    m_Runtime.portalAnswers.push_back({0, {}});
    CameraCullOutput failed;
    camera.Cull(failed);
    // A failure switches occlusion off for this output alone, for shadow casters as well; the
    // settings keep their data.
    EXPECT_FALSE(failed.sceneCullParameters.useOcclusion);
    EXPECT_FALSE(failed.sceneCullParameters.useOcclusionForShadowCasters);
    EXPECT_EQ(NamesOf(failed), (std::vector<std::string>{"a", "dynamic"}));
    // The occlusion buffer hides what lies behind the camera.
    m_Runtime.hiddenBoxMinimumX.insert(4.5f);
    CameraCullOutput occluded;
    camera.Cull(occluded);
    // The second culling asked the runtime again in spite of the earlier failure.
    EXPECT_EQ(m_Runtime.portalQueries, 2);
    EXPECT_TRUE(occluded.sceneCullParameters.useOcclusion);
    EXPECT_EQ(m_Runtime.lastQueryFlags & kOcclusionQueryFlagPortals, kOcclusionQueryFlagPortals);
    // The query found no static object visible; the dynamic one passes the box test.
    EXPECT_EQ(NamesOf(occluded), std::vector<std::string>{"dynamic"});
    // −0.5 is the left edge of the boxes at x = 0 and now hides "dynamic". With the scripted
    // answers used up the query finds a again, which as a static object depends on the query and
    // not on the box test.
    m_Runtime.hiddenBoxMinimumX.insert(-0.5f);
    EXPECT_EQ(CulledNames(camera), std::vector<std::string>{"a"});
}

// A one-frame renderer in front of the camera.
class FakeIntermediate : public BaseRenderer
{
public:
    FakeIntermediate() : BaseRenderer(kRendererTypeIntermediate) {}
    void Render(int, const VertexChannelBinding&) override {}
    // The bounds are set here and not in the constructor, so they hold once the transform update
    // has run.
    void UpdateTransformInfo() override { m_WorldBounds = AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)); }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int) const override { return 0; }
};

TEST_F(OcclusionTest, ADynamicCasterAtTheStartOfList3LandsThereAtIndexZero)
{
    TestRenderer& a = Registered("a");
    Registered("d0");
    Registered("d1");
    m_Settings->GetRendererTable() = {a.GetInstanceID()};
    LoadTome({0});
    Camera& camera = MakeCamera("eye");
    // The camera's own intermediate renderers form the last node group, which gives that list the
    // one entry the test is about.
    camera.GetIntermediateRenderers().Add(new FakeIntermediate, 0);
    CameraCullOutput cameraOutput;
    camera.Cull(cameraOutput);
    ASSERT_EQ(cameraOutput.visibleLists[kCameraIntermediateGroup].count, 1);

    // Groups 1, 2 and 3 hold 2, 0 and 1 nodes: list 3 starts where list 2 does, at 2.
    SceneCullingParameters parameters = cameraOutput.sceneCullParameters;
    parameters.lightDirection = Vector3f(0, 1, 0);
    CameraCullOutput casters;
    // Room in the lists is laid out from the group sizes, so this has to come before the culling
    // that fills them.
    casters.AllocateVisibleLists(parameters.nodeGroups);
    // The runtime numbers dynamic objects through groups 1 to 3 in one run: d0 is 0, d1 is 1 and
    // the intermediate renderer is 2. Object 1 becomes index 1 of the dynamic list. Object 2
    // becomes 2 − 2 = 0 in list 3; the empty list 2 also starts at 2 and must be passed over.
    m_Runtime.staticShadowCasters = {0};
    m_Runtime.dynamicShadowCasters = {1, 2};
    CullingResults results;
    // The results refer to the lists in casters, so the counts checked below appear there.
    results.lists = casters.visibleLists;
    CullShadowCastersWithOcclusion(parameters, results);
    EXPECT_EQ(m_Runtime.lastLightDirection, Vector3f(0, 1, 0));
    // One box per dynamic node: 2 + 0 + 1.
    EXPECT_EQ(m_Runtime.lastShadowBoxCount, 3);
    EXPECT_EQ(m_Runtime.lastCameraVisibleDynamic, (std::vector<int32_t>{0, 1, 2}));
    ASSERT_EQ(casters.visibleLists[kStaticNodeGroup].count, 1);
    ASSERT_EQ(casters.visibleLists[kDynamicNodeGroup].count, 1);
    EXPECT_EQ(casters.visibleLists[kDynamicNodeGroup].indices[0], 1);
    EXPECT_EQ(casters.visibleLists[kSceneIntermediateGroup].count, 0);
    ASSERT_EQ(casters.visibleLists[kCameraIntermediateGroup].count, 1);
    EXPECT_EQ(casters.visibleLists[kCameraIntermediateGroup].indices[0], 0);
}

TEST_F(OcclusionTest, StoredDataLoadsATomeAndLoadingTwiceReleasesTheFirst)
{
    const std::vector<uint8_t> stored = StoredSceneSettings({9, 8, 7, 6, 5}, {77});
    ReadObjectFromBytes(*m_Settings, stored);
    EXPECT_EQ(m_Runtime.loadedTomes, 1);
    EXPECT_NE(m_Settings->GetOcclusionData(), nullptr);
    // No object has to exist for the ID; the table keeps the number as it was read.
    EXPECT_EQ(m_Settings->GetRendererTable(), std::vector<int32_t>{77});
    EXPECT_EQ(WriteObjectToBytes(*m_Settings), stored);
    ReadObjectFromBytes(*m_Settings, stored);
    // Both loads count, and the first tome is given back when the second replaces it, so one is
    // held at a time.
    EXPECT_EQ(m_Runtime.loadedTomes, 2);
    EXPECT_EQ(m_Runtime.releasedTomes, 1);

    TypeTree tree = TypeTreeOf(*m_Settings);
    ASSERT_EQ(tree.m_Children.size(), 3u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "m_PVSData");
    EXPECT_EQ(tree.m_Children[0]->m_MetaFlag & 0x4000, 0x4000);
    EXPECT_EQ(tree.m_Children[1]->m_Children[0]->m_Children[1]->m_Type, "PPtr<Renderer>");
    EXPECT_EQ(tree.m_Children[2]->m_Children[0]->m_Children[1]->m_Type, "PPtr<OcclusionPortal>");
}

TEST_F(OcclusionTest, ATomeTheRuntimeCannotUseIsReleasedWithAnError)
{
    // The tome is loaded before its status is looked at, so refusing it also means releasing it,
    // or it would leak.
    m_Runtime.tomeStatus = 3;
    ReadObjectFromBytes(*m_Settings, StoredSceneSettings({1, 2, 3, 4}, {}));
    EXPECT_TRUE(m_Log.Contains(
        "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data."));
    EXPECT_EQ(m_Settings->GetOcclusionData(), nullptr);
    EXPECT_EQ(m_Runtime.releasedTomes, 1);
}

TEST_F(OcclusionTest, ALevelWithoutDataOrRuntimeIsCulledWithPlanes)
{
    Registered("a");
    // Empty data is a normal case: the loader does not call the runtime, and no camera uses
    // occlusion.
    ReadObjectFromBytes(*m_Settings, StoredSceneSettings({}, {}));
    m_Settings->AwakeFromLoad(kCreatedAwakeFromLoad);
    Camera& camera = MakeCamera("eye");
    GetRendererScene()->BeginCameraRender();
    CameraCullOutput output;
    camera.Cull(output);
    EXPECT_FALSE(output.sceneCullParameters.useOcclusion);
    EXPECT_EQ(NamesOf(output), std::vector<std::string>{"a"});
    EXPECT_EQ(m_Runtime.loadedTomes, 0);

    // With bytes but no runtime there is nothing to load them with, and the settings end up
    // without data instead of failing.
    SetOcclusionRuntime(nullptr);
    ReadObjectFromBytes(*m_Settings, StoredSceneSettings({1, 2, 3, 4}, {}));
    EXPECT_EQ(m_Settings->GetOcclusionData(), nullptr);
}

TEST_F(OcclusionTest, OcclusionBytesPastTheResourceImageAreRefused)
{
    testsupport::TempDirectory temp;
    const std::string path = temp.File("level0.res");
    const uint8_t image[16] = {};
    ASSERT_TRUE(testsupport::WriteFileBytes(path, image, sizeof image));
    ResourceImage resources(path, false);
    // The data is 6 bytes long in an image of 16. From offset 8 it ends at 14 and fits; from 12 it
    // would end at 18 and is refused.
    for (int32_t offset : {8, 12})
    {
        std::vector<uint8_t> stream;
        AppendInt(stream, 6);
        AppendInt(stream, offset);
        // Two zero counts: the renderer and portal tables are empty.
        AppendInt(stream, 0);
        AppendInt(stream, 0);
        MemoryCacheReader source(stream);
        BinaryReadTransfer transfer(kCloneTransferFlag);
        transfer.GetCachedReader().Init(source, 0, stream.size());
        transfer.GetCachedReader().SetResourceImage(kResourceImage, &resources);
        // The offset in the stream refers to the active image, so the image is set and made active
        // before the transfer reads it.
        transfer.GetCachedReader().SetActiveResourceImage(kResourceImage);
        m_Log.Clear();
        m_Settings->TransferRead(transfer);
        // The second round starts with the data of the first still loaded, so the refused read
        // must also clear what was there.
        EXPECT_EQ(m_Settings->GetOcclusionData() != nullptr, offset == 8) << offset;
        EXPECT_EQ(m_Log.Contains("is corrupted"), offset == 12) << offset;
    }
}

TEST_F(OcclusionTest, DestroyingTheSettingsThatHoldTheScenesDataDropsThePlaceholders)
{
    TestRenderer& a = Registered("a");
    m_Settings->GetRendererTable() = {a.GetInstanceID()};
    LoadTome({0, 1});
    ASSERT_EQ(GetRendererScene()->GetNodeCount(), 2);
    // The scene is still using this data, so destroying the settings has to detach it from the
    // scene as well. Otherwise the scene would go on querying a released tome. The fixture's
    // destructor copes because it goes by ID.
    DestroySingleObject(m_Settings);
    EXPECT_EQ(GetRendererScene()->GetNodeCount(), 1);
    EXPECT_EQ(GetRendererScene()->GetOcclusionData(), nullptr);
    EXPECT_EQ(m_Runtime.destroyedQueries, 1);
    EXPECT_EQ(m_Runtime.releasedTomes, 1);
}

TEST_F(OcclusionTest, GraphicsSettingsStoreTheirShaderListAndCreateTheCameraManager)
{
    auto* settings = static_cast<GraphicsSettings*>(CreateManagerFromCode(kGraphicsSettingsClassID));
    // An empty list is stored as its 4-byte count alone.
    EXPECT_EQ(WriteObjectToBytes(*settings), (std::vector<uint8_t>{0, 0, 0, 0}));
    settings->GetAlwaysIncludedShaders() = {5, 6};
    std::vector<uint8_t> expected;
    // The count 2, then two integers for each shader reference: its ID and a zero.
    for (int32_t value : {2, 5, 0, 6, 0})
        AppendInt(expected, value);
    EXPECT_EQ(WriteObjectToBytes(*settings), expected);
    EXPECT_EQ(TypeTreeOf(*settings).m_Version, 2);
    // The fixture does not know about this object, so the test destroys it.
    DestroySingleObject(settings);

    ASSERT_NE(GetCameraManager(), nullptr);
    StopCameraServices();
    EXPECT_EQ(GetCameraManager(), nullptr);
    // Started again so that the rest of the teardown finds a camera manager, as in the other
    // tests.
    StartCameraServices();
    EXPECT_NE(GetCameraManager(), nullptr);
}
}  // namespace occlusiontests
