/*
 * Runs camera culling, shadow caster culling, storage and scene compilation against the tome
 * occlusion runtime. A test describes cells, objects and gates in a TomeDescription, fills the
 * settings' renderer and portal tables, and then calls LoadTome, which serializes the description,
 * hands it to the scene settings and rebuilds the scene's nodes. The tables have to be filled
 * first, because the tome names renderers and portals by table index. Results are compared as
 * sorted names, with a cull by planes alone as the yardstick where nothing should be hidden.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CullingQueries.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/TomeOcclusionRuntime.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Camera/Tests/StoredObjects.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/OcclusionTome/TomeWriter.h"

namespace tomeocclusiontests
{
using namespace cameratest;
using occlusiontome::MakeBox;

// The unit box a test renderer has around its position.
occlusion::TomeBox BoxAround(const Vector3f& position)
{
    return MakeBox(position.x - 0.5f, position.y - 0.5f, position.z - 0.5f, position.x + 0.5f, position.y + 0.5f,
                   position.z + 0.5f);
}

// Installs the tome runtime and a fresh SceneSettings as the context's manager for one test, and
// takes both out again afterwards.
class TomeOcclusionTest : public CameraTest
{
protected:
    TomeOcclusionTest()
    {
        SetOcclusionRuntime(&GetTomeOcclusionRuntime());
        m_Settings = static_cast<SceneSettings*>(CreateManagerFromCode(kSceneSettingsClassID));
        // The ID is kept beside the pointer so that the destructor can look the settings up and
        // skip them if a test has already destroyed them.
        m_SettingsID = m_Settings->GetInstanceID();
        SetManagerInContext(ManagerContext::kSceneSettings, m_Settings);
    }
    ~TomeOcclusionTest() override
    {
        // The settings go while the runtime that loaded their tome is still installed; the manager
        // slot is then cleared so it does not keep a dangling pointer.
        if (Object* settings = Object::IDToPointer(m_SettingsID))
            DestroySingleObject(settings);
        SetManagerInContext(ManagerContext::kSceneSettings, nullptr);
        SetOcclusionRuntime(nullptr);
    }

    void LoadTome(const occlusiontome::TomeDescription& description)
    {
        const std::vector<uint8_t> bytes = occlusiontome::WriteTome(description);
        m_Settings->LoadOcclusionData(bytes.data(), bytes.size());
        Rebuild();
    }

    // Drops the scene's occlusion state and begins a camera render to set it up anew. The tests
    // call it after opening or closing a portal, before they cull again.
    static void Rebuild()
    {
        GetRendererScene()->InvalidateOcclusionData();
        GetRendererScene()->BeginCameraRender();
    }

    // Runs the registration pass right away, so the renderer is in the scene on return and nodes
    // follow the order of the calls.
    TestRenderer& Registered(const char* name, const Vector3f& position)
    {
        TestRenderer& renderer = AddRenderer(Make(name, position));
        Renderer::ProcessPendingRegistrations();
        return renderer;
    }

    std::string NodeName(int handle)
    {
        BaseRenderer* renderer = GetRendererScene()->GetNode(handle).renderer;
        // A static node whose table entry leads to no renderer keeps its place with a null
        // renderer.
        return renderer != nullptr ? static_cast<Renderer*>(renderer)->GetGameObject().GetName() : "placeholder";
    }

    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }

    OcclusionPortal& AddPortal(GameObject& gameObject, bool open)
    {
        auto* portal = NewObjectOfClass<OcclusionPortal>(kMemBaseObject);
        // The portal table refers to portals by instance ID, so the portal needs one before a test
        // can list it.
        Object::AllocateInstanceID(portal);
        portal->SetOpen(open);
        gameObject.AppendComponentInternal(portal);
        return *portal;
    }

    SceneSettings* m_Settings = nullptr;
    int m_SettingsID = 0;
};

TEST_F(TomeOcclusionTest, StaticRenderersTakeTheFirstNodesInTheTomesOrderEvenPastAShortTable)
{
    TestRenderer& a = Registered("a", Vector3f(0, 0, 10));
    Registered("b", Vector3f(1, 0, 10));
    TestRenderer& c = Registered("c", Vector3f(2, 0, 10));
    GameObject& gone = Make("gone");
    // The middle entry is the ID of a game object, not of a renderer, so that slot resolves to
    // nothing.
    m_Settings->GetRendererTable() = {c.GetInstanceID(), gone.GetInstanceID(), a.GetInstanceID()};
    occlusiontome::TomeDescription description;
    // Objects in no cell: the table indices name c, a missing renderer, a, then past the table and below it.
    for (int32_t index : {0, 1, 2, 7, -3})
        description.objects.push_back({index, -1, BoxAround(Vector3f(0, 0, 10))});
    LoadTome(description);
    RendererScene& scene = *GetRendererScene();
    // The five tome objects take nodes 0 to 4, whether or not they resolve to a renderer. Only b
    // is missing from the table, so it follows as dynamic node 5.
    EXPECT_EQ(scene.GetStaticNodeCount(), 5);
    ASSERT_EQ(scene.GetNodeCount(), 6);
    const char* expected[] = {"c", "placeholder", "a", "placeholder", "placeholder", "b"};
    for (int handle = 0; handle < 6; ++handle)
        EXPECT_EQ(NodeName(handle), expected[handle]) << handle;

    // With no cells the camera is in none: that pass culls with planes alone.
    Camera& camera = MakeCamera("eye");
    CameraCullOutput output;
    camera.Cull(output);
    EXPECT_FALSE(output.sceneCullParameters.useOcclusion);
    EXPECT_EQ(Sorted(NamesOf(output)), (std::vector<std::string>{"a", "b", "c"}));
}

// Two rooms along z joined by a door at z = 10; the camera stands in the first at the origin.
class TwoRoomTest : public TomeOcclusionTest
{
protected:
    void SetUp() override
    {
        // Three of the renderers go into the renderer table and become static; wanderer and
        // outside stay dynamic.
        TestRenderer& near = Registered("near", Vector3f(0, 0, 5));
        TestRenderer& far = Registered("far", Vector3f(2, 0, 20));
        TestRenderer& behind = Registered("behind", Vector3f(0, 0, -3));
        Registered("wanderer", Vector3f(-2, 0, 24));
        Registered("outside", Vector3f(0, 0, 45));
        GameObject& doorObject = Make("door");
        m_Door = &AddPortal(doorObject, true);
        m_Settings->GetRendererTable() = {near.GetInstanceID(), far.GetInstanceID(), behind.GetInstanceID()};
        m_Settings->GetPortalTable() = {m_Door->GetInstanceID()};

        // The cells meet at z = 10, the first covering z from -5 to 10 and the second from 10 to
        // 30. The renderer at z = 45 is therefore in neither.
        m_Description.cells.push_back({MakeBox(-10, -5, -5, 10, 5, 10)});
        m_Description.cells.push_back({MakeBox(-10, -5, 10, 10, 5, 30)});
        m_Description.objects.push_back({0, 0, BoxAround(Vector3f(0, 0, 5))});
        m_Description.objects.push_back({1, 1, BoxAround(Vector3f(2, 0, 20))});
        m_Description.objects.push_back({2, 0, BoxAround(Vector3f(0, 0, -3))});
        // Gate table indices count past the renderer table.
        m_Description.gates.push_back({3, 0, 1, MakeBox(-2, -2, 10, 2, 2, 10)});
    }

    occlusiontome::TomeDescription m_Description;
    OcclusionPortal* m_Door = nullptr;
};

TEST_F(TwoRoomTest, TheOtherRoomIsSeenThroughTheOpenDoorAndNotOnceItCloses)
{
    Camera& camera = MakeCamera("eye");
    // Taken before a tome is loaded, so it shows what the view planes let through. The renderer at
    // z = -3 is behind the camera and missing.
    const std::vector<std::string> planesOnly = Sorted(CulledNames(camera));
    EXPECT_EQ(planesOnly, (std::vector<std::string>{"far", "near", "outside", "wanderer"}));

    LoadTome(m_Description);
    // Loading the tome links the portal to its gate: table index 3 less three renderers is portal
    // 0, which gets gate 0.
    EXPECT_EQ(m_Door->GetGateIndex(), 0);
    CameraCullOutput open;
    camera.Cull(open);
    EXPECT_TRUE(open.sceneCullParameters.useOcclusion);
    // No cell hides anything through the open door: exactly what planes show.
    EXPECT_EQ(Sorted(NamesOf(open)), planesOnly);

    m_Door->SetOpen(false);
    Rebuild();
    CameraCullOutput closed;
    camera.Cull(closed);
    EXPECT_TRUE(closed.sceneCullParameters.useOcclusion);
    // The dynamic wanderer lies wholly in the closed room; "outside" lies in no cell.
    EXPECT_EQ(Sorted(NamesOf(closed)), (std::vector<std::string>{"near", "outside"}));

    m_Door->SetOpen(true);
    Rebuild();
    EXPECT_EQ(Sorted(CulledNames(camera)), planesOnly);
}

TEST_F(TwoRoomTest, ACameraOutsideEveryCellFallsBackToPlanesForThatPass)
{
    m_Door->SetOpen(false);
    LoadTome(m_Description);
    // At z = -20 the camera stands before the first cell, which begins at z = -5. The closed door
    // would hide far and wanderer if occlusion were used, so their names in the list show that
    // planes alone decided. The renderer at z = -3 is now in front of the camera.
    Camera& camera = MakeCamera("eye", Vector3f(0, 0, -20));
    CameraCullOutput output;
    camera.Cull(output);
    EXPECT_FALSE(output.sceneCullParameters.useOcclusion);
    EXPECT_EQ(Sorted(NamesOf(output)), (std::vector<std::string>{"behind", "far", "near", "outside", "wanderer"}));
}

TEST_F(TwoRoomTest, ShadowCastersComeBackWholeWithinTheirCapacities)
{
    m_Door->SetOpen(false);
    LoadTome(m_Description);
    Camera& camera = MakeCamera("eye");
    CameraCullOutput cameraOutput;
    camera.Cull(cameraOutput);
    ASSERT_TRUE(cameraOutput.sceneCullParameters.useOcclusionForShadowCasters);

    // Starts from the camera's own parameters, so the caster pass sees the same node groups and
    // occlusion state, and changes just the light direction.
    SceneCullingParameters parameters = cameraOutput.sceneCullParameters;
    parameters.lightDirection = Vector3f(0, 1, 0);
    CameraCullOutput casters;
    casters.AllocateVisibleLists(parameters.nodeGroups);
    CullingResults results;
    // The results share the lists that casters allocated, which is why the counts can be read from
    // casters afterwards.
    results.lists = casters.visibleLists;
    CullShadowCastersWithOcclusion(parameters, results);
    // Every static caster and every dynamic one, hidden rooms included.
    EXPECT_EQ(casters.visibleLists[kStaticNodeGroup].count, 3);
    EXPECT_EQ(casters.visibleLists[kDynamicNodeGroup].count, 2);
    for (int group = 0; group < kCullingNodeGroupCount; ++group)
        EXPECT_LE(casters.visibleLists[group].count, casters.visibleLists[group].capacity);
}

TEST_F(TomeOcclusionTest, StoredTomesLoadWriteBackAndAnOlderBakeIsRefusedWithTheMessage)
{
    occlusiontome::TomeDescription description;
    description.cells.push_back({MakeBox(0, 0, 0, 1, 1, 1)});
    description.objects.push_back({0, 0, MakeBox(0, 0, 0, 1, 1, 1)});
    // The renderer table entry 42 has to survive the round trip too, since the written bytes are
    // compared in full.
    const std::vector<uint8_t> stored = StoredSceneSettings(occlusiontome::WriteTome(description), {42});
    ReadObjectFromBytes(*m_Settings, stored);
    ASSERT_NE(m_Settings->GetOcclusionData(), nullptr);
    EXPECT_EQ(GetTomeOcclusionRuntime().GetObjectCount(m_Settings->GetOcclusionData()), 1);
    EXPECT_EQ(WriteObjectToBytes(*m_Settings), stored);

    // One version back is enough for a refusal. The good tome from the first read must be gone
    // afterwards, not left in place.
    description.version = occlusion::kTomeVersion - 1;
    ReadObjectFromBytes(*m_Settings, StoredSceneSettings(occlusiontome::WriteTome(description), {}));
    EXPECT_TRUE(m_Log.Contains(
        "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data."));
    EXPECT_EQ(m_Settings->GetOcclusionData(), nullptr);

    // Bytes that are no tome at all load nothing, quietly.
    m_Log.Clear();
    ReadObjectFromBytes(*m_Settings, StoredSceneSettings({1, 2, 3, 4, 5, 6, 7, 8}, {}));
    EXPECT_EQ(m_Settings->GetOcclusionData(), nullptr);
    EXPECT_FALSE(m_Log.Contains("deprecated"));
}
TEST_F(TomeOcclusionTest, TheSceneCompilerBakesATomeIntoTheSettingsOcclusionData)
{
    testsupport::TempDirectory folder;
    // Table numbers 0 and 1 belong to the objects and 2 to the gate; the checks below expect them
    // to reach the tome unchanged. The local ID 9 is what the test uses to find the settings in
    // the compiled file.
    const std::string description = R"({"mainData": {"objects": [{"class": "SceneSettings", "localID": 9, "fields": {
        "m_PVSData": {"occlusionTome": {
            "cells": [[-10, -5, -5, 10, 5, 10], [-10, -5, 10, 10, 5, 30]],
            "objects": [{"table": 0, "cell": 0, "box": [-1, -1, 4, 1, 1, 6]},
                        {"table": 1, "cell": 1, "box": [-1, -1, 19, 1, 1, 21]}],
            "gates": [{"table": 2, "cells": [0, 1], "box": [-2, -2, 10, 2, 2, 10]}]}}}}]}})";
    std::string error;
    ASSERT_TRUE(CompileScene(description, "tome.json", folder.Path(), error)) << error;
    // The compiled file is addressed by the bare name "mainData", so the working directory has to
    // be the output folder before the object is loaded.
    SetWorkingDirectory(folder.Path());
    CreatePersistentManager();
    const int32_t instanceID = GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", 9);
    auto* settings = static_cast<SceneSettings*>(LoadObjectByInstanceID(instanceID));
    ASSERT_NE(settings, nullptr);
    TomeOcclusionRuntime& runtime = GetTomeOcclusionRuntime();
    ASSERT_NE(settings->GetOcclusionData(), nullptr);
    EXPECT_EQ(runtime.GetObjectCount(settings->GetOcclusionData()), 2);
    EXPECT_EQ(runtime.GetClusterCount(settings->GetOcclusionData()), 2);
    EXPECT_EQ(runtime.GetGateTableIndex(settings->GetOcclusionData(), 0), 2);
    // Undone in reverse: the loaded object goes before its persistent manager, and the working
    // directory is restored while the temporary folder still exists.
    DestroySingleObject(settings);
    DestroyPersistentManager();
    ResetWorkingDirectory();

    // The gate lists one cell instead of two. It stands on the second line of this text, hence the
    // 2 in the expected message.
    const std::string bad = R"({"mainData": {"objects": [{"class": "SceneSettings", "fields": {
        "m_PVSData": {"occlusionTome": {"gates": [{"cells": [0], "box": [0, 0, 0, 1, 1, 1]}]}}}}]}})";
    EXPECT_FALSE(CompileScene(bad, "tome.json", folder.Path(), error));
    EXPECT_EQ(error, "tome.json:2: occlusion tome: \"cells\" takes the two cell numbers the gate joins");
}
} // namespace tomeocclusiontests
