// The UI graphic core against the canvas calls beneath it, on one overlay canvas of 1,000 graphics:
// - a canvas update that rebuilds 1,000 dirty graphics (fill, modifiers, upload) against handing
//   the same prepared 4,000 vertices to the same canvas renderers through SetVertices (aim: at
//   most 3 times), with the heap allocations of a steady-state update (aim: none);
// - a graphic raycast over the 1,000 graphics against a loop calling RectangleContainsScreenPoint
//   on the same rect transforms (aim: at most 2 times).
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uigraphicbench
{
constexpr const char* kAssembly = "UIGraphicBenchScripts.dll";
constexpr int kGraphics = 1000;

// Overrides nothing, so a rebuild runs the fill of the base Graphic.
class BenchGraphic : public ZelvoEngine::UI::Graphic
{
    MANAGED_CLASS(BenchGraphic, ZelvoEngine::UI::Graphic)
};
}  // namespace uigraphicbench

MANAGED_REGISTER(uigraphicbench::BenchGraphic, uigraphicbench::kAssembly, "", "BenchGraphic") {}

namespace uigraphicbench
{
using managed::Ref;

// Goes from a native engine object to its managed wrapper, seen as T. Both sides have classes of
// the same name here: ::Canvas is the native one, ZelvoEngine::Canvas the managed one.
template <class T>
Ref<T> Wrap(::Object* object)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}

// The four vectors run in parallel: index i means the same element in each. Code that adds,
// removes or reorders elements has to do so in all of them.
struct Scene
{
    Ref<ZelvoEngine::Canvas> canvas;
    std::vector<Ref<BenchGraphic>> graphics;
    std::vector<Ref<ZelvoEngine::RectTransform>> rects;
    std::vector<Ref<ZelvoEngine::CanvasRenderer>> renderers;
    std::vector<Ref<managed::List<ZelvoEngine::UIVertex>>> prepared;
};

// Runs one canvas frame in order: root rects first, so that the rebuild reads current sizes, then
// the rebuild itself, then Prepare on each root canvas, which works from the geometry just handed
// over. It serves the setup; the benchmarks time single steps.
void CanvasFrame()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    manager->UpdateRootCanvasRects();
    ZelvoEngine::Canvas::SendWillRenderCanvases();
    for (::Canvas* canvas : manager->GetRootCanvases())
        canvas->Prepare();
}

// 1,000 graphics of 20 x 20 in a 40 x 25 grid over the 1024 x 768 screen.
Scene& GetScene()
{
    // Starts the engine and builds the scene at the first call, whichever benchmark makes it. The
    // scene is never deleted, so its managed references are not released during static
    // destruction, when the engine they belong to may be gone.
    static Scene* s_Scene = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterUICanvasClasses();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterMeshClass();
        RegisterScriptApiRenderingClasses();
        RegisterScriptApiUIClasses();
        StartScriptingEngineOnce();
        SetScriptAssemblyLoader(kAssembly, [] {
            BenchGraphic::StaticClass();
            return managed::Image::Get(kAssembly);
        });
        CreateScriptManager({kEngineAssemblyName, kAssembly});
        RegisterScriptingCalls();
        RegisterCanvasInternalCalls();
        InitScreenManager();
        // The size is set before the canvas is made, because an overlay canvas is laid out over
        // the screen.
        GetShellScreenState().currentWidth = 1024;
        GetShellScreenState().currentHeight = 768;

        auto* scene = new Scene;
        ::GameObject& canvasObject = CreateGameObjectWithComponents("canvas", {"RectTransform"});
        auto* canvas = static_cast<::Canvas*>(AddComponentByName(canvasObject, "Canvas", nullptr));
        // The mode is changed while the canvas is disabled, so that it is enabled already as an
        // overlay.
        canvas->SetEnabled(false);
        canvas->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        canvas->SetEnabled(true);
        scene->canvas = Wrap<ZelvoEngine::Canvas>(canvas);
        for (int i = 0; i < kGraphics; ++i)
        {
            ::GameObject& element = CreateGameObjectWithComponents("graphic", {"RectTransform", "CanvasRenderer"});
            static_cast<::Transform*>(element.QueryTransform())
                ->SetParent(static_cast<::Transform*>(canvasObject.QueryTransform()), ::Transform::kLocalPositionStays);
            auto graphic = managed::As<BenchGraphic>(
                Wrap<managed::Object>(ScriptingAddComponentByType(element, BenchGraphic::StaticClass()->GetSystemType())));
            auto rect = Wrap<ZelvoEngine::RectTransform>(element.QueryTransform());
            rect->set_sizeDelta(ZelvoEngine::Vector2(20, 20));
            // Column i % 40 and row i / 40, the latter an integer division made before the cast.
            // Element 0 sits at (-500, -370), element 41 at (-475, -340) and element 999 at (475,
            // 350). With steps of 25 and 30 and a size of 20 the graphics do not overlap, and all
            // lie within the screen's half size of 512 x 384.
            rect->set_anchoredPosition(ZelvoEngine::Vector2(float(i % 40) * 25 - 500, float(i / 40) * 30 - 370));
            scene->graphics.push_back(graphic);
            scene->rects.push_back(rect);
            scene->renderers.push_back(graphic->get_canvasRenderer());
        }
        // One full frame before the rects are read below, so that the layout is done and the first
        // rebuild is behind us.
        CanvasFrame();
        // The vertices the rebuild would make, prepared once.
        for (int i = 0; i < kGraphics; ++i)
        {
            auto list = managed::New<managed::List<ZelvoEngine::UIVertex>>();
            const ZelvoEngine::Rect r = scene->rects[size_t(i)]->get_rect();
            // Together with ys this gives the corners in the order bottom left, top left, top
            // right, bottom right. A rect with x = y = -10 and a size of 20 gives (-10, -10),
            // (-10, 10), (10, 10), (10, -10).
            const float xs[] = {r.x, r.x, r.x + r.width, r.x + r.width};
            const float ys[] = {r.y, r.y + r.height, r.y + r.height, r.y};
            for (int v = 0; v < 4; ++v)
            {
                // Starting from simpleVert fills the fields other than the position with its
                // defaults.
                ZelvoEngine::UIVertex vertex = ZelvoEngine::UIVertex::simpleVert;
                vertex.position = ZelvoEngine::Vector3(xs[v], ys[v], 0);
                list->Add(vertex);
            }
            scene->prepared.push_back(list);
        }
        return scene;
    }();
    return *s_Scene;
}

// An update rebuilds what is marked dirty, so without this call the next one would find nothing to
// do. Only the vertices are marked, not the materials.
void MarkAllDirty(Scene& scene)
{
    for (const Ref<BenchGraphic>& graphic : scene.graphics)
        graphic->SetVerticesDirty();
}

void BM_CanvasUpdateRebuilding1000Graphics(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Three untimed updates let lists and buffers grow to their full size, so that the loop sees
    // the steady state.
    for (int warm = 0; warm < 3; ++warm)
    {
        MarkAllDirty(scene);
        ZelvoEngine::Canvas::SendWillRenderCanvases();
    }
    int64_t allocations = 0;
    for (auto _ : state)
    {
        // Marking is kept out of the time, and the count is read after it, so allocations made by
        // marking are left out as well.
        state.PauseTiming();
        MarkAllDirty(scene);
        const int64_t before = GetMemoryManager().GetHeapAllocationCount();
        state.ResumeTiming();
        ZelvoEngine::Canvas::SendWillRenderCanvases();
        state.PauseTiming();
        // Assigned, not summed: the counter shows the blocks of the last update alone, not an
        // average over the loop.
        allocations = GetMemoryManager().GetHeapAllocationCount() - before;
        state.ResumeTiming();
    }
    state.counters["heap_allocations_per_update"] = double(allocations);
}
BENCHMARK(BM_CanvasUpdateRebuilding1000Graphics)->Unit(benchmark::kMicrosecond);

void BM_SetVerticesDirectlyOn1000Renderers(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        // Hands each renderer its own four prepared vertices, 4,000 in all, with no dirty marking,
        // fill or modifiers. What remains is the cost of the upload calls beneath a rebuild.
        for (int i = 0; i < kGraphics; ++i)
            scene.renderers[size_t(i)]->SetVertices(scene.prepared[size_t(i)]);
    }
}
BENCHMARK(BM_SetVerticesDirectlyOn1000Renderers)->Unit(benchmark::kMicrosecond);

void BM_GraphicRaycastOver1000Graphics(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Made once and cleared on each pass, so results do not pile up and the loop does not time the
    // making of a list.
    auto results = managed::New<ZelvoEngine::UI::GraphicRaycaster::GraphicList>();
    // The middle of the 1024 x 768 screen, the same point as in the plain loop below. As the
    // graphics do not overlap, the raycast is a search through many misses.
    const ZelvoEngine::Vector2 point(512, 384);
    for (auto _ : state)
    {
        results->Clear();
        // The null stands for the camera: an overlay canvas is drawn without one.
        ZelvoEngine::UI::GraphicRaycaster::Raycast(scene.canvas, nullptr, point, results);
        benchmark::DoNotOptimize(results->get_Count());
    }
}
BENCHMARK(BM_GraphicRaycastOver1000Graphics)->Unit(benchmark::kMicrosecond);

void BM_RectangleContainsScreenPointOver1000Rects(benchmark::State& state)
{
    Scene& scene = GetScene();
    const ZelvoEngine::Vector2 point(512, 384);
    for (auto _ : state)
    {
        int hits = 0;
        // Goes through all 1,000 rects without stopping at a hit, so the work does not depend on
        // where the point lies.
        for (const Ref<ZelvoEngine::RectTransform>& rect : scene.rects)
            hits += ZelvoEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, point, nullptr) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RectangleContainsScreenPointOver1000Rects)->Unit(benchmark::kMicrosecond);
}  // namespace uigraphicbench

BENCHMARK_MAIN();
