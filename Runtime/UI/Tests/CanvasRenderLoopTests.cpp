// A world-space canvas's batches reach the render loop through the module's sink as intermediate
// renderers, which a camera culls and draws on the recording device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/IntermediateRenderer.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchSink.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderLoopSink.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/Tests/UITestEnvironment.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace canvasrenderlooptests
{
struct MeshDraw
{
    uint32_t indexCount;
    float worldZ;
};

// Notes each indexed draw with the device's world position along z.
class DrawRecordingVBO : public VBO
{
public:
    // Keeps a reference to the device's list, so the buffer must not outlive the device that
    // created it.
    explicit DrawRecordingVBO(std::vector<MeshDraw>& draws) : m_Draws(draws) {}
    void UpdateVertexData(const VertexData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t indexCount, int, uint32_t, uint32_t) override
    {
        // Row 2, column 3 is the z translation. It is read here, at the draw, since the device's
        // matrix may be replaced before the next one.
        m_Draws.push_back(MeshDraw{indexCount, GetGfxDevice()->GetWorldMatrix().Get(2, 3)});
    }
    // Draws through this call are not noted, so the list counts DrawVBO alone.
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

private:
    std::vector<MeshDraw>& m_Draws;
};

class MeshDrawingDevice : public RecordingGfxDevice
{
public:
    // The buffers share one list, so it holds the draws of different meshes in the order they were
    // issued. Each buffer is allocated here and freed by DeleteVBO.
    VBO* CreateVBO() override { return new DrawRecordingVBO(draws); }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
    std::vector<MeshDraw> draws;
};
}

using namespace canvasrenderlooptests;

// Connects the canvas module to a renderer scene: the sink installed in SetUp turns a submitted
// batch into an intermediate renderer of that scene, ready for a camera to cull and draw. TearDown
// puts the earlier caps and sink back, and leaves the device slot null.
class CanvasRenderLoopTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().hasFixedFunction = true;
        m_Device.SetRenderer(kGfxRendererOpenGLES20);
        SetGfxDevice(&m_Device);
        InitializeShaderRuntime();
        // The sink adds its renderers to this scene, so the scene has to exist before a canvas is
        // submitted and until its list has been cleared.
        CreateRendererScene();
        m_SavedSink = GetCanvasBatchSink();
        SetCanvasBatchSink(SubmitCanvasBatchAsIntermediateRenderer);
    }
    void TearDown() override
    {
        SetCanvasBatchSink(m_SavedSink);
        // The intermediate renderers refer to the canvas's batched mesh and to materials, so they
        // are dropped first, while the scene and those objects still exist.
        GetRendererScene()->ClearIntermediateRenderers();
        UITest::TearDown();
        DestroyRendererScene();
        // Newest first: a material is destroyed before the shader it was made from. The device is
        // still set during this loop, so that buffers can be handed back to it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
                DestroySingleObject(object);
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }
    // Returns a material whose shader has one subshader with one pass, so a batch gives one draw.
    // The pass is fixed-function, with no program, which is why SetUp turns hasFixedFunction on.
    // Both objects are listed for TearDown.
    Material& MakeFlatMaterial()
    {
        Shader* shader =
            static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(shader->GetInstanceID());
        shader->SetScript("Shader \"Test/CanvasFlat\" { SubShader { Pass { Lighting Off Color (1, 0, 0, 1) } } }");
        Material* material = Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        return *material;
    }

    MeshDrawingDevice m_Device;
    std::vector<int> m_Objects;
    DeviceCaps m_SavedCaps;
    CanvasBatchSink m_SavedSink = nullptr;
};

TEST_F(CanvasRenderLoopTest, AWorldSpaceBatchBecomesAnIntermediateRendererThatACameraDraws)
{
    Material& material = MakeFlatMaterial();
    Canvas& world = CreateCanvas("World", Canvas::kWorldSpace);
    world.SetEnabled(false);
    // Set while the canvas is disabled, so that the order is already 3 when it is enabled again.
    world.SetSortingOrder(3);
    world.SetEnabled(true);
    world.GetGameObject().SetLayer(5);
    TransformOf(world.GetGameObject()).SetLocalPosition(Vector3f(0, 0, 10));
    auto* texture =
        static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    m_Objects.push_back(texture->GetInstanceID());
    texture->Reset();
    CreateRenderer("Image", &TransformOf(world.GetGameObject()), material.GetInstanceID(), texture->GetInstanceID());

    GetCanvasManagerPtr()->SubmitWorldSpaceCanvases();

    IntermediateRenderers& list = GetRendererScene()->GetIntermediateRenderers();
    ASSERT_EQ(1, list.GetRendererCount()) << "one renderer per batch, in the scene-wide list";
    EXPECT_EQ(5, list.GetNodes()[0].layer);
    auto* renderer = static_cast<MeshIntermediateRenderer*>(list.GetNodes()[0].renderer);
    ASSERT_EQ(kRendererTypeIntermediate, renderer->GetRendererType());
    // The renderer shares the batch's mesh by pointer, whereas the property sheet checked further
    // down is a copy.
    EXPECT_EQ(world.GetBatchedMeshes().at(0).mesh, renderer->GetMesh());
    EXPECT_EQ(0, renderer->GetSubsetIndex(0));
    EXPECT_EQ(material.GetInstanceID(), renderer->GetMaterial(0));
    EXPECT_EQ(5, renderer->GetLayer());
    EXPECT_EQ(1, renderer->GetDistanceSortingOrder()) << "the running draw counter";
    // The sorting order goes into the upper 16 bits: 3 << 16 = 196608, with the lower 16 bits at
    // zero.
    EXPECT_EQ(uint32_t(3) << 16, renderer->GetSortKey());
    EXPECT_FLOAT_EQ(10.0f, renderer->GetWorldMatrix().Get(2, 3)) << "the canvas's matrix";
    // The batch's texture entry, copied: the batch may be rebuilt before the renderer draws.
    const CustomPropertyBlock* sheet = world.GetBatchedMeshes().at(0).textureSheets.at(0).get();
    ASSERT_NE(nullptr, sheet);
    ASSERT_NE(nullptr, renderer->GetCustomProperties());
    EXPECT_NE(sheet, renderer->GetCustomProperties());
    ASSERT_EQ(1, renderer->GetCustomProperties()->GetEntryCount());
    EXPECT_EQ(Tintforge::GetPropertyID("_MainTex"), renderer->GetCustomProperties()->GetEntries()[0].property);
    EXPECT_NE(0u, renderer->GetCustomPropertiesHash());

    // A camera at the origin looking down +z culls and draws it.
    GameObject& eye = CreatePlain("Eye");
    Camera& camera = *static_cast<Camera*>(AddComponent(eye, kCameraClassID, nullptr, nullptr));
    CameraCullOutput output;
    camera.Cull(output);
    ASSERT_EQ(1u, output.visibleEntries.size());
    EXPECT_EQ(renderer, output.visibleEntries[0].renderer);
    RenderCamera(camera, output, 0);
    // One batch and one pass make one draw. The quad's 4 vertices are indexed as two triangles,
    // hence 2 * 3 = 6 indices.
    ASSERT_EQ(1u, m_Device.draws.size());
    EXPECT_EQ(6u, m_Device.draws[0].indexCount) << "the batch's one quad";
    EXPECT_FLOAT_EQ(10.0f, m_Device.draws[0].worldZ);

    // From beyond the canvas, looking the same way, the camera culls it.
    TransformOf(eye).SetLocalPosition(Vector3f(0, 0, 20));
    // With the eye at z = 20 and the canvas at z = 10, the canvas lies 10 units behind. A fresh
    // output keeps the entry of the first cull out of the count.
    CameraCullOutput behind;
    camera.Cull(behind);
    EXPECT_EQ(0u, behind.visibleEntries.size());
}
