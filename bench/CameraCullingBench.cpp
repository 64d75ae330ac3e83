// Culling 1,000, 10,000 and 100,000 renderers in 5 layers (about half in view,
// the bounds of a tenth of them dirty each frame) through Camera::Cull, against
// a bare loop in the same run, size by size, that tests the same world boxes
// against the camera's six planes and the layer mask with the geometry helper,
// and against the floor of the culling's own output: the same bare loop also
// copying each visible renderer's entry (as the culling hands it on) into a
// reused array. Counter "heapAllocations": heap
// blocks the memory manager handed out per culled frame once warm. Also
// SharedNameString copies against std::string copies of the same 24-character
// names.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/SharedNameString.h"
#include "Runtime/Core/SharedNameTable.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr int kBenchRendererClassID = 184;
constexpr int kLayerCount = 5;

class BenchRenderer : public Renderer
{
public:
    explicit BenchRenderer(MemoryLabel label) : Renderer(kRendererTypeMesh, label) {}
    int GetClassIDVirtual() const override { return kBenchRendererClassID; }
    void Render(int, const VertexChannelBinding&) override {}
    void UpdateLocalAABB() override { m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)); }
};

void RegisterBenchRenderer()
{
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kBenchRendererClassID, kRendererClassID, "BenchRenderer", sizeof(BenchRenderer),
                          ProduceObject<BenchRenderer>, false);
}

struct World
{
    Camera* camera = nullptr;
    std::vector<Renderer*> renderers;
    // The bare loop's copy of the scene: the same world boxes and layers.
    std::vector<AABB> boxes;
    std::vector<int> layers;
    std::vector<CulledRendererEntry> entries;
    Plane planes[6];
    uint32_t layerMask = 0;
};

// Deterministic numbers in [0, 1).
float Next(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

void StartWorldEngine()
{
    StartEngineRuntime();
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterCameraClasses();
    RegisterClassCallbacks(kBenchRendererClassID, RegisterBenchRenderer, nullptr, nullptr, nullptr);
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    CreateLODGroupManager();
}

// A world of `count` renderers of its own, the same whichever sizes ran before it.
void BuildWorld(World& world, int count)
{
    uint32_t random = 12345u;
    for (int i = 0; i < count; ++i)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("renderer", {"Transform"});
        gameObject.SetLayer(i % kLayerCount);
        // Every other renderer stands in front of the camera, inside its frustum; the rest behind it.
        const float depth = 5.0f + 400.0f * Next(random);
        const float spread = 0.5f * depth;
        const float x = (Next(random) * 2.0f - 1.0f) * spread;
        const float y = (Next(random) * 2.0f - 1.0f) * spread;
        static_cast<Transform*>(gameObject.QueryTransform())->SetPosition(Vector3f(x, y, i % 2 == 0 ? depth : -depth));
        world.renderers.push_back(
            static_cast<Renderer*>(AddComponent(gameObject, kBenchRendererClassID, nullptr, nullptr)));
    }
}

// Only the given world's renderers stay in the renderer scene; the bare loop copies its boxes.
void ShowOnly(World& shown, std::map<int, World>& worlds)
{
    for (auto& [count, world] : worlds)
        if (&world != &shown)
            for (Renderer* renderer : world.renderers)
                renderer->SetEnabled(false);
    for (Renderer* renderer : shown.renderers)
        renderer->SetEnabled(true);
    Renderer::ProcessPendingRegistrations();
    RendererScene& scene = *GetRendererScene();
    scene.UpdateDirtyBounds();
    shown.boxes.clear();
    shown.layers.clear();
    shown.entries.clear();
    for (int i = 0; i < scene.GetNodeCount(); ++i)
    {
        shown.boxes.push_back(scene.GetBounds(i));
        shown.layers.push_back(scene.GetNode(i).layer);
        shown.entries.push_back(scene.GetEntries()[i]);
    }
}

struct Eye
{
    Camera* camera = nullptr;
    Plane planes[6];
    uint32_t layerMask = 0;
};

// Each size has a world of its own: under random interleaving a small size runs after a large one
// and must not cull the large one's renderers.
World& GetWorld(int count)
{
    static Eye eye;
    static std::map<int, World> worlds;
    static World* shown = nullptr;
    if (eye.camera == nullptr)
    {
        StartWorldEngine();
        GameObject& eyeObject = CreateGameObjectWithComponents("eye", {"Transform", "Camera"});
        eye.camera = static_cast<Camera*>(eyeObject.QueryComponentExactClass(kCameraClassID));
        eye.layerMask = eye.camera->GetCullingMask();
        float farBase = 0.0f;
        eye.camera->CalculateFrustumPlanes(eye.planes, eye.camera->GetWorldToClipMatrix(), farBase, false,
                                           eye.camera->GetFar());
    }
    World& world = worlds[count];
    if (world.renderers.empty())
    {
        world.camera = eye.camera;
        std::copy(std::begin(eye.planes), std::end(eye.planes), std::begin(world.planes));
        world.layerMask = eye.layerMask;
        BuildWorld(world, count);
    }
    if (shown != &world)
    {
        ShowOnly(world, worlds);
        shown = &world;
    }
    return world;
}

// A tenth of the renderers change their bounds.
void MarkTenthDirty(World& world, int& dirtyCursor)
{
    const int count = static_cast<int>(world.renderers.size());
    for (int i = 0; i < count / 10; ++i)
    {
        world.renderers[static_cast<size_t>(dirtyCursor)]->MarkBoundsDirty();
        dirtyCursor = (dirtyCursor + 1) % count;
    }
}

// The culling of one frame as the camera manager runs it: into the output the manager reuses,
// released after the camera.
size_t CullFrame(World& world, CameraCullOutput& output)
{
    world.camera->Cull(output);
    const size_t visible = output.visibleEntries.size();
    output.Release();
    GetMemoryManager().FrameMaintenance(false);
    return visible;
}

// The world of the run's size, or an error when the renderer scene holds another count.
World* SizedWorld(benchmark::State& state)
{
    World& world = GetWorld(static_cast<int>(state.range(0)));
    if (GetRendererScene()->GetNodeCount() != state.range(0))
    {
        state.SkipWithError("the renderer scene holds another world's renderers");
        return nullptr;
    }
    return &world;
}

void BM_CameraCull(benchmark::State& state)
{
    World* sized = SizedWorld(state);
    if (sized == nullptr)
        return;
    World& world = *sized;
    static CameraCullOutput output;
    int dirtyCursor = 0;
    // A warm frame: the output's arrays grow to the frame's needs once.
    MarkTenthDirty(world, dirtyCursor);
    CullFrame(world, output);
    const int64_t before = GetMemoryManager().GetHeapAllocationCount();
    size_t visible = 0;
    for (auto _ : state)
    {
        // Marking is the frame's other work; the refresh of the dirty bounds is the culling's. Only
        // the culling is timed, by hand: pausing the timer costs more than a small frame's culling.
        MarkTenthDirty(world, dirtyCursor);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(visible = CullFrame(world, output));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["ns_per_renderer"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const int64_t allocations = GetMemoryManager().GetHeapAllocationCount() - before;
    state.counters["visible"] = static_cast<double>(visible);
    state.counters["heapAllocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_BarePlaneAndLayerLoop(benchmark::State& state)
{
    World* sized = SizedWorld(state);
    if (sized == nullptr)
        return;
    World& world = *sized;
    size_t visible = 0;
    for (auto _ : state)
    {
        visible = 0;
        for (size_t i = 0; i < world.boxes.size(); ++i)
            if ((world.layerMask & (1u << world.layers[i])) != 0 && IntersectAABBPlaneBounds(world.boxes[i], world.planes, 6))
                ++visible;
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = static_cast<double>(visible);
    state.counters["ns_per_renderer"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_BareLoopCopyingEntries(benchmark::State& state)
{
    World* sized = SizedWorld(state);
    if (sized == nullptr)
        return;
    World& world = *sized;
    std::vector<CulledRendererEntry> visible;
    visible.reserve(world.entries.size());
    for (auto _ : state)
    {
        visible.clear();
        for (size_t i = 0; i < world.boxes.size(); ++i)
            if ((world.layerMask & (1u << world.layers[i])) != 0 && IntersectAABBPlaneBounds(world.boxes[i], world.planes, 6))
                visible.push_back(world.entries[i]);
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["visible"] = static_cast<double>(visible.size());
    state.counters["ns_per_renderer"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(BM_CameraCull)->Arg(1000)->UseManualTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePlaneAndLayerLoop)->Arg(1000)->UseRealTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopCopyingEntries)->Arg(1000)->UseRealTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CameraCull)->Arg(10000)->UseManualTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePlaneAndLayerLoop)->Arg(10000)->UseRealTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopCopyingEntries)->Arg(10000)->UseRealTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CameraCull)->Arg(100000)->UseManualTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarePlaneAndLayerLoop)->Arg(100000)->UseRealTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopCopyingEntries)->Arg(100000)->UseRealTime()->ComputeStatistics("min", Minimum)->Unit(benchmark::kMicrosecond);

// 64 different names of 24 characters.
std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Contraption Part %07d", i);
        names.push_back(name);
    }
    return names;
}

void BM_SharedNameStringCopy(benchmark::State& state)
{
    StartEngineRuntime();
    CreateSharedNameTable();
    std::vector<SharedNameString> sources(64);
    const std::vector<std::string> names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        sources[i].Set(names[i].c_str(), kMemBaseObject);
    size_t index = 0;
    for (auto _ : state)
    {
        SharedNameString copy(sources[index++ & 63]);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
BENCHMARK(BM_SharedNameStringCopy);

void BM_StdStringCopy(benchmark::State& state)
{
    StartEngineRuntime();
    const std::vector<std::string> names = Names();
    size_t index = 0;
    for (auto _ : state)
    {
        std::string copy(names[index++ & 63]);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StdStringCopy);
}  // namespace

BENCHMARK_MAIN();
