/*
 * Checks what a camera culling keeps, in which order, and what each resulting entry holds. A test
 * builds objects and renderers, lets the pending registrations turn them into scene nodes, then
 * runs a culling and compares names or entries with values worked out by hand or with a plain
 * plane test used as reference. Nodes appear in registration order, so both the expected name
 * lists and the node indices used below depend on the order of creation. Other tests bypass the
 * camera and call the plane culling or the LOD mask calculation directly with hand-filled
 * parameters. Some change process-wide state such as device caps, managers and script statics, so
 * setup and restoration have to stay in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CullingQueries.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Camera/Tests/StoredObjects.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"

namespace cullingtests
{
using namespace cameratest;

class CullingTest : public CameraTest
{
protected:
    // Registrations are processed on each call, so the renderer has its node on return and node
    // indices follow the order of the Place calls: the first object placed is node 0. The layer is
    // set before the renderer is added, so registration already sees the final layer.
    TestRenderer& Place(const char* name, const Vector3f& position, int layer = 0)
    {
        GameObject& gameObject = Make(name, position);
        gameObject.SetLayer(layer);
        TestRenderer& renderer = AddRenderer(gameObject);
        Renderer::ProcessPendingRegistrations();
        return renderer;
    }
};

TEST_F(CullingTest, NodesAreCulledByThePlanesTheMaskTheRemovalMarkAndTheLayerDistances)
{
    Camera& camera = MakeCamera("eye");
    Place("ahead", Vector3f(0, 0, 10));
    // One object for each way to fail: behind the camera, outside a side plane, past the far
    // plane. The two on layers 5 and 8 pass for now and are rejected later by the mask and by the
    // layer distance.
    Place("behind", Vector3f(0, 0, -10));
    Place("aside", Vector3f(100, 0, 10));
    Place("far", Vector3f(0, 0, 2000));
    Place("layer5", Vector3f(0, 0, 10), 5);
    Place("distant8", Vector3f(0, 0, 60), 8);
    EXPECT_EQ(CulledNames(camera), (std::vector<std::string>{"ahead", "layer5", "distant8"}));

    // Clears bit 5 alone, so layer5 drops out. Layer 8 gets a limit of 50 while distant8 stands at
    // 60, so it drops out too; the zero entries for the other layers leave "ahead" in.
    camera.SetCullingMask(~(1u << 5));
    float distances[32] = {};
    distances[8] = 50.0f;
    camera.SetLayerCullDistances(distances);
    EXPECT_EQ(CulledNames(camera), std::vector<std::string>{"ahead"});

    // Spherical distances measure from the camera; a distance of 0 never rejects.
    camera.SetLayerCullSpherical(true);
    // distant8 lies straight ahead at 60, just inside 61, so it comes back. The changed array is
    // handed to the camera again rather than relying on the camera to notice the edit.
    distances[8] = 61.0f;
    distances[0] = 0.0f;
    camera.SetLayerCullDistances(distances);
    EXPECT_EQ(CulledNames(camera), (std::vector<std::string>{"ahead", "distant8"}));

    RendererScene& scene = *GetRendererScene();
    // Node 0 is "ahead", the first object placed. A node marked for removal is skipped although it
    // is still in the scene and inside every plane.
    scene.GetNode(0).removalPending = 1;
    EXPECT_EQ(CulledNames(camera), std::vector<std::string>{"distant8"});
    scene.GetNode(0).removalPending = 0;
}

TEST_F(CullingTest, MessagesComeInOrderAndEntriesCarryFreshTransformsWithoutLODFade)
{
    Camera& camera = MakeCamera("eye");
    AddRecorder(camera.GetGameObject());
    GameObject& box = Make("box", Vector3f(0, 0, 10));
    TestRenderer& renderer = AddRenderer(box);
    // The second argument makes this recorder report OnWillRenderObject as well. "quiet" is
    // recorded without it, which is why the expected events hold that message for the box alone.
    AddRecorder(box, true);
    GameObject& quiet = Make("quiet", Vector3f(0, 0, 12));
    AddRenderer(quiet);
    AddRecorder(quiet);
    Renderer::ProcessPendingRegistrations();
    // Moved after registration, so the node's stored transform is out of date when Cull starts.
    // The entry must show x = 1 in both its bounds and its matrix, not the 0 it was registered
    // with.
    TransformOf(box).SetPosition(Vector3f(1, 0, 10));
    CameraCullOutput output;
    camera.Cull(output);
    // Both visibility messages come before the first OnWillRenderObject, so they are sent in a
    // pass of their own and not object by object.
    EXPECT_EQ(Events(), (std::vector<std::string>{"eye.OnPreCull", "box.OnBecameVisible", "quiet.OnBecameVisible",
                                                  "box.OnWillRenderObject"}));
    ASSERT_EQ(output.visibleEntries.size(), 2u);
    const CulledRendererEntry& entry = output.visibleEntries[0];
    EXPECT_EQ(entry.renderer, static_cast<BaseRenderer*>(&renderer));
    EXPECT_EQ(entry.worldBounds.center, Vector3f(1, 0, 10));
    EXPECT_FLOAT_EQ(entry.worldMatrix.Get(0, 3), 1.0f);
    // 0.999 is the value an entry carries when no LOD fade applies to it.
    EXPECT_FLOAT_EQ(entry.lodFade, 0.999f);
    EXPECT_TRUE(output.isCulled);
}

// Boxes around the frustum's edges, some touching a plane: culling keeps exactly those the
// geometry helper finds inside all six planes.
TEST_F(CullingTest, CullingAgreesWithThePlaneTestOfTheGeometryHelper)
{
    Camera& camera = MakeCamera("eye");
    uint32_t random = 7u;
    // A fixed seed makes every run build the same scene. The unsigned product wraps modulo 2^32;
    // the shift keeps the upper 24 bits, which a float holds exactly, and dividing by 2^24 gives a
    // value from 0 up to but not including 1.
    const auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return static_cast<float>(random >> 8) / 16777216.0f;
    };
    std::vector<TestRenderer*> renderers;
    for (int i = 0; i < 120; ++i)
    {
        // Runs from -5 to just under 1005, so a few boxes start behind the camera.
        const float depth = -5.0f + 1010.0f * next();
        // Around the side planes (45 degrees either way at this camera's 60 degree field): some in,
        // some out, some across.
        const float x = (next() * 2.0f - 1.0f) * 0.7f * std::fabs(depth);
        const float y = (next() * 2.0f - 1.0f) * 0.7f * std::fabs(depth);
        const float extent = 0.1f + 20.0f * next();
        // The three extents differ, so a culling that mixed up the axes when projecting a box onto
        // a plane normal would disagree with the helper.
        TestRenderer& renderer = AddRenderer(Make(("r" + std::to_string(i)).c_str(), Vector3f(x, y, depth)),
                                             Vector3f(extent, extent * 0.5f, extent * 2.0f));
        renderers.push_back(&renderer);
    }
    Renderer::ProcessPendingRegistrations();
    Plane planes[6];
    float farPlaneBase = 0.0f;
    camera.CalculateFrustumPlanes(planes, camera.GetWorldToClipMatrix(), farPlaneBase, false, camera.GetFar());
    std::vector<std::string> expected;
    // The renderers are walked in registration order, which is also node order, so the final
    // comparison checks the order of the names as well as the set.
    for (TestRenderer* renderer : renderers)
    {
        AABB bounds;
        renderer->GetWorldAABB(bounds);
        if (IntersectAABBPlaneBounds(bounds, planes, 6))
            expected.push_back(renderer->GetGameObject().GetName());
    }
    // Guards against an empty proof: with 120 boxes, between 11 and 109 must be visible. If nearly
    // all were in or nearly all out, a culling that ignored the planes could still agree.
    ASSERT_GT(expected.size(), 10u);
    ASSERT_LT(expected.size(), renderers.size() - 10);
    EXPECT_EQ(CulledNames(camera), expected);
}

// Any number of planes, up to the ten a culling takes (the frustum's six and user clip planes):
// the boxes kept are exactly those the geometry helper finds inside every plane, whether the
// count fills whole groups of four planes or leaves lanes over.
TEST_F(CullingTest, PlaneCullingOfAnyPlaneCountAgreesWithTheGeometryHelper)
{
    uint32_t random = 11u;
    // Same generator as above, stretched to the range from -1 up to but not including 1.
    const auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return static_cast<float>(random >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    for (int i = 0; i < 200; ++i)
    {
        const float extent = 0.5f + 3.0f * std::fabs(next());
        // The compiler may evaluate the three draws in any order, so a box can land elsewhere on
        // another compiler. The expected result is computed from the stored bounds and so holds
        // either way.
        AddRenderer(Make(("r" + std::to_string(i)).c_str(), Vector3f(20.0f * next(), 20.0f * next(), 20.0f * next())),
                    Vector3f(extent, extent, extent));
    }
    Renderer::ProcessPendingRegistrations();
    RendererScene& scene = *GetRendererScene();
    // The bounds array is read directly below, without a camera culling to refresh it first, so
    // pending bounds have to be brought up to date here.
    scene.UpdateDirtyBounds();
    const int count = scene.GetNodeCount();
    std::vector<int32_t> indices(static_cast<size_t>(count));
    // With planes taken four at a time, 4 fills one group exactly, 1 and 3 leave part of the first
    // group over, 5, 6 and 7 part of the second, and 9 and 10 part of the third.
    for (int planeCount : {0, 1, 3, 4, 5, 6, 7, 9, 10})
    {
        SceneCullingParameters parameters;
        // Every layer passes the mask and layer distances are off, so the planes alone decide.
        parameters.cullingMask = ~0u;
        parameters.layerCullMode = kLayerCullNone;
        parameters.cullingPlaneCount = planeCount;
        for (int p = 0; p < planeCount; ++p)
        {
            const Vector3f normal = Normalize(Vector3f(next(), next(), next()));
            // The plane distance lies between -6 and 14 while box centres stay within 20 of the
            // origin on each axis, so planes cut through the cloud of boxes.
            parameters.cullingPlanes[p] = Plane(normal, 4.0f + 10.0f * next());
        }
        parameters.nodeGroups[kDynamicNodeGroup].bounds = scene.GetBoundsArray();
        parameters.nodeGroups[kDynamicNodeGroup].nodes = scene.GetNodes();
        parameters.nodeGroups[kDynamicNodeGroup].count = count;
        VisibleNodeList lists[kCullingNodeGroupCount];
        // The list writes into memory owned by the test. Its capacity equals the node count, so it
        // has room even when no box is rejected, as with zero planes. The buffer is reused for
        // each plane count, and list.count tells how much of it is current.
        lists[kDynamicNodeGroup].indices = indices.data();
        lists[kDynamicNodeGroup].capacity = count;
        CullingResults results;
        results.lists = lists;
        CullNodeListsWithPlanes(parameters, results);

        std::vector<int32_t> expected;
        for (int k = 0; k < count; ++k)
            if (IntersectAABBPlaneBounds(scene.GetBounds(k), parameters.cullingPlanes, planeCount))
                expected.push_back(k);
        // Checks the reference itself: zero planes keep everything, and three or more must reject
        // something. A single plane gets no such check, since it could leave all boxes inside.
        if (planeCount == 0)
        {
            EXPECT_EQ(expected.size(), static_cast<size_t>(count));
        }
        else if (planeCount >= 3)
        {
            EXPECT_LT(expected.size(), static_cast<size_t>(count)) << planeCount << " planes";
        }
        EXPECT_EQ(std::vector<int32_t>(indices.begin(), indices.begin() + lists[kDynamicNodeGroup].count), expected)
            << planeCount << " planes";
    }
}

// The scene keeps each node's transform information between cullings: it must follow a renderer
// that moves, and stay with its renderer when a removal moves the last node into the gap.
TEST_F(CullingTest, EntriesFollowRenderersThatMoveAndNodesMovedByARemoval)
{
    Camera& camera = MakeCamera("eye");
    GameObject& first = Make("first", Vector3f(0, 0, 10));
    TestRenderer& firstRenderer = AddRenderer(first);
    GameObject& mover = Make("mover", Vector3f(0, 0, 20));
    TestRenderer& moverRenderer = AddRenderer(mover);
    GameObject& last = Make("last", Vector3f(2, 0, 30));
    TestRenderer& lastRenderer = AddRenderer(last);
    Renderer::ProcessPendingRegistrations();
    EXPECT_EQ(CulledNames(camera), (std::vector<std::string>{"first", "mover", "last"}));

    // Out of view, then back in view somewhere else, with larger bounds.
    TransformOf(mover).SetPosition(Vector3f(0, 0, -20));
    EXPECT_EQ(CulledNames(camera), (std::vector<std::string>{"first", "last"}));
    TransformOf(mover).SetPosition(Vector3f(-3, 1, 40));
    moverRenderer.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    // localBounds is a plain field, so writing it tells the scene nothing; the mark is what makes
    // the next culling recompute the world bounds.
    moverRenderer.MarkBoundsDirty();

    // The first renderer goes: the last node takes its handle.
    firstRenderer.SetEnabled(false);
    ASSERT_EQ(lastRenderer.GetSceneHandle(), 0);
    CameraCullOutput output;
    camera.Cull(output);
    ASSERT_EQ(NamesOf(output), (std::vector<std::string>{"last", "mover"}));
    const CulledRendererEntry& moved = output.visibleEntries[1];
    EXPECT_EQ(moved.worldBounds.center, Vector3f(-3, 1, 40));
    EXPECT_EQ(moved.worldBounds.extents, Vector3f(2, 2, 2));
    EXPECT_FLOAT_EQ(moved.worldMatrix.Get(0, 3), -3.0f);
    EXPECT_FLOAT_EQ(moved.worldMatrix.Get(2, 3), 40.0f);
    // If the removal moved the node but not its stored transform, this entry would still show the
    // first renderer's x of 0 instead of 2.
    const CulledRendererEntry& swapped = output.visibleEntries[0];
    EXPECT_EQ(swapped.renderer, static_cast<BaseRenderer*>(&lastRenderer));
    EXPECT_FLOAT_EQ(swapped.worldMatrix.Get(0, 3), 2.0f);
    EXPECT_EQ(swapped.worldBounds.center, Vector3f(2, 0, 30));
    EXPECT_FLOAT_EQ(swapped.lodFade, 0.999f);
    // The references into visibleEntries are used up before this point; the output is released so
    // that the same object can take the next culling.
    output.Release();

    // Enabled again: a new node at the end, with its renderer's current transform.
    TransformOf(first).SetPosition(Vector3f(1, 0, 15));
    firstRenderer.SetEnabled(true);
    Renderer::ProcessPendingRegistrations();
    camera.Cull(output);
    ASSERT_EQ(NamesOf(output), (std::vector<std::string>{"last", "mover", "first"}));
    EXPECT_FLOAT_EQ(output.visibleEntries[2].worldMatrix.Get(0, 3), 1.0f);
    EXPECT_EQ(output.visibleEntries[2].worldBounds.center, Vector3f(1, 0, 15));
}

// A one-frame renderer of the camera's own, in front of it.
class AheadIntermediate : public BaseRenderer
{
public:
    AheadIntermediate() : BaseRenderer(kRendererTypeIntermediate) {}
    void Render(int, const VertexChannelBinding&) override {}
    // Bounds are fixed here instead of being derived from a transform, since this renderer has no
    // game object. The centre (0, 0, 10) is what the entry must show later.
    void UpdateTransformInfo() override { m_WorldBounds = AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)); }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int) const override { return 0; }
};

TEST_F(CullingTest, EntriesFollowTheVisibleListsGroupByGroupInAReusedOutput)
{
    Camera& camera = MakeCamera("eye");
    Place("a", Vector3f(0, 0, 10));
    Place("behind", Vector3f(0, 0, -10));
    Place("b", Vector3f(1, 0, 12));
    auto* intermediate = new AheadIntermediate;
    camera.GetIntermediateRenderers().Add(intermediate, 0);
    CameraCullOutput output;
    // The second pass culls into the same released output. Exact counts of 2, 1 and 3 would expose
    // entries or indices left over from the first.
    for (int pass = 0; pass < 2; ++pass)
    {
        camera.Cull(output);
        ASSERT_EQ(output.visibleLists[kDynamicNodeGroup].count, 2);
        ASSERT_EQ(output.visibleLists[kCameraIntermediateGroup].count, 1);
        ASSERT_EQ(output.visibleEntries.size(), 3u);
        // Runs on across the groups without a reset, because the entries are one flat array with
        // the groups laid end to end. List values index the group's node array: the dynamic list
        // holds 0 and 2, as node 1 is "behind".
        size_t entry = 0;
        for (int group = 0; group < kCullingNodeGroupCount; ++group)
        {
            const VisibleNodeList& list = output.visibleLists[group];
            for (int32_t i = 0; i < list.count; ++i, ++entry)
                EXPECT_EQ(output.visibleEntries[entry].renderer,
                          output.sceneCullParameters.nodeGroups[group].nodes[list.indices[i]].renderer);
        }
        EXPECT_EQ(output.visibleEntries[2].renderer, static_cast<BaseRenderer*>(intermediate));
        EXPECT_EQ(output.visibleEntries[2].worldBounds.center, Vector3f(0, 0, 10));
        output.Release();
    }
}

TEST_F(CullingTest, EntriesShowWhatOnWillRenderObjectChanged)
{
    Camera& camera = MakeCamera("eye");
    GameObject& mover = Make("mover", Vector3f(0, 0, 10));
    AddRenderer(mover);
    AddScript(mover, RendererScript::StaticClass());
    GameObject& still = Make("still", Vector3f(0, 0, 20));
    AddRenderer(still);
    Renderer::ProcessPendingRegistrations();
    // The script moves its object to this z from OnWillRenderObject, after visibility was decided
    // at z = 10. Entries must therefore be filled after the messages: the mover shows 42 and the
    // other object keeps 20.
    RendererScript::s_MoveToZ = 42.0f;
    CameraCullOutput output;
    camera.Cull(output);
    ASSERT_EQ(NamesOf(output), (std::vector<std::string>{"mover", "still"}));
    EXPECT_FLOAT_EQ(output.visibleEntries[0].worldMatrix.Get(2, 3), 42.0f);
    EXPECT_FLOAT_EQ(output.visibleEntries[0].worldBounds.center.z, 42.0f);
    EXPECT_FLOAT_EQ(output.visibleEntries[1].worldBounds.center.z, 20.0f);
}

TEST_F(CullingTest, CullingACameraInsideItsOwnCullingIsRefused)
{
    Camera& camera = MakeCamera("eye");
    AddScript(camera.GetGameObject(), CameraScript::StaticClass());
    // Makes the camera's script cull the same camera again from within the culling. The inner call
    // is refused with a logged error, and the outer one still completes and marks its output as
    // culled.
    CameraScript::s_CullAgain = true;
    CameraCullOutput output;
    camera.Cull(output);
    EXPECT_TRUE(m_Log.Contains("Recursive culling with the same camera is not possible."));
    EXPECT_TRUE(output.isCulled);
}

TEST_F(CullingTest, InvalidOrDisabledCamerasLeaveTheOutputUnculled)
{
    Camera& camera = MakeCamera("eye");
    AddRecorder(camera.GetGameObject());
    // A viewport of zero width makes the camera invalid, and Cull gives up before sending any
    // message. A disabled camera, tested next, does send OnPreCull and stops after it.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0, 1));
    CameraCullOutput invalid;
    camera.Cull(invalid);
    EXPECT_FALSE(invalid.isCulled);
    EXPECT_TRUE(Events().empty());
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    camera.SetEnabled(false);
    CameraCullOutput disabled;
    camera.Cull(disabled);
    EXPECT_FALSE(disabled.isCulled);
    EXPECT_EQ(Events(), std::vector<std::string>{"eye.OnPreCull"});
}

// One row of the path table, filled by position, so the order of the fields matters. A cameraPath
// of -1 means the camera follows the player's setting.
struct PathCase
{
    int cameraPath;
    int playerPath;
    bool orthographic;
    bool prePass;
    int shaderLevel;
    int expected;
};

TEST_F(CullingTest, TheRenderingPathFallsBackWithTheDevice)
{
    auto* player = static_cast<PlayerSettings*>(CreateManagerFromCode(kPlayerSettingsClassID));
    SetManagerInContext(ManagerContext::kPlayerSettings, player);
    DeviceCaps& caps = GetDeviceCaps();
    // A full copy, because caps refers to the device-wide state that other tests also read; it is
    // put back at the end.
    const DeviceCaps saved = caps;
    caps.hasRenderTextures = true;
    // Path 2 falls to 1 without pre-pass support or with an orthographic camera, and 1 falls to 0
    // at shader level 10. The row {2, 0, false, false, 10} takes both steps and ends at 0. A
    // camera's own 0 wins over the player's 1, and the unknown player path 9 gives 1.
    const PathCase cases[] = {
        {-1, 2, false, false, 30, 1}, {-1, 2, false, true, 30, 2}, {2, 0, true, true, 30, 1},
        {1, 0, false, true, 10, 0},   {2, 0, false, false, 10, 0}, {0, 1, false, true, 30, 0},
        {-1, 9, false, true, 30, 1},
    };
    for (const PathCase& c : cases)
    {
        player->m_MobileRenderingPath = c.playerPath;
        caps.prePassCapable = c.prePass;
        caps.shaderLevel = c.shaderLevel;
        Camera& camera = MakeCamera("eye");
        StoredCamera stored;
        stored.renderingPath = c.cameraPath;
        stored.orthographic = c.orthographic;
        // The path and projection reach the camera through its serialized form, as they would when
        // loaded from stored data.
        ReadObjectFromBytes(camera, StoredCameraData(stored));
        EXPECT_EQ(camera.CalculateRenderingPath(), c.expected) << c.cameraPath << " " << c.playerPath;
    }
    caps = saved;
    // The context lets go of the settings before they are destroyed, so it is not left pointing at
    // a dead object.
    SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
    DestroySingleObject(player);
}

// One row of the LOD table, filled by position. In both masks bit i stands for level i, so 2
// selects level 1 and 6 selects levels 1 and 2 together.
struct LODCase
{
    float fieldOfView;
    bool orthographic;
    float orthographicSize;
    float bias;
    int maximumLevel;
    float distance;
    float fadeWidth;
    float cullThreshold;
    int forcedMask;
    int levelCount;
    uint8_t expected;
};

TEST_F(CullingTest, LODMasksFollowTheViewSize)
{
    LODGroupManager& manager = *GetLODGroupManager();
    const int record = manager.AddRecord();
    // The rows fit a size of 2 * distance * tan(field / 2) / bias, set against 15, 30 and 60. At
    // 90 degrees and distance 10 it is 20, so level 1, mask 2. It is 10 short of 30: a fade width
    // of 12 adds level 2, giving 6, while a width of exactly 10 does not. Bias 2 halves it to 10,
    // level 0. Orthographic views use twice their size, whatever the distance, and a forced mask
    // overrides even a cull threshold of 0.
    const LODCase cases[] = {
        {90, false, 5, 1, 0, 10, 0, 1000, 0, 3, 2},  {90, false, 5, 1, 0, 10, 12, 1000, 0, 3, 6},
        {90, false, 5, 1, 0, 10, 10, 1000, 0, 3, 2}, {90, false, 5, 1, 1, 5, 0, 1000, 0, 3, 2},
        {90, false, 5, 2, 0, 10, 0, 1000, 0, 3, 1},  {90, false, 5, 1, 0, 40, 0, 1e9f, 0, 3, 0},
        {90, false, 5, 1, 3, 10, 0, 1000, 0, 3, 0},  {90, false, 5, 1, 0, 10, 0, 0, 0, 3, 0},
        {90, false, 5, 1, 0, 100, 0, 0, 5, 3, 5},    {90, true, 5, 1, 0, 10, 0, 0, 5, 3, 5},
        {90, true, 10, 1, 0, 1000, 0, 0, 0, 3, 2},   {90, true, 10, 1, 0, 1, 0, 0, 0, 3, 2},
    };
    for (const LODCase& c : cases)
    {
        LODGroupRecord& r = manager.GetRecord(record);
        r.referencePoint = Vector3f(0, 0, c.distance);
        r.cullThreshold = c.cullThreshold;
        r.distances[0] = 15;
        r.distances[1] = 30;
        r.distances[2] = 60;
        r.levelCount = c.levelCount;
        r.fadeWidth = c.fadeWidth;
        r.forcedMask = c.forcedMask;
        manager.SetLODBias(c.bias);
        manager.SetMaximumLODLevel(c.maximumLevel);
        SceneCullingParameters parameters;
        parameters.fieldOfView = c.fieldOfView;
        parameters.isOrthographic = c.orthographic;
        parameters.orthographicSize = c.orthographicSize;
        // Two slots are enough because a new manager already holds record 0, so the added record
        // is 1. The 9s match no expected value, so a slot left unwritten would fail.
        uint8_t masks[2] = {9, 9};
        manager.CalculateLODMasks(parameters, masks);
        EXPECT_EQ(masks[0], 0);
        EXPECT_EQ(masks[record], c.expected) << c.distance << " " << c.fadeWidth << " " << c.bias;
    }
}

TEST_F(CullingTest, NodesOfALODGroupAreKeptOnlyAtTheSelectedLevel)
{
    Camera& camera = MakeCamera("eye");
    Place("coarse", Vector3f(0, 0, 10));
    Place("fine", Vector3f(0, 0, 10));
    Place("plain", Vector3f(0, 0, 10));
    // With only record 0 nothing is hidden.
    EXPECT_EQ(CulledNames(camera), (std::vector<std::string>{"coarse", "fine", "plain"}));
    LODGroupManager& manager = *GetLODGroupManager();
    const int record = manager.AddRecord();
    manager.GetRecord(record).forcedMask = 2;
    RendererScene& scene = *GetRendererScene();
    scene.GetNode(0).lodGroupIndex = record;
    // A node stays when its mask shares a bit with its group's mask. The group is forced to 2, so
    // "coarse" with 2 stays and "fine" with 1 goes; "plain" belongs to no added group and is
    // unaffected.
    scene.GetNode(0).lodMask = 2;
    scene.GetNode(1).lodGroupIndex = record;
    scene.GetNode(1).lodMask = 1;
    EXPECT_EQ(CulledNames(camera), (std::vector<std::string>{"coarse", "plain"}));
}

TEST_F(CullingTest, ApplyingAQualityLevelSetsTheLODBiasAndMaximumLevel)
{
    auto* quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
    QualitySetting level;
    level.lodBias = 2.5f;
    level.maximumLODLevel = 1;
    quality->SetLevels({level});
    quality->SetCurrentIndexUnchecked(0);
    // The larger of the two maximum levels wins: the quality level asks for 1, but the stripped
    // level is 3, so the manager ends up with 3.
    quality->SetStrippedMaximumLODLevel(3);
    quality->ApplySettings(-1, false);
    EXPECT_FLOAT_EQ(GetLODGroupManager()->GetLODBias(), 2.5f);
    EXPECT_EQ(GetLODGroupManager()->GetMaximumLODLevel(), 3);
    DestroySingleObject(quality);
}

TEST_F(CullingTest, TheLODSettingsSlotReachesTheManager)
{
    LODSettings* settings = GetLODSettings();
    ASSERT_NE(settings, nullptr);
    // Writing through the slot is enough: the manager's getters return the new values with no
    // apply step.
    settings->lodBias = 3.0f;
    settings->maximumLODLevel = 2;
    EXPECT_FLOAT_EQ(GetLODGroupManager()->GetLODBias(), 3.0f);
    EXPECT_EQ(GetLODGroupManager()->GetMaximumLODLevel(), 2);
    // The settings pointer taken above must not be used from here on, since the slot is cleared
    // along with the manager. The new manager starts with bias 1 and its one built-in record,
    // carrying over nothing from the old one.
    DestroyLODGroupManager();
    EXPECT_EQ(GetLODSettings(), nullptr);
    CreateLODGroupManager();
    EXPECT_FLOAT_EQ(GetLODGroupManager()->GetLODBias(), 1.0f);
    EXPECT_EQ(GetLODGroupManager()->GetRecordCount(), 1);
}
}  // namespace cullingtests
