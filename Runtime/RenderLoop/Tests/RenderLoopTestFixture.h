#pragma once
// The render-loop tests' fixture: a recording device, materials made from
// shader text, and renderers that note each draw with the pass that drew it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestClasses.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace renderlooptest
{
struct Draw
{
    int renderer;
    int subset;
    float worldX;
    // Red of the pass's fixed-function colour: tells the passes apart.
    float passRed;
};

inline float LastColorRed()
{
    const auto& calls = static_cast<RecordingGfxDevice*>(GetGfxDevice())->calls;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == "SetColor")
            return it->color.r;
    return -1.0f;
}

// The device's built-in vector of that name.
inline Vector4f BuiltinVectorOf(GfxDevice& device, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
    return index < 0 ? Vector4f() : device.GetBuiltinParamValues().GetVectorParam(index);
}

// A custom renderable of the camera manager that notes its draws among the renderers' under its ID.
class NotingRenderable : public CustomRenderable
{
public:
    NotingRenderable(int id, std::vector<Draw>& draws) : m_ID(id), m_Draws(draws) {}
    void RenderRenderable(const CameraCullOutput&) override { m_Draws.push_back(Draw{m_ID, 0, 0.0f, 0.0f}); }

private:
    int m_ID;
    std::vector<Draw>& m_Draws;
};

// A renderer of the loop's dispatch table that notes each draw with the device's world position.
class TestRenderer : public BaseRenderer
{
public:
    TestRenderer(int id, std::vector<Draw>& draws) : BaseRenderer(kRendererTypeMesh), m_ID(id), m_Draws(draws) {}
    void Render(int subsetIndex, const VertexChannelBinding&) override
    {
        m_Draws.push_back(Draw{m_ID, subsetIndex, GetGfxDevice()->GetWorldMatrix().Get(0, 3), LastColorRed()});
    }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return static_cast<int>(materials.size()); }
    int32_t GetMaterial(int index) const override { return materials[static_cast<size_t>(index)]; }
    // Subsets 10, 11, ... so that they differ from the slot numbers.
    int GetSubsetIndex(int materialIndex) const override { return 10 + materialIndex; }
    uint16_t GetDistanceSortingOrder() const override { return distanceSortingOrder; }
    int GetStaticBatchMeshID() const override { return staticBatchID; }
    // Where the renderer stands and what its own box is, as its transform would give them.
    void SetTransformInfo(const Matrix4x4f& world, const AABB& local)
    {
        m_WorldMatrix = world;
        m_LocalBounds = local;
    }
    // Sorting layer index in the low half, sorting order in the high half.
    void SetSortingLayerAndOrder(int16_t layer, int16_t order)
    {
        m_SortKey = (uint32_t(uint16_t(order)) << 16) | uint16_t(layer);
    }

    std::vector<int32_t> materials;
    uint16_t distanceSortingOrder = 0;
    int staticBatchID = 0;

private:
    int m_ID;
    std::vector<Draw>& m_Draws;
};

class ForwardRenderLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRenderLoopTestClasses();
        GetManagerContext().InitializeClassIDs();
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().hasFixedFunction = true;
        device.SetRenderer(kGfxRendererOpenGLES20);
        SetGfxDevice(&device);
        GetGlobalShaderKeywords() = ShaderKeywordSet();
        InitializeShaderRuntime();
    }

    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(Object::IDToPointer(*it));
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
    }

    // A fixed-function material of the given number of passes, in the given queue.
    Material* MakeMaterial(int queue, int passes = 1)
    {
        std::string text;
        for (int i = 0; i < passes; ++i)
            text += " Pass { Lighting Off Color (1, 0, 0, 1) }";
        return MakeMaterialWithPasses(queue, text);
    }
    // Two renderers of one red `_Color` material at depths 1 and 2: the first's block sets
    // `_Color` green, the second's sets another property to the same values, so both blocks hash
    // alike. The blocks are the caller's; the renderers let go of them in EndEqualValueBlocks.
    void AddRenderersWithEqualValueBlocks(const char* passTags, TestRenderer& tinted, TestRenderer& other,
                                          CustomPropertyBlock& tintedBlock, CustomPropertyBlock& otherBlock)
    {
        GiveEqualValueBlocks(passTags, tinted, other, tintedBlock, otherBlock);
        AddEntry(tinted, Vector3f(0, 0, 1));
        AddEntry(other, Vector3f(0, 0, 2));
    }
    // The material and blocks of AddRenderersWithEqualValueBlocks, for renderers placed by the caller.
    void GiveEqualValueBlocks(const char* passTags, TestRenderer& tinted, TestRenderer& other,
                              CustomPropertyBlock& tintedBlock, CustomPropertyBlock& otherBlock)
    {
        Material* shared = MakeMaterialFromText(2000, std::string("Properties { _Color (\"Color\", Color) = (1, 0, 0, 1) } "
                                                                  "SubShader { Pass { ") +
                                                          passTags + " Lighting Off Color [_Color] } }");
        tinted.materials = other.materials = {shared->GetInstanceID()};
        const float green[4] = {0, 1, 0, 1};
        tintedBlock.AddVector(Tintforge::GetPropertyID("_Color"), green);
        otherBlock.AddVector(Tintforge::GetPropertyID("_Unread"), green);
        tinted.SetCustomProperties(&tintedBlock);
        tinted.UpdateCustomPropertiesHash();
        other.SetCustomProperties(&otherBlock);
        other.UpdateCustomPropertiesHash();
        ASSERT_EQ(tinted.GetCustomPropertiesHash(), other.GetCustomPropertiesHash()) << "the same values hash alike";
    }
    // The second renderer draws with the material's own colour, not with the first one's block.
    void EndEqualValueBlocks(TestRenderer& tinted, TestRenderer& other)
    {
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].renderer, 1);
        EXPECT_EQ(draws[0].passRed, 0.0f) << "the block's colour";
        EXPECT_EQ(draws[1].renderer, 2);
        EXPECT_EQ(draws[1].passRed, 1.0f) << "the material's own colour, not the last block's";
        tinted.SetCustomProperties(nullptr);
        other.SetCustomProperties(nullptr);
    }
    // A material whose one subshader holds the given passes.
    Material* MakeMaterialWithPasses(int queue, const std::string& passes)
    {
        return MakeMaterialFromText(queue, "SubShader {" + passes + " }");
    }
    // A material of a shader with the given body (properties and subshaders).
    Material* MakeMaterialFromText(int queue, const std::string& body)
    {
        std::string text = "Shader \"Test/Flat" + std::to_string(m_Objects.size()) + "\" { " + body + " }";
        Shader* shader =
            static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(shader->GetInstanceID());
        shader->SetScript(text);
        Material* material = Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        material->SetCustomRenderQueue(queue);
        return material;
    }

    // Another material of the given material's shader.
    Material* MakeMaterialOfShader(const Material& other, int queue)
    {
        Material* material = Material::CreateMaterial(*other.GetShader(), 0);
        m_Objects.push_back(material->GetInstanceID());
        material->SetCustomRenderQueue(queue);
        return material;
    }

    // A visible entry at a world position (translation only, unless another matrix is given).
    void AddEntry(TestRenderer& renderer, const Vector3f& position)
    {
        Matrix4x4f world;
        world.SetTranslate(position);
        AddEntry(renderer, position, world);
    }
    void AddEntry(TestRenderer& renderer, const Vector3f& position, const Matrix4x4f& world)
    {
        CulledRendererEntry entry;
        entry.worldMatrix = world;
        entry.worldBounds = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
        entry.renderer = &renderer;
        entry.inverseScale = 1.0f;
        output.visibleEntries.push_back(entry);
    }

    // A camera at the origin looking down +z.
    static RenderView ViewAlongZ(bool byDepth)
    {
        RenderView view;
        view.position = Vector3f(0, 0, 0);
        view.worldToCamera.SetScale(Vector3f(1, 1, -1));
        view.sortByViewDepth = byDepth;
        return view;
    }

    // An important point light at the position, on screen, for every layer.
    static void AddActivePointLight(Light& light, const Vector3f& position, ActiveLightList& active)
    {
        light.type = kLightPoint;
        light.renderMode = kLightRenderImportant;
        light.position = position;
        light.Refresh();
        ActiveLight entry;
        entry.light = &light;
        entry.onScreen = true;
        entry.type = kLightPoint;
        entry.cullingMask = 0xFFFFFFFFu;
        active.lights.push_back(entry);
    }

    RecordingGfxDevice device;
    CameraCullOutput output;
    std::vector<Draw> draws;

private:
    DeviceCaps m_SavedCaps;
    std::vector<int> m_Objects;
};
}  // namespace renderlooptest
