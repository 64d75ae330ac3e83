// The mesh filter feeding the mesh renderer, submesh selection, the scaled
// copy, local bounds, and the runs RenderMultiple cuts on a device that
// records its batching and drawing calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Batching/BatchInstance.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Settings/BuildSettings.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
// Records the batching and drawing calls, in order.
class BatchRecordingDevice : public meshtests::VBOCountingDevice
{
public:
    // Batching overrides only append a name, so a test compares the whole sequence with a list of
    // strings. A complete run reads as a begin, one entry per mesh and an end.
    void BeginStaticBatching(const VertexChannelBinding&, int) override { calls.push_back("BeginStatic"); }
    void StaticBatchMesh(uint32_t, uint32_t, const IndexBufferData&, uint32_t, uint32_t) override
    {
        calls.push_back("StaticMesh");
    }
    void EndStaticBatching(VBO&, const Matrix4x4f&, int) override { calls.push_back("EndStatic"); }
    void BeginDynamicBatching(const VertexChannelBinding&, uint32_t, uint32_t, uint32_t, int) override
    {
        calls.push_back("BeginDynamic");
    }
    void DynamicBatchMesh(const Matrix4x4f&, const VertexData&, uint32_t, uint32_t, const IndexBufferData&, uint32_t,
                          uint32_t) override
    {
        calls.push_back("DynamicMesh");
    }
    void EndDynamicBatching(int) override { calls.push_back("EndDynamic"); }
    // Stands for an instance drawn outside a batch: RenderMultiple sets a world matrix for each of
    // those, and the expected lists count one "Single" per such draw. The base call keeps the
    // device's own matrix handling.
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, int type) override
    {
        NullGfxDevice::SetWorldMatrixAndType(matrix, type);
        calls.push_back("Single");
    }
    std::vector<std::string> calls;
};

class DrawRecordingVBO : public meshtests::CountingVBO
{
public:
    // Keeps the byte offset of the first index, which tells the submeshes of one mesh apart.
    void DrawVBO(const VertexChannelBinding&, uint32_t firstIndexByte, uint32_t, int, uint32_t, uint32_t) override
    {
        drawnFirstBytes.push_back(firstIndexByte);
    }
    std::vector<uint32_t> drawnFirstBytes;
};

class DrawRecordingDevice : public BatchRecordingDevice
{
public:
    // Adds each buffer to the base device's list, which lets a test fetch it through Last and cast
    // it to DrawRecordingVBO.
    VBO* CreateVBO() override
    {
        auto* vbo = new DrawRecordingVBO();
        created.push_back(vbo);
        return vbo;
    }
};

class MeshRendererTest : public ::testing::Test
{
protected:
    MeshRendererTest()
    {
        meshrenderertests::StartOnce();
        // The renderer scene is global, so a fresh one keeps renderers of an earlier test out of
        // this one.
        DestroyRendererScene();
        CreateRendererScene();
        SetGfxDevice(&device);
    }
    // Game objects go before the meshes their renderers use, pending registrations are then
    // processed, and the device is cleared last. The device is a member, so it is still alive
    // throughout this body.
    ~MeshRendererTest() override
    {
        for (GameObject* gameObject : made)
            DestroyObjectHighLevel(gameObject, false);
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
        Renderer::ProcessPendingRegistrations();
        SetGfxDevice(nullptr);
    }

    // vertexCount vertices on a line; submesh s holds 3 indices starting at vertex s.
    Mesh& MakeMesh(uint32_t vertexCount, int submeshes, int topology = kPrimitiveTriangles)
    {
        Mesh* mesh = CreateMeshObject();
        meshes.push_back(mesh);
        std::vector<Vector3f> positions;
        for (uint32_t v = 0; v < vertexCount; ++v)
            positions.push_back(Vector3f(float(v), float(v % 2), 0));
        // Vertices are set before the indices that refer to them, and the submesh count before the
        // submeshes are filled.
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetSubMeshCount(unsigned(submeshes), false);
        for (int s = 0; s < submeshes; ++s)
        {
            const int32_t indices[3] = {s, s + 1, s + 2};
            EXPECT_TRUE(mesh->SetTrianglesInt32(indices, 3, s, topology));
        }
        return *mesh;
    }

    GameObject& Make(std::initializer_list<const char*> components)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("thing", components);
        made.push_back(&gameObject);
        return gameObject;
    }

    // The mesh is given to the filter, which passes it on to the renderer. One material slot is
    // set; tests that need more raise the count themselves.
    MeshRenderer& RendererWith(Mesh& mesh)
    {
        GameObject& gameObject = Make({"Transform", "MeshFilter", "MeshRenderer"});
        static_cast<MeshFilter*>(gameObject.QueryComponentExactClass(kMeshFilterClassID))->SetSharedMesh(&mesh);
        auto& renderer = *static_cast<MeshRenderer*>(gameObject.QueryComponentExactClass(kMeshRendererClassID));
        renderer.SetMaterialCount(1);
        return renderer;
    }

    // The subset is the material slot on the renderer. For a static-batched renderer, the submesh
    // comes from the index stored for that slot.
    static BatchInstance Instance(MeshRenderer& renderer, int transformType = 0, int subset = 0)
    {
        BatchInstance instance;
        instance.renderer = &renderer;
        instance.subsetIndex = subset;
        instance.transformType = transformType;
        return instance;
    }

    // Turns each set bit c of the mask into a binding of channel c to input c + 1. The recorded
    // calls are cleared first, so an expected list covers one Draw only.
    void Draw(const std::vector<BatchInstance>& instances, uint32_t channels = kPositionChannelMask)
    {
        VertexChannelBinding binding;
        for (int c = 0; c < kVertexChannelCount; ++c)
            if (channels & (1u << c))
                binding.Bind(c, c + 1);
        device.calls.clear();
        MeshRenderer::RenderMultiple(instances.data(), instances.size(), binding);
    }

    DrawRecordingDevice device;
    std::vector<GameObject*> made;
    std::vector<Mesh*> meshes;
    LogMessageCapture log;
};

TEST_F(MeshRendererTest, TheFilterFeedsARendererAddedAfterIt)
{
    Mesh& mesh = MakeMesh(4, 1);
    GameObject& gameObject = Make({"Transform", "MeshFilter"});
    // The mesh is assigned while no renderer exists, so AddComponent has to make the new renderer
    // pick it up.
    static_cast<MeshFilter*>(gameObject.QueryComponentExactClass(kMeshFilterClassID))->SetSharedMesh(&mesh);
    std::string error;
    auto* renderer = static_cast<MeshRenderer*>(AddComponent(gameObject, kMeshRendererClassID, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_EQ(renderer->GetSharedMeshID(), mesh.GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), &mesh);

    // Destroying the mesh tells the renderer.
    DestroySingleObject(&mesh);
    // The mesh is already destroyed, so it must leave the list or the fixture would destroy it
    // again. Clearing the whole list is fine because it held only this mesh.
    meshes.clear();
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
}

TEST_F(MeshRendererTest, TheRenderersHearEveryMeshMessageTheyHandle)
{
    // A handler registered with a parameter the message does not carry is dropped when the table is
    // built: the renderers would not hear of the mesh's changes.
    const MessageHandler& table = GetMessageHandlerTable();
    // The bounds message is listed for the mesh renderer alone; the skinned renderer is checked
    // for the other two.
    const struct
    {
        int classID;
        const ComponentMessage* message;
    } handled[] = {{kMeshRendererClassID, &kOnDidModifyMesh},
                   {kMeshRendererClassID, &kOnDidModifyMeshBounds},
                   {kMeshRendererClassID, &kOnDidModifyMeshDelete},
                   {kSkinnedMeshRendererClassID, &kOnDidModifyMesh},
                   {kSkinnedMeshRendererClassID, &kOnDidModifyMeshDelete}};
    for (const auto& h : handled)
        EXPECT_TRUE(table.HasMessageCallback(h.classID, h.message->messageIndex))
            << h.message->name << " of class " << h.classID;
}

TEST_F(MeshRendererTest, ExtraMaterialsDrawTheLastSubmeshAgain)
{
    Mesh& mesh = MakeMesh(5, 2);
    MeshRenderer& renderer = RendererWith(mesh);
    // Three material slots over two submeshes, so subset 2 has no submesh of its own.
    renderer.SetMaterialCount(3);
    VertexChannelBinding binding;
    binding.Bind(kVertexChannelVertex, 1);
    for (int subset = 0; subset < 3; ++subset)
        renderer.Render(subset, binding);
    auto* vbo = static_cast<DrawRecordingVBO*>(device.Last());
    ASSERT_NE(vbo, nullptr);
    // Each submesh has three 16-bit indices, or 6 bytes, so submesh 1 starts at byte 6. Subset 2
    // falls back to submesh 1 and gives 6 again.
    EXPECT_EQ(vbo->drawnFirstBytes, (std::vector<uint32_t>{0, 6, 6}));
}

TEST_F(MeshRendererTest, NonUniformScaleDrawsAPrivateCopyUntilTheScaleIsUniformAgain)
{
    Mesh& mesh = MakeMesh(4, 1);
    MeshRenderer& renderer = RendererWith(mesh);
    Transform& transform = *static_cast<Transform*>(renderer.GetGameObject().QueryTransform());
    // Before the scale is changed, the shared mesh itself is drawn and no copy is made.
    EXPECT_EQ(renderer.GetMeshForRendering(), &mesh);
    transform.SetLocalScale(Vector3f(1, 2, 3));
    Mesh* copy = renderer.GetMeshForRendering();
    ASSERT_NE(copy, &mesh);
    std::vector<Vector3f> positions;
    copy->GetVertices(positions);
    // The scale is baked into the copy: vertex 3 at (3, 1, 0) times (1, 2, 3) gives (3, 2, 0).
    EXPECT_EQ(positions[3], Vector3f(3, 2, 0));
    EXPECT_EQ(renderer.GetMeshForRendering(), copy) << "unchanged scale reuses the copy";
    // Storing a subset index marks the renderer as static batched, which drops the scaled copy
    // although the scale is still non-uniform.
    renderer.SetSubsetIndex(0, 0);
    EXPECT_FALSE(renderer.HasScaledMesh()) << "a static-batched renderer draws the combined mesh";
    EXPECT_EQ(renderer.GetMeshForRendering(), &mesh);
    renderer.ClearSubsetIndices();
    // The scale becomes uniform before the mesh is asked for again, so no new copy is built after
    // the subset indices are cleared.
    transform.SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(renderer.GetMeshForRendering(), &mesh);
    EXPECT_FALSE(renderer.HasScaledMesh());
}

TEST_F(MeshRendererTest, ANewMeshEndsStaticBatchingButAFirstOneDoesNot)
{
    Mesh& first = MakeMesh(4, 2);
    Mesh& second = MakeMesh(4, 1);
    GameObject& gameObject = Make({"Transform", "MeshRenderer"});
    auto& renderer = *static_cast<MeshRenderer*>(gameObject.QueryComponentExactClass(kMeshRendererClassID));
    renderer.SetMaterialCount(1);
    // The subset index is stored while the renderer has no mesh, so the assignment that follows is
    // its first one and must keep the batching state.
    renderer.SetSubsetIndex(0, 1);
    renderer.SetSharedMesh(first.GetInstanceID());
    EXPECT_TRUE(renderer.IsStaticBatched());
    EXPECT_EQ(renderer.GetStaticBatchMeshID(), first.GetInstanceID());
    // Replacing one mesh with another makes the stored indices meaningless, since they referred to
    // the first mesh's submeshes.
    renderer.SetSharedMesh(second.GetInstanceID());
    EXPECT_FALSE(renderer.IsStaticBatched());
}

TEST_F(MeshRendererTest, LocalBoundsClampStoredSubsetIndices)
{
    Mesh& mesh = MakeMesh(6, 2);
    MeshRenderer& renderer = RendererWith(mesh);
    renderer.SetSubsetIndex(0, 7); // past the two submeshes
    renderer.UpdateLocalAABB();
    // Index 7 is clamped to the last submesh, 1, which covers vertices 1 to 3 and so has its
    // centre at x = 2.
    EXPECT_EQ(renderer.GetLocalBounds().center.x, mesh.GetSubMesh(1).localAABB.center.x);
    renderer.SetMaterialCount(2);
    // Slot 1 now adds submesh 0, which covers x from 0 to 2. Together with 1 to 3 from slot 0 the
    // box spans 0 to 3, so both the centre and the half size are 1.5.
    renderer.SetSubsetIndex(1, 0);
    renderer.UpdateLocalAABB();
    EXPECT_FLOAT_EQ(renderer.GetLocalBounds().center.x, 1.5f);
    EXPECT_FLOAT_EQ(renderer.GetLocalBounds().extents.x, 1.5f);

    // The game object's local bounds come from its renderer once it has been seen.
    renderer.RendererBecameVisible();
    Vector3f center, extents;
    ASSERT_TRUE(renderer.GetGameObject().CalculateLocalAABB(center, extents));
    EXPECT_FLOAT_EQ(center.x, 1.5f);
}

TEST_F(MeshRendererTest, StaticRunsSplitByTransformType)
{
    Mesh& combined = MakeMesh(8, 4);
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 4; ++i)
    {
        MeshRenderer& renderer = RendererWith(combined);
        // Each renderer draws its own submesh of the one combined mesh, through material slot 0.
        renderer.SetSubsetIndex(0, uint32_t(i));
        renderers.push_back(&renderer);
    }
    // Mesh, slot and channels agree across the four instances. Only the transform type changes,
    // after the second one, and that alone ends the first run.
    Draw({Instance(*renderers[0], 0, 0), Instance(*renderers[1], 0, 0), Instance(*renderers[2], 1, 0),
          Instance(*renderers[3], 1, 0)});
    EXPECT_EQ(device.calls, (std::vector<std::string>{"BeginStatic", "StaticMesh", "StaticMesh", "EndStatic",
                                                     "BeginStatic", "StaticMesh", "StaticMesh", "EndStatic"}));
}

TEST_F(MeshRendererTest, DynamicRunsFollowTheSettingAndTheLimits)
{
    BuildSettings* settings = GetBuildSettings();
    ASSERT_NE(settings, nullptr);
    Mesh& small = MakeMesh(4, 1);
    Mesh& large = MakeMesh(301, 1);
    // What counts is the range from the lowest to the highest index, not the three indices used: 0
    // to 300 is 301 vertices, one past the limit of 300.
    const int32_t spread[3] = {0, 150, 300}; // the submesh spans 301 vertices
    ASSERT_TRUE(large.SetTrianglesInt32(spread, 3, 0, kPrimitiveTriangles));
    Mesh& strip = MakeMesh(4, 1, kPrimitiveLineStrip);
    MeshRenderer& a = RendererWith(small);
    MeshRenderer& b = RendererWith(small);
    MeshRenderer& c = RendererWith(large);
    MeshRenderer& d = RendererWith(strip);
    MeshRenderer& e = RendererWith(strip);

    // With the setting off, even two small instances of the same mesh are drawn singly. The
    // settings object is shared between tests, so each test sets the value it needs.
    settings->enableDynamicBatching = false;
    Draw({Instance(a), Instance(b)});
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Single", "Single"}));

    settings->enableDynamicBatching = true;
    // The first two instances form a run; the oversized third ends it and is drawn alone.
    Draw({Instance(a), Instance(b), Instance(c)});
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"BeginDynamic", "DynamicMesh", "DynamicMesh", "EndDynamic", "Single"}))
        << "301 vertices never batch";

    Draw({Instance(d), Instance(e)});
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Single", "Single"})) << "line strips never batch";

    // Four channels over 300 vertices pass 900 units; tangents forbidden by the device go one by one.
    GetDeviceCaps().meshRendererFlag = true;
    // Two channels over four vertices are far below the unit limit, so the device flag is what
    // prevents batching here.
    Draw({Instance(a), Instance(b)}, kPositionChannelMask | kTangentChannelMask);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"Single", "Single"}));
    // The capabilities are shared state, so the flag has to be put back for later tests. The same
    // draw then batches, which ties the refusal above to the flag.
    GetDeviceCaps().meshRendererFlag = false;
    Draw({Instance(a), Instance(b)}, kPositionChannelMask | kTangentChannelMask);
    EXPECT_EQ(device.calls.front(), "BeginDynamic");
}

TEST_F(MeshRendererTest, DynamicRunsStopBeforeTheVertexLimit)
{
    GetBuildSettings()->enableDynamicBatching = true;
    Mesh& mesh = MakeMesh(300, 1);
    const int32_t spread[3] = {0, 150, 299}; // 300 vertices a submesh
    ASSERT_TRUE(mesh.SetTrianglesInt32(spread, 3, 0, kPrimitiveTriangles));
    // One renderer can serve all instances, because the run length depends on the vertices each
    // instance adds and not on distinct renderers.
    MeshRenderer& renderer = RendererWith(mesh);
    // 218 submeshes make 65,400 vertices; the 219th would reach 65,700.
    const std::vector<BatchInstance> instances(219, Instance(renderer));
    Draw(instances);
    // One begin, 218 meshes, one end and one single draw make 221 calls. The last instance is left
    // as a run of one and is drawn without a batch.
    ASSERT_EQ(device.calls.size(), 1u + 218u + 1u + 1u);
    EXPECT_EQ(device.calls[0], "BeginDynamic");
    EXPECT_EQ(device.calls[218], "DynamicMesh");
    EXPECT_EQ(device.calls[219], "EndDynamic");
    EXPECT_EQ(device.calls[220], "Single");
}

TEST_F(MeshRendererTest, DynamicBatchingChecksVerticesAndChannelUnits)
{
    Mesh& mesh = MakeMesh(300, 1);
    // Units are vertices times channels: 300 * 3 = 900 is still accepted, and both limits are met
    // exactly.
    EXPECT_TRUE(CanDynamicBatchMesh(mesh, kPositionChannelMask | kNormalChannelMask | kTexCoord0ChannelMask, 300));
    // Four bits are set in the mask, so 300 * 4 = 1200 passes the unit limit although the vertex
    // count is allowed.
    EXPECT_FALSE(CanDynamicBatchMesh(mesh, 0x0F, 300)) << "1200 channel units";
    // One channel gives just 301 units, so it is the vertex limit that refuses this case.
    EXPECT_FALSE(CanDynamicBatchMesh(mesh, kPositionChannelMask, 301));
    // Three vertices with one channel pass both limits, which leaves the stream compression as the
    // reason for the refusal.
    mesh.SetStreamCompression(1);
    EXPECT_FALSE(CanDynamicBatchMesh(mesh, kPositionChannelMask, 3));
}
}
