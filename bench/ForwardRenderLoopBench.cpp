// One frame of 2,000 visible renderers over 10 fixed-function materials (2 of
// them transparent) on the recording device with recording off: render items
// built from the culling output, sorted, and drawn pass by pass by the forward
// loop, against the same draws issued straight to the device in an order sorted
// beforehand (one pass set-up per material, then world matrix and draw per
// object). Renderers draw nothing but a count, so the figures are the loop's
// own cost. The device's call list is emptied before each frame, so that it
// does not grow across iterations, and its length after the frame is reported as
// the device calls of a frame, with the pass set-ups among them. A second frame adds 2,000 sprite
// renderers (6 indices each) that the loop queues and hands to the sprite batches. The loop sets a
// pass up again wherever its order alternates materials (transparent items far to near), the
// straight draws once per material. A sprite's own texture values, which these passes do not read,
// need no set-up of their own; meshes and sprites of one material still go to separate batches.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Batching/RendererBatchFunctions.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "bench/CountingRenderer.h"

namespace
{
const int kRenderers = 2000;
const int kMaterials = 10;
const int kTransparentMaterials = 2;

struct Scene
{
    Scene()
    {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterSettingsClasses();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterSpriteRendererClass();
        CallClassRegisterCallbacks();
        RendererBatchFunctions functions = GetRendererBatchFunctions();
        functions.renderSpriteRendererBatch = SpriteRenderer::RenderMultiple;
        SetRendererBatchFunctions(functions);
        GetManagerContext().InitializeClassIDs();
        GetDeviceCaps().hasFixedFunction = true;
        device.SetRenderer(kGfxRendererOpenGLES20);
        device.SetRecording(false);
        SetGfxDevice(&device);
        InitializeShaderRuntime();
        for (int m = 0; m < kMaterials; ++m)
        {
            const bool transparent = m < kTransparentMaterials;
            std::string text = "Shader \"Bench/Flat" + std::to_string(m) + "\" { SubShader { Pass { Lighting Off ";
            text += transparent ? "ZWrite Off Blend SrcAlpha OneMinusSrcAlpha " : "";
            text += "Color (" + std::to_string(m / 10.0f) + ", 0, 0, 1) } } }";
            Shader* shader =
                static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
            shader->SetScript(text);
            Material* material = Material::CreateMaterial(*shader, 0);
            material->SetCustomRenderQueue(transparent ? 3000 : 2000);
            materials.push_back(material);
        }
        renderers.resize(kRenderers);
        for (int i = 0; i < kRenderers; ++i)
        {
            renderers[static_cast<size_t>(i)].material = materials[static_cast<size_t>(i % kMaterials)]->GetInstanceID();
            const Vector3f position(float(i % 50) - 25.0f, float(i / 50 % 40) - 20.0f, float(i % 7) + 5.0f);
            CulledRendererEntry entry;
            entry.worldMatrix.SetTranslate(position);
            entry.worldBounds = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
            entry.inverseScale = 1.0f;
            entry.renderer = &renderers[static_cast<size_t>(i)];
            output.visibleEntries.push_back(entry);
        }
        view.worldToCamera.SetScale(Vector3f(1, 1, -1));
        view.sortByViewDepth = false;
        AddSprites();
    }

    // The mesh frame's entries plus 2,000 sprite renderers sharing one sprite of two triangles.
    void AddSprites()
    {
        sprite = static_cast<Sprite*>(Object::CreateByClassID(kSpriteClassID, 0, kMemDefault, kCreateObjectDefault));
        sprite->GetRenderData().vertices.resize(4);
        sprite->GetRenderData().indices = {0, 1, 2, 0, 2, 3};
        withSprites.visibleEntries = output.visibleEntries;
        for (int i = 0; i < kRenderers; ++i)
        {
            auto* renderer = static_cast<SpriteRenderer*>(
                Object::CreateByClassID(kSpriteRendererClassID, 0, kMemRenderer, kCreateObjectDefault));
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(materials[static_cast<size_t>(i % kMaterials)]->GetInstanceID(), 0);
            renderer->SetSprite(sprite->GetInstanceID());
            const Vector3f position(float(i % 50) - 25.0f, float(i / 50 % 40) - 20.0f, float(i % 5) + 6.0f);
            CulledRendererEntry entry;
            entry.worldMatrix.SetTranslate(position);
            entry.worldBounds = AABB(position, Vector3f(0.5f, 0.5f, 0.05f));
            entry.inverseScale = 1.0f;
            entry.transformType = 2;
            entry.renderer = renderer;
            withSprites.visibleEntries.push_back(entry);
        }
    }

    RecordingGfxDevice device;
    std::vector<Material*> materials;
    std::vector<CountingRenderer> renderers;
    CameraCullOutput output;
    CameraCullOutput withSprites;
    Sprite* sprite = nullptr;
    RenderView view;
};

// Each pass set-up hands the device its programs once.
double PassSetUps(const RecordingGfxDevice& device)
{
    return double(std::count_if(device.calls.begin(), device.calls.end(),
                                [](const RecordingGfxDevice::Call& call) { return call.name == "SetShaders"; }));
}

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_ForwardLoopFrame(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        g_Draws = 0;
        scene.device.calls.clear();
        RenderForwardScene(scene.view, scene.output);
    }
    state.counters["draws"] = g_Draws;
    state.counters["device calls"] = double(scene.device.calls.size());
    state.counters["pass set-ups"] = PassSetUps(scene.device);
}
BENCHMARK(BM_ForwardLoopFrame)->Unit(benchmark::kMicrosecond);

void BM_ForwardLoopFrameWithSprites(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        g_Draws = 0;
        scene.device.calls.clear();
        RenderForwardScene(scene.view, scene.withSprites);
    }
    state.counters["mesh draws"] = g_Draws;
    state.counters["device calls"] = double(scene.device.calls.size());
    state.counters["pass set-ups"] = PassSetUps(scene.device);
}
BENCHMARK(BM_ForwardLoopFrameWithSprites)->Unit(benchmark::kMicrosecond);

void StraightDraws(benchmark::State& state, const CameraCullOutput& output)
{
    Scene& scene = GetScene();
    // Material by material, each set up once.
    std::vector<const CulledRendererEntry*> order;
    for (const CulledRendererEntry& entry : output.visibleEntries)
        order.push_back(&entry);
    std::stable_sort(order.begin(), order.end(), [](const CulledRendererEntry* a, const CulledRendererEntry* b)
                     { return a->renderer->GetMaterial(0) < b->renderer->GetMaterial(0); });
    for (auto _ : state)
    {
        g_Draws = 0;
        scene.device.calls.clear();
        int32_t current = 0;
        const VertexChannelBinding* channels = nullptr;
        for (const CulledRendererEntry* entry : order)
        {
            const int32_t id = entry->renderer->GetMaterial(0);
            if (id != current)
            {
                current = id;
                channels = static_cast<Material*>(Object::IDToPointer(id))->SetPass(0);
            }
            scene.device.SetWorldMatrix(entry->worldMatrix);
            entry->renderer->Render(0, *channels);
        }
    }
    state.counters["draws"] = g_Draws;
    state.counters["device calls"] = double(scene.device.calls.size());
    state.counters["pass set-ups"] = PassSetUps(scene.device);
}

void BM_StraightDrawsSortedBeforehand(benchmark::State& state)
{
    StraightDraws(state, GetScene().output);
}
BENCHMARK(BM_StraightDrawsSortedBeforehand)->Unit(benchmark::kMicrosecond);

void BM_StraightDrawsWithSpritesSortedBeforehand(benchmark::State& state)
{
    StraightDraws(state, GetScene().withSprites);
}
BENCHMARK(BM_StraightDrawsWithSpritesSortedBeforehand)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
