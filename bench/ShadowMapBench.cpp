// A directional light's shadow map over 1,000 casters (caster culling, caster
// collection, the sort and the draws, on the recording device with recording
// off) against the camera's own forward opaque pass over the same 1,000 objects
// in the same run. Renderers draw nothing but a count, so the figures are the
// loops' own cost; each benchmark reports its draw calls per frame. The recording
// device notes every call whatever its recording switch says: each frame starts
// from an emptied list, so that neither side pays for a list grown over earlier
// frames (its reallocation and page faults were most of the shadow map's time).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/RenderLoop/ShadowMapRenderer.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "bench/CountingRenderer.h"

namespace
{
const int kObjects = 1000;
// Each material serves 100 objects. Since they are dealt out in turn, neighbouring objects never
// share one, which leaves the sort real work to do.
const int kMaterials = 10;

// Everything both benchmarks need, built once. Nodes, entries, the node group and the active light
// point into this object's own members, so it must not be copied or moved, nor its vectors
// resized, after construction.
struct Scene
{
    Scene()
    {
        // The main thread is marked first, and classes are registered before the callbacks run and
        // before any object is created.
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterSettingsClasses();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        CallClassRegisterCallbacks();
        GetManagerContext().InitializeClassIDs();
        // The capabilities are filled in by hand before the device is installed and the shader
        // runtime starts: render textures are on, and every target format counts as supported.
        DeviceCaps& caps = GetDeviceCaps();
        caps.hasFixedFunction = true;
        caps.hasRenderTextures = true;
        caps.npotRenderTextureSupport = 2;
        caps.videoMemoryMB = 512.0f;
        caps.maxRenderBufferSize = 4096;
        for (bool& supported : caps.renderTargetFormatSupported)
            supported = true;
        device.SetRenderer(kGfxRendererOpenGLES20);
        device.SetRecording(false);
        SetGfxDevice(&device);
        InitializeShaderRuntime();
        CreateTemporaryRenderTexturePool();
        for (int m = 0; m < kMaterials; ++m)
        {
            // Each shader has two passes: a plain coloured one, and one tagged ShadowCaster for
            // the shadow map. The colour tells the shaders apart: m = 3 gives a red of 0.3.
            const std::string text = "Shader \"Bench/Caster" + std::to_string(m) +
                                     "\" { SubShader { Pass { Lighting Off Color (" + std::to_string(m / 10.0f) +
                                     ", 0, 0, 1) } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Lighting Off } } }";
            Shader* shader =
                static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
            shader->SetScript(text);
            materials.push_back(Material::CreateMaterial(*shader, 0));
        }
        // Sized in full before the loop, because the loop stores the addresses of renderers, and
        // growing the vector later would leave those pointers dangling.
        renderers.resize(kObjects);
        nodes.resize(kObjects);
        bounds.resize(kObjects);
        for (int i = 0; i < kObjects; ++i)
        {
            CountingRenderer& renderer = renderers[static_cast<size_t>(i)];
            renderer.material = materials[static_cast<size_t>(i % kMaterials)]->GetInstanceID();
            renderer.SetCastShadows(true);
            // A block 25 wide, 4 high and 10 deep, which is exactly 1,000 places with no two
            // objects in the same one. Object 237 lands at x = 12 - 12 = 0, y = 9 % 4 = 1, z = 2 +
            // 3 = 5.
            const Vector3f position(float(i % 25) - 12.0f, float(i / 25 % 4), float(i / 100) + 3.0f);
            bounds[static_cast<size_t>(i)] = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
            nodes[static_cast<size_t>(i)].renderer = &renderer;
            // The camera's visible list is written by hand with all the objects, so the forward
            // pass is timed without any camera culling before it.
            CulledRendererEntry entry;
            entry.worldMatrix.SetTranslate(position);
            entry.worldBounds = bounds[static_cast<size_t>(i)];
            entry.inverseScale = 1.0f;
            entry.renderer = &renderer;
            output.visibleEntries.push_back(entry);
        }
        // The group borrows the vectors' storage and copies nothing.
        scene.nodeGroups[0].nodes = nodes.data();
        scene.nodeGroups[0].bounds = bounds.data();
        scene.nodeGroups[0].count = kObjects;

        // The camera at (0, 2, -5) looking down +z, shadows out to 40.
        ShadowCameraInfo camera;
        Matrix4x4f worldToCamera, translate;
        // The aspect ratio and the clip planes repeat the pixel size, nearClip and farClip set
        // below. Change them together, or the projection and the camera data disagree.
        camera.projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
        // The translation is applied first and the z flip second. A point at (0, 2, 0) moves to
        // (0, 0, 5) and flips to (0, 0, -5), so what lies ahead of the camera has negative z in
        // camera space.
        worldToCamera.SetScale(Vector3f(1, 1, -1));
        translate.SetTranslate(Vector3f(0, -2, 5));
        worldToCamera *= translate;
        worldToCamera.Invert(camera.cameraToWorld);
        MultiplyMatrices4x4(camera.projection, worldToCamera, camera.worldToClip);
        camera.position = Vector3f(0, 2, -5);
        camera.forward = Vector3f(0, 0, 1);
        camera.nearClip = 0.3f;
        camera.farClip = 100.0f;
        // The farthest casters are centred at z = 12, a depth of 17 from the camera, so the shadow
        // distance does not cut them off.
        camera.qualityShadowDistance = 40.0f;
        camera.pixelWidth = 1280;
        camera.pixelHeight = 720;
        SetupShadowCullData(camera, cull);
        view.position = camera.position;
        view.worldToCamera = worldToCamera;

        light.type = kLightDirectional;
        light.forward = Vector3f(0.3f, -1.0f, 0.4f);
        light.shadowType = kShadowHard;
        // Called once the type, direction and shadow type are set, so that it works from their
        // final values.
        light.Refresh();
        active.light = &light;
        active.type = kLightDirectional;
        active.screenRect = Rectf(0, 0, 1, 1);
        // A flat slab just under the casters' centres, wider and deeper than the block they form.
        // It is given ready-made, so working out receiver bounds is not part of the timing.
        receivers = MinMaxAABB(Vector3f(-20, -0.5f, 0), Vector3f(20, 0, 20));
    }

    // Declared first, so it is destroyed last, after the other members.
    RecordingGfxDevice device;
    std::vector<Material*> materials;
    std::vector<CountingRenderer> renderers;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    SceneCullingParameters scene;
    CameraCullOutput output;
    ShadowCullData cull;
    RenderView view;
    Light light;
    ActiveLight active;
    MinMaxAABB receivers;
};

// The first call builds the scene. Both benchmarks call this before their loops, so the setup is
// never timed, whichever of them runs first.
Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_DirectionalShadowMap(benchmark::State& state)
{
    Scene& scene = GetScene();
    int draws = 0;
    for (auto _ : state)
    {
        g_Draws = 0;
        scene.device.calls.clear();
        // A fresh copy for each frame, so that whatever the renderer changes in it cannot carry
        // over into the next one.
        ShadowCullData data = scene.cull;
        Matrix4x4f matrices[4];
        RenderTexture* map = RenderShadowMap(data, scene.active, scene.receivers, scene.scene, ~0u, matrices);
        if (map == nullptr)
        {
            state.SkipWithError("no shadow map");
            break;
        }
        // The map is unset as the render target before it goes back to the pool. Releasing it in
        // every frame lets the next one reuse it, instead of leaving one more texture behind each
        // time.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        GetTemporaryRenderTexturePool()->Release(map);
        draws = g_Draws;
    }
    state.counters["draws"] = draws;
}
BENCHMARK(BM_DirectionalShadowMap)->Unit(benchmark::kMicrosecond);

// Draws from the prepared visible list, so this side covers the pass itself, while the shadow map
// side also pays for culling its casters.
void BM_ForwardOpaquePass(benchmark::State& state)
{
    Scene& scene = GetScene();
    int draws = 0;
    for (auto _ : state)
    {
        g_Draws = 0;
        scene.device.calls.clear();
        RenderForwardScene(scene.view, scene.output);
        draws = g_Draws;
    }
    // The count is zeroed at the start of each frame, so this is the last frame's draws and not a
    // total over all iterations.
    state.counters["draws"] = draws;
}
BENCHMARK(BM_ForwardOpaquePass)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
