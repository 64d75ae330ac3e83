// The light pre-pass path against the forward path on Mesa at 1280 × 720, in the
// same run: 200 flat objects before the camera lit by 8 point lights, drawn by
// the pre-pass (normals and stencil marks, the depth texture, one screen quad
// per light into the light buffer, the final pass) and by the forward loop (a
// base pass and one additive pass per object and light that reaches it). Each
// iteration reads a pixel back, so the figures hold the GPU's work; each reports
// its draw calls per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/LightPrepassRenderLoop.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/RenderLoop/Tests/GLQuadRenderer.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GL/HeadlessGLContext.h"

#include "PrepassLightingShaderText.inc"

namespace
{
// Target, window, light rectangles and readback context all take their size from these two
// constants, so both paths shade the same number of pixels.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kLights = 8;
constexpr float kWallDistance = 10.0f;
// The forward shader's falloff divides by a literal 36.0, the square of this range, so the two
// must change together. At 3 units from a light it gives 1 - 9 / 36 = 0.75, and from 6 units on it
// gives 0.
constexpr float kLightRange = 6.0f;

// Normals and specular power in the base pass; the light buffer decoded times an albedo in the final pass.
const char kPrepassSurface[] = R"(Shader "Bench/PrepassSurface" { SubShader {
    Pass { Tags { "LightMode" = "PrePassBase" }
        Program "vp" { SubProgram "gles " { "!!GLES
varying highp vec3 vNormal;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vNormal = (_Object2World * vec4(0.0, 0.0, -1.0, 0.0)).xyz; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(normalize(vNormal) * 0.5 + 0.5, 0.25); }
#endif
" } } }
    Pass { Tags { "LightMode" = "PrePassFinal" }
        Program "vp" { SubProgram "gles " { "!!GLES
varying highp vec4 vScreen;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vScreen = gl_Position; }
#endif
#ifdef FRAGMENT
uniform sampler2D _LightBuffer;
void main() {
    highp vec4 light = -log2(max(texture2D(_LightBuffer, vScreen.xy / vScreen.w * 0.5 + 0.5), vec4(1e-4)));
    gl_FragColor = vec4(light.rgb * 0.8 + light.a * 0.2, 1.0);
}
#endif
" SetTexture [_LightBuffer] 2D } } } } })";

// The same lighting forward: an unlit base pass, then per light the diffuse and specular terms added.
const char kForwardSurface[] = R"(Shader "Bench/ForwardSurface" { SubShader {
    Pass { Tags { "LightMode" = "ForwardBase" }
        Program "vp" { SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }
#endif
" } } }
    Pass { Tags { "LightMode" = "ForwardAdd" } Blend One One ZWrite Off
        Program "vp" { SubProgram "gles " { "!!GLES
varying highp vec3 vWorld;
varying highp vec3 vNormal;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vWorld = (_Object2World * _glesVertex).xyz;
    vNormal = (_Object2World * vec4(0.0, 0.0, -1.0, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp vec4 _LightColor0;
uniform highp vec3 _WorldSpaceCameraPos;
void main() {
    highp vec3 normal = normalize(vNormal);
    highp vec3 toLight = _WorldSpaceLightPos0.xyz - vWorld;
    highp float distanceSq = dot(toLight, toLight);
    highp vec3 lightDir = toLight * inversesqrt(max(distanceSq, 1e-8));
    highp float atten = clamp(1.0 - distanceSq / 36.0, 0.0, 1.0);
    highp float diffuse = max(0.0, dot(lightDir, normal));
    highp vec3 toEye = normalize(_WorldSpaceCameraPos - vWorld);
    highp float spec = pow(max(0.0, dot(normal, normalize(lightDir + toEye))), 32.0) * diffuse;
    gl_FragColor = vec4((_LightColor0.rgb * diffuse * 0.8 + spec * 0.2) * atten, 0.0);
}
#endif
" } } } } })";

// The temporary textures of the camera's size take the frame's.
class FrameCameraSource : public CurrentCameraSource
{
public:
    bool GetCurrentCamera(CurrentCameraState& state) override
    {
        state.pixelRect = Rectf(0, 0, float(kWidth), float(kHeight));
        return true;
    }
    RectInt GetWindowViewport() override { return RectInt(0, 0, kWidth, kHeight); }
};

// Creates the object through the class registry, so the shader classes must be registered first.
// The caller gets a bare pointer, and nothing in this program deletes it.
Shader* MakeShader(const char* text)
{
    auto* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(text);
    return shader;
}

// Everything both benchmarks draw, built once by the constructor. It hands out addresses of its
// own members (the camera source, the lights, the light lists), so a Scene must stay where it was
// built.
struct Scene
{
    // Empty means the whole setup worked. When the context, the device or the stencil check fails,
    // the constructor returns early and the camera, materials and target stay null, so callers
    // test this first.
    std::string error;
    std::unique_ptr<testsupport::HeadlessGLContext> context;
    GfxDevice* device = nullptr;
    FrameCameraSource source;
    Camera* camera = nullptr;
    Material* prepass = nullptr;
    Material* forward = nullptr;
    // Held by pointer because the cull entries keep the raw addresses of the renderers, which must
    // not move while the vector grows.
    std::vector<std::unique_ptr<renderlooptest::QuadRenderer>> quads;
    CameraCullOutput output;
    Light lights[kLights];
    ActiveLightList active;
    // Object n's lights are the indices from offsets[n] up to offsets[n + 1], so offsets holds one
    // value more than there are visible entries.
    ObjectLightLists objectLights;
    RenderTexture* target = nullptr;

    Scene()
    {
        // The order matters from here on: the main thread is marked, all classes are registered,
        // and only then do the registration callbacks and the class ID setup run over the complete
        // set.
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterSettingsClasses();
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterMeshRendererClass();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterRenderSettingsClass();
        CallClassRegisterCallbacks();
        GetManagerContext().InitializeClassIDs();

        // The device issues GL calls, so a current context has to exist before it is created.
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = kWidth;
        options.height = kHeight;
        context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!context->IsValid())
        {
            error = "no headless OpenGL ES context: " + context->Error();
            return;
        }
        device = CreateGfxDeviceGLES20();
        if (device == nullptr)
        {
            error = "no OpenGL ES 2.0 device";
            return;
        }
        SetGfxDevice(device);
        // Switches the capability on by hand, whatever the device's creation found, so that the
        // pre-pass is measured on this driver. The stencil check that follows is not overridden,
        // since the path relies on stencil marks beside a depth texture.
        GetDeviceCaps().prePassCapable = true;
        if (!GetDeviceCaps().hasStencilWithDepthTexture)
        {
            error = "no depth textures with stencil";
            return;
        }
        InitializeShaderRuntime();
        CreateTemporaryRenderTexturePool();
        // The pool's camera-sized textures take their size from this source, so it is installed
        // before anything is rendered.
        SetCurrentCameraSource(&source);
        StartCameraServices();
        GetCameraManager()->SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        Object* mapper = CreateManagerFromCode(kScriptMapperClassID);
        SetManagerInContext(ManagerContext::kScriptMapper, mapper);
        // The lighting shader is looked up under this name, not passed to the pre-pass, so the
        // text here must match exactly.
        static_cast<ScriptMapper*>(mapper)->AddShader(MakeShader(kPrepassLightingShaderText),
                                                      "Hidden/Internal-PrePassLighting");
        auto* quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
        SetManagerInContext(ManagerContext::kQualitySettings, quality);
        QualitySetting level;
        // Allows as many pixel lights as the scene has, so that the forward path is not held to
        // fewer lights than the pre-pass draws. With shadows at 0, neither path spends time on
        // shadow maps.
        level.pixelLightCount = kLights;
        level.shadows = 0;
        // The level list has to be filled before index 0 is made current, because the unchecked
        // setter does not verify that the level exists.
        quality->SetLevels({level});
        quality->SetCurrentIndexUnchecked(0);

        GameObject& eye = CreateGameObjectWithComponents("eye", {"Transform", "Camera"});
        camera = static_cast<Camera*>(eye.QueryComponentExactClass(kCameraClassID));
        GetCameraManager()->SetCurrentCamera(camera);
        camera->SetClearFlags(Camera::kClearSolidColor);
        prepass = Material::CreateMaterial(*MakeShader(kPrepassSurface), 0);
        forward = Material::CreateMaterial(*MakeShader(kForwardSurface), 0);
        // Objects come before lights: BuildLights walks the visible entries to find which lights
        // reach each object, and would build an empty list the other way round.
        BuildObjects();
        BuildLights();
        // Creating the target here, not on first use, turns a failure into an error message and
        // keeps the allocation out of the timed loops.
        target = GetTemporaryRenderTexturePool()->Get(kWidth, kHeight, 2, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
        if (target == nullptr || !target->Create())
            error = "no render target";
    }

    // A grid of quads over the whole view at the wall's distance.
    void BuildObjects()
    {
        // Half the view's height at the wall for a half angle of 30 degrees: 10 * tan(30°) = 5.77,
        // and 5.77 * 1280 / 720 = 10.26 for the half width. The camera is not asked for its angle,
        // so changing its field of view means changing this and the same lines in BuildLights.
        const float halfHeight = kWallDistance * std::tan(30.0f * 3.14159265f / 180.0f);
        const float halfWidth = halfHeight * float(kWidth) / float(kHeight);
        const float cellWidth = 2.0f * halfWidth / kColumns, cellHeight = 2.0f * halfHeight / kRows;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
            {
                // Each quad fills 90% of its cell (about 0.92 by 1.04 units in a cell of 1.03 by
                // 1.15), so neighbours leave a gap and never overlap. The work per pixel therefore
                // has no overdraw between objects.
                quads.push_back(std::make_unique<renderlooptest::QuadRenderer>(-cellWidth * 0.45f, cellWidth * 0.45f,
                                                                               -cellHeight * 0.45f, cellHeight * 0.45f));
                // The half added to row and column puts the quad in the middle of its cell: the
                // first centre is (-9.75, -5.20, 10) and the last is (9.75, 5.20, 10).
                const Vector3f centre(-halfWidth + (column + 0.5f) * cellWidth, -halfHeight + (row + 0.5f) * cellHeight,
                                      kWallDistance);
                CulledRendererEntry entry;
                // The matrix only translates, so the normal (0, 0, -1) in both shaders stays as it
                // is and faces back towards the lights. The inverse scale of 1 below agrees with
                // that.
                entry.worldMatrix.SetTranslate(centre);
                // Centre and half sizes. The half sizes repeat the quad's 0.45 factors and must
                // follow them if the quad changes.
                entry.worldBounds = AABB(centre, Vector3f(cellWidth * 0.45f, cellHeight * 0.45f, 0.01f));
                entry.renderer = quads.back().get();
                entry.inverseScale = 1.0f;
                entry.lodFade = 0.999f;
                output.visibleEntries.push_back(entry);
            }
    }

    // Two rows of four lights two units before the wall; each lights the objects its range reaches and
    // is drawn in the pre-pass as a quad over the rectangle of its circle on the wall.
    void BuildLights()
    {
        const float halfHeight = kWallDistance * std::tan(30.0f * 3.14159265f / 180.0f);
        const float halfWidth = halfHeight * float(kWidth) / float(kHeight);
        // The radius of the circle in which a light's sphere cuts the wall. The light stands 2
        // units in front, so it is sqrt(36 - 4) = 5.66. The 4 is the square of the 2.0 in the
        // light's position below.
        const float reach = std::sqrt(kLightRange * kLightRange - 4.0f);
        for (int i = 0; i < kLights; ++i)
        {
            Light& light = lights[i];
            light.type = kLightPoint;
            light.keyword = kLightKeywordPoint;
            light.renderMode = kLightRenderImportant;
            light.range = kLightRange;
            light.color = ColorRGBA(0.3f, 0.25f, 0.2f, 1.0f);
            // Spreads the lights evenly: x takes -7.70, -2.57, 2.57 and 7.70, y is -2.89 for the
            // first four and 2.89 for the rest, and z is 8.
            light.position = Vector3f(-halfWidth + (i % 4 + 0.5f) * halfWidth / 2.0f,
                                      i < 4 ? -halfHeight / 2.0f : halfHeight / 2.0f, kWallDistance - 2.0f);
            // Called after type, range, colour and position are set, so that it works from their
            // final values.
            light.Refresh();
            ActiveLight entry;
            entry.light = &light;
            entry.type = kLightPoint;
            entry.onScreen = true;
            entry.cullingMask = 0xFFFFFFFFu;
            // Both flags are set by hand, not worked out from the sphere, which spans depths 2 to
            // 14.
            entry.intersectsNear = entry.intersectsFar = true;
            // Maps the circle's box from wall units to the 0..1 view and clips it there, so that
            // the rectangle never leaves the screen. For light 0 the left edge is (-7.70 - 5.66 +
            // 10.26) / 20.53, below 0 and so clipped, and the right edge is 0.40. Vertically it
            // runs from 0 to 0.74.
            const float x0 = std::max(0.0f, (light.position.x - reach + halfWidth) / (2.0f * halfWidth));
            const float x1 = std::min(1.0f, (light.position.x + reach + halfWidth) / (2.0f * halfWidth));
            const float y0 = std::max(0.0f, (light.position.y - reach + halfHeight) / (2.0f * halfHeight));
            const float y1 = std::min(1.0f, (light.position.y + reach + halfHeight) / (2.0f * halfHeight));
            entry.screenRect = Rectf(x0, y0, x1 - x0, y1 - y0);
            active.lights.push_back(entry);
        }
        active.visiblePointCount = kLights;
        // The leading 0 opens the first object's range; each object then adds the end of its own,
        // even if no light reached it. The first three objects are reached by lights {0}, {0} and
        // {0, 1}, which gives the offsets 0, 1, 2, 4.
        objectLights.offsets.push_back(0);
        for (const CulledRendererEntry& entry : output.visibleEntries)
        {
            for (int i = 0; i < kLights; ++i)
            {
                const Vector3f d = entry.worldBounds.center - lights[i].position;
                // Tests the distance to the object's centre, with 0.6 added for the object's own
                // size (half sizes 0.46 by 0.52). With these constants 596 pairs of object and
                // light pass, about three lights per object, and that number drives the forward
                // path's additive passes.
                if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < kLightRange + 0.6f)
                    objectLights.indices.push_back(i);
            }
            objectLights.offsets.push_back(static_cast<int32_t>(objectLights.indices.size()));
        }
    }

    // Both benchmarks share the quads, so each must call this before its loop, or it would draw
    // with a material that lacks the passes it needs.
    void SetMaterial(Material* material)
    {
        for (auto& quad : quads)
            quad->material = material->GetInstanceID();
    }

    // The view points at the scene's light lists and does not copy them, so it is valid only as
    // long as the scene.
    RenderView View()
    {
        RenderView view = GetRenderView(*camera);
        view.activeLights = &active;
        view.objectLights = &objectLights;
        return view;
    }

    // Binds the target, clears it and sets the camera's matrices.
    void BeginFrame()
    {
        // Resetting here makes the draw count read in EndFrame belong to this frame alone.
        device->GetFrameStats().ResetCounters();
        // The target must be active before the clear, which acts on whatever is bound.
        RenderTexture::SetActive(target, 0, -1, 0);
        device->Clear(kClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        device->SetProjectionMatrix(camera->GetProjectionMatrix());
        device->SetViewMatrix(camera->GetWorldToCameraMatrix());
    }
    // Waits for the GPU through one pixel read back.
    int EndFrame()
    {
        // The render path may have left another texture active, so the target is bound again
        // before the pixel is read. The read cannot return until the drawing into the target is
        // done, which brings the GPU's work into the measured time.
        RenderTexture::SetActive(target, 0, -1, 0);
        benchmark::DoNotOptimize(context->ReadPixels(0, 0, 1, 1));
        return device->GetFrameStats().counters.drawCalls;
    }
};

// Built on the first call, so the setup runs after main has started and outside the timed loops.
// Later calls, from either benchmark, get the same scene and GL context.
Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_PrepassPath(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.empty())
    {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    scene.SetMaterial(scene.prepass);
    const RenderView view = scene.View();
    int draws = 0;
    for (auto _ : state)
    {
        scene.BeginFrame();
        // Building the item lists is timed on purpose: the forward call also starts from the cull
        // output, so both figures cover the way from culled objects to pixels.
        std::vector<RenderItem> opaque, transparent, leftovers;
        BuildRenderItems(view, scene.output, opaque, transparent);
        LightPrepassOutput textures;
        RenderLightPrepass(*scene.camera, scene.target, view, opaque, leftovers, &scene.active, textures);
        draws = scene.EndFrame();
        // Comes after the readback, and gives the textures back in every iteration so that the
        // next one can take them from the pool again.
        ReleaseLightPrepassTextures(textures);
        // Leftovers are objects the pre-pass did not draw. Any of them would make this path look
        // cheaper than it is, so the run is marked as failed. SkipWithError does not leave the
        // loop by itself, hence the break.
        if (!leftovers.empty())
        {
            state.SkipWithError("the pre-pass handed objects back");
            break;
        }
    }
    // The count of the last frame; the scene does not change, so it stands for the others too.
    state.counters["draws"] = draws;
}
BENCHMARK(BM_PrepassPath)->Unit(benchmark::kMillisecond);

// Draws the same entries and lights as the pre-pass benchmark, between the same BeginFrame and
// EndFrame, so that the two times differ only by the render path.
void BM_ForwardPath(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.empty())
    {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    scene.SetMaterial(scene.forward);
    const RenderView view = scene.View();
    int draws = 0;
    for (auto _ : state)
    {
        scene.BeginFrame();
        RenderForwardScene(view, scene.output);
        draws = scene.EndFrame();
    }
    state.counters["draws"] = draws;
}
BENCHMARK(BM_ForwardPath)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
