// An overlay canvas of 2,000 single-quad canvas renderers of 8 x 8 pixels in 2 materials x 4
// textures, laid out so that quads overlap only quads of their own material and texture (8
// batches), on Mesa's headless OpenGL ES 2.0 context through the engine's device; against the
// device's immediate mode drawing the same quads in the canvas's draw order with the same passes,
// textures and matrices (one begin and end per run of equal material and texture). Both are
// checked once to give the same image. Frames where nothing changes, and frames where one
// renderer's colour changes (the canvas copies that renderer and rebuilds its batched mesh).
//
// Every frame ends in glFinish, so the wall time of both sides includes the software rasteriser's
// threads filling the same pixels. Counter "cpu_ms_per_frame" is the CPU time of the drawing
// thread alone (the engine's work and the driver's on that thread, not the rasteriser's threads),
// beside "wall_ms_per_frame": the comparison of the canvas with immediate mode holds on CPU time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UICanvasModule.h"
#include "TestSupport/GL/HeadlessGLContext.h"

namespace
{
// The layout rests on these values: 2,000 quads over 8 groups give 250 per group, and 14 columns
// make 18 rows, the last one part full. kQuads must stay a multiple of kGroups, because the
// integer division would otherwise drop the remainder. Columns step 4 pixels and a quad is 8 wide,
// so a group spans 13 * 4 + 8 = 60 of its 64 pixels; a fifteenth column would fill the band to its
// edge and a sixteenth would reach into the next group.
const int kScreen = 512;
const int kQuads = 2000;
const int kMaterials = 2;
const int kTextures = 4;
const int kGroups = kMaterials * kTextures;
const int kQuadsPerGroup = kQuads / kGroups;
const int kColumnsPerGroup = 14;

// Gets one value per repetition and must not get an empty list, since the end iterator would be
// dereferenced. The library applies it to the counters too: for the times it picks the least
// disturbed repetition, but for "fps" the smallest value is the slowest one.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// The clock counts the calling thread alone and has an arbitrary start, so only the difference of
// two readings taken on the same thread means anything.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs the frame loop and reports both times per frame.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame&& frame)
{
    // Both clocks are read outside the loop, so reading them adds nothing per frame. The CPU clock
    // is read first and last, so its span encloses the wall clock's.
    const double cpuStart = ThreadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = ThreadCpuSeconds() - cpuStart;
    // Keeps the divisions below defined if no iteration has run.
    const double frames = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["cpu_ms_per_frame"] = cpu * 1e3 / frames;
    state.counters["wall_ms_per_frame"] = wall * 1e3 / frames;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void TimedFrames(benchmark::internal::Benchmark* benchmark)
{
    // Real time is what decides how many frames fill the one second minimum, because the drawing
    // thread's CPU time leaves out the rasteriser's share of a frame. Only the aggregates of the
    // five repetitions are printed, "min" among them.
    benchmark->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Repetitions(5)
        ->ComputeStatistics("min", Minimum)
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
}

// The directory is fixed at build time by the macro. A file that cannot be opened raises no error
// here and yields an empty string.
std::string ReadShader(const char* file)
{
    std::ifstream in(std::string(CANVAS_BENCH_SHADER_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Registers the classes before the callbacks run, then numbers the class IDs and builds the
// message table once the init callbacks are done. The steps depend on this order, so a new class
// belongs with the other Register calls, above CallClassRegisterCallbacks.
void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterMeshClass();
    RegisterTextureClasses();
    RegisterTextAssetClass();
    RegisterShaderAndMaterialClasses();
    RegisterUICanvasClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    InitScreenManager();
    // The shell's screen gets the size of the GL context and viewport, so that the canvas
    // rectangle and the pixels read back cover the same 512 x 512 area.
    GetShellScreenState().currentWidth = kScreen;
    GetShellScreenState().currentHeight = kScreen;
}

// Quad q of group g: 8 x 8 pixels in the group's column band, 4 pixels from its neighbours, in
// the canvas's space (origin at the screen centre).
void QuadCorners(int group, int q, float& x, float& y)
{
    // For example, group 2 and q 17 give column 3 and row 1: x = -256 + 128 + 12 = -116 and y =
    // -240 + 4 = -236. The step of 4 is half a quad, so neighbours within a group overlap and
    // their draw order shows in the image.
    x = -256.0f + float(group) * 64.0f + float(q % kColumnsPerGroup) * 4.0f;
    y = -240.0f + float(q / kColumnsPerGroup) * 4.0f;
}

// Stays within 128 to 255, so the cast loses nothing and no quad is too dark to compare. As 37 is
// odd, 128 successive quads get 128 different shades: q 0, 1 and 4 give 128, 165 and 148.
uint8_t Shade(int q)
{
    return uint8_t(128 + (q * 37) % 128);
}

// Holds the context, the device and one set of objects that both drawing paths share. Start must
// return true before any other method is called; afterwards the two frame methods can run in any
// order, as each clears the screen and sets up what it draws with.
class CanvasScene
{
public:
    // Goes from the context to the device, shader, materials, textures and canvas, each step using
    // the ones before it. On failure it reports through the benchmark state and returns false,
    // leaving later members null, which the destructor checks for.
    bool Start(benchmark::State& state)
    {
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = kScreen;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
        {
            state.SkipWithError(("no headless OpenGL ES context: " + m_Context->Error()).c_str());
            return false;
        }
        StartEngine();
        m_Device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, kScreen, kScreen);
        InitializeShaderRuntime();
        m_Shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        m_Shader->SetScript(ReadShader("UI-Default.shader"));
        if (!m_Shader->IsSupported())
        {
            state.SkipWithError("the UI shader does not run on this device");
            return false;
        }
        for (int m = 0; m < kMaterials; ++m)
            m_Materials[m] = Material::CreateMaterial(*m_Shader, 0);
        for (int t = 0; t < kTextures; ++t)
            m_Textures[t] = MakeTexture(t);
        // Comes last because each renderer is given its material and texture as it is built.
        BuildCanvas();
        return true;
    }

    // A null device means that Start stopped before creating one, so there is nothing to undo.
    // Otherwise the canvas goes while the device is still set, and the global device pointer is
    // cleared before the object behind it is deleted.
    ~CanvasScene()
    {
        if (m_Device == nullptr)
            return;
        if (m_Canvas != nullptr)
            DestroyGameObjectHierarchy(m_Canvas->GetGameObject());
        SetGfxDevice(nullptr);
        DeleteObject(m_Device, kMemGfxDevice);
    }

    void DrawCanvasFrame()
    {
        m_Device->Clear(7, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        GetCanvasManagerPtr()->UpdateRootCanvasRects();
        GetCanvasManagerPtr()->DrawOverlayCanvases();
        GL().Finish();
    }

    // Alternates between two colours, so each call really changes the value instead of setting the
    // one already there. Renderer 1000 is the first quad of group 4 (1000 / 250), and its alpha
    // stays 1.
    void ChangeOneColour()
    {
        m_Flip = !m_Flip;
        m_Renderers[kQuads / 2]->SetColor(m_Flip ? ColorRGBA(1, 0.5f, 0.5f, 1) : ColorRGBA(1, 1, 1, 1));
    }

    // The same quads, passes, textures and matrices through the device's immediate mode: one
    // begin and end per run of equal material and texture, in the canvas's draw order.
    void DrawImmediateFrame()
    {
        m_Device->Clear(7, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        static const FastPropertyName s_Mode = Tintforge::GetPropertyID("zelvo_GUIZTestMode");
        Tintforge::GetGlobalProperties().SetFloat(s_Mode, 8.0f);
        static const FastPropertyName s_MainTex = Tintforge::GetPropertyID("_MainTex");
        m_Canvas->SetupOverlayMatrices();
        for (int group = 0; group < kGroups; ++group)
        {
            Material& material = *m_Materials[group / kTextures];
            // Four groups share each material, so the group's texture is swapped in before the
            // pass is set and the material's own is put back after drawing. Without that the
            // canvas would find its materials changed on the next frame. The restoring line stands
            // outside the condition, so it also runs when the pass could not be set.
            Texture* own = material.GetTexture(s_MainTex);
            material.SetTexture(s_MainTex, m_Textures[group % kTextures]);
            if (material.SetPassWithShader(0, m_Shader, 0) != nullptr)
            {
                m_Device->ImmediateBegin(kPrimitiveQuads);
                for (int q = 0; q < kQuadsPerGroup; ++q)
                {
                    // Matches the order in which BuildCanvas appended the renderers: group 3, q 10
                    // is renderer 760. Reading the tint from there keeps both paths equal after
                    // ChangeOneColour as well.
                    const int index = group * kQuadsPerGroup + q;
                    const ColorRGBA& tint = m_Renderers[index]->GetColor();
                    float x, y;
                    QuadCorners(group, q, x, y);
                    // The same grey that BuildCanvas stores as a byte, here as a fraction: Shade
                    // 128 becomes about 0.502, and a green tint of 0.5 brings it to about 0.251.
                    const float c = float(Shade(q)) / 255.0f;
                    const float corners[4][4] = {{x, y, 0, 0}, {x, y + 8, 0, 1}, {x + 8, y + 8, 1, 1}, {x + 8, y, 1, 0}};
                    for (const auto& corner : corners)
                    {
                        // Colour and texture coordinate come before the position, since the vertex
                        // call completes the vertex with the values current at that time.
                        m_Device->ImmediateColor(c * tint.r, c * tint.g, c * tint.b, tint.a);
                        m_Device->ImmediateTexCoordAll(corner[2], corner[3], 0);
                        m_Device->ImmediateVertex(corner[0], corner[1], 0);
                    }
                }
                m_Device->ImmediateEnd();
            }
            material.SetTexture(s_MainTex, own);
        }
        GL().Finish();
    }

    std::vector<uint8_t> Pixels() const { return m_Context->ReadPixels(0, 0, kScreen, kScreen); }
    int BatchCount() const { return m_Canvas->GetBatchCount(); }

private:
    // Makes four textures that can be told apart, so that a quad drawn with the wrong one shows up
    // in the image comparison.
    Texture2D* MakeTexture(int t)
    {
        Texture2D* texture =
            static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->InitTexture(8, 8, kTexFormatRGBA32, kTextureInitNone, 1, 0);
        texture->SetFilterMode(0);
        uint8_t* pixels = texture->GetRawImageData();
        for (int i = 0; i < 64; ++i)
        {
            // Red is 63, 127, 191 or 255 and green 255, 195, 135 or 75 for t from 0 to 3. A fifth
            // texture would wrap red round to 63 again. Blue differs between the first and the
            // last four rows, which makes a vertically flipped texture visible.
            pixels[i * 4 + 0] = uint8_t(64 * (t + 1) - 1);
            pixels[i * 4 + 1] = uint8_t(255 - 60 * t);
            pixels[i * 4 + 2] = uint8_t(i < 32 ? 255 : 128);
            pixels[i * 4 + 3] = 255;
        }
        texture->Apply(false, false);
        return texture;
    }

    void BuildCanvas()
    {
        GameObject& root = CreateGameObjectWithComponents("Canvas", {"RectTransform"});
        m_Canvas = static_cast<Canvas*>(AddComponentByName(root, "Canvas", nullptr));
        // The render mode is set while the canvas is disabled, so that it is already an overlay
        // canvas when it becomes enabled.
        m_Canvas->SetEnabled(false);
        m_Canvas->SetRenderMode(Canvas::kScreenSpaceOverlay);
        m_Canvas->SetEnabled(true);
        Transform* parent = static_cast<Transform*>(root.QueryTransform());
        for (int group = 0; group < kGroups; ++group)
            for (int q = 0; q < kQuadsPerGroup; ++q)
            {
                GameObject& child = CreateGameObjectWithComponents("Quad", {"RectTransform"});
                // The children get no position of their own: the vertices below already hold
                // canvas coordinates. The order of parenting, group by group, is also the order in
                // which DrawImmediateFrame draws.
                static_cast<Transform*>(child.QueryTransform())->SetParent(parent, Transform::kLocalPositionStays);
                CanvasRenderer& renderer =
                    *static_cast<CanvasRenderer*>(AddComponentByName(child, "CanvasRenderer", nullptr));
                renderer.SetMaterial(m_Materials[group / kTextures], m_Textures[group % kTextures]);
                float x, y;
                QuadCorners(group, q, x, y);
                UIVertex quad[4] = {};
                // Corner order and texture coordinates must stay the same as in
                // DrawImmediateFrame, or the image check in Scene fails.
                const float corners[4][4] = {{x, y, 0, 0}, {x, y + 8, 0, 1}, {x + 8, y + 8, 1, 1}, {x + 8, y, 1, 0}};
                for (int v = 0; v < 4; ++v)
                {
                    quad[v].position = Vector3f(corners[v][0], corners[v][1], 0);
                    quad[v].uv0 = Vector2f(corners[v][2], corners[v][3]);
                    quad[v].color = ColorRGBA32(Shade(q), Shade(q), Shade(q), 255);
                }
                renderer.SetVertices(quad, 4);
                m_Renderers.push_back(&renderer);
            }
    }

    // Declared first so that it is destroyed last: the destructor's body deletes the device while
    // the context still exists.
    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDeviceGLES20* m_Device = nullptr;
    Shader* m_Shader = nullptr;
    Material* m_Materials[kMaterials] = {};
    Texture2D* m_Textures[kTextures] = {};
    Canvas* m_Canvas = nullptr;
    // Pointers only; the renderers belong to the game objects under the canvas and go when that
    // hierarchy is destroyed.
    std::vector<CanvasRenderer*> m_Renderers;
    bool m_Flip = false;
};

// The function's statics make all benchmarks share one scene, started by whichever runs first. The
// image check also runs once, before ChangeOneColour has been called, and it happens here so that
// it stays out of the timed loops.
CanvasScene& Scene(benchmark::State& state, bool& ok)
{
    static CanvasScene scene;
    static bool started = scene.Start(state);
    static bool checked = false;
    ok = started;
    if (started && !checked)
    {
        checked = true;
        scene.DrawCanvasFrame();
        // The canvas image must be read before the immediate frame clears and redraws the same
        // surface.
        std::vector<uint8_t> canvas = scene.Pixels();
        scene.DrawImmediateFrame();
        std::vector<uint8_t> immediate = scene.Pixels();
        size_t differing = 0;
        // A difference of one step per channel is allowed for rounding, as one path passes byte
        // colours and the other floats: 165 against 166 passes, 165 against 167 counts. The total
        // is of channel values, so one wrong pixel can add several.
        for (size_t i = 0; i < canvas.size(); ++i)
            differing += std::abs(int(canvas[i]) - int(immediate[i])) > 1;
        if (differing != 0)
        {
            state.SkipWithError(("the canvas and immediate images differ in " + std::to_string(differing) +
                                 " channel values").c_str());
            ok = false;
        }
    }
    return scene;
}

void BM_CanvasUnchangedFrames(benchmark::State& state)
{
    bool ok = false;
    CanvasScene& scene = Scene(state, ok);
    if (!ok)
        return;
    TimeFrames(state, [&] { scene.DrawCanvasFrame(); });
    state.counters["draws/frame"] = scene.BatchCount();
}
BENCHMARK(BM_CanvasUnchangedFrames)->Apply(TimedFrames);

void BM_CanvasOneColourChangedFrames(benchmark::State& state)
{
    bool ok = false;
    CanvasScene& scene = Scene(state, ok);
    if (!ok)
        return;
    TimeFrames(state, [&] {
        // The change is part of the timed frame, so its cost and that of the rebuild it causes are
        // both measured.
        scene.ChangeOneColour();
        scene.DrawCanvasFrame();
    });
    state.counters["draws/frame"] = scene.BatchCount();
}
BENCHMARK(BM_CanvasOneColourChangedFrames)->Apply(TimedFrames);

void BM_ImmediateFrames(benchmark::State& state)
{
    bool ok = false;
    CanvasScene& scene = Scene(state, ok);
    if (!ok)
        return;
    TimeFrames(state, [&] { scene.DrawImmediateFrame(); });
    // Known from the code rather than measured: DrawImmediateFrame has one begin and end per
    // group, which makes 8.
    state.counters["draws/frame"] = kGroups;
}
BENCHMARK(BM_ImmediateFrames)->Apply(TimedFrames);
}

BENCHMARK_MAIN();
