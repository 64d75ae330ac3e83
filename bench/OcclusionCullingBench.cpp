// Culling the 5,000 static renderers of a baked level: occlusion culling
// through our tome runtime (a 10 × 10 grid of rooms, 50 renderers each, every
// door open, the camera in a room at the grid's edge looking across it)
// against plane culling of the same nodes with the same camera parameters in
// the same run. Counter "visible": the nodes each pass keeps.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullingQueries.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/TomeOcclusionRuntime.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "tools/OcclusionTome/TomeWriter.h"

namespace
{
constexpr int kBenchRendererClassID = 184;
constexpr int kRooms = 10;
constexpr float kRoomSize = 20.0f;
constexpr int kPerRoom = 50;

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

float Next(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

int CellOf(int x, int z)
{
    return z * kRooms + x;
}

struct Level
{
    CameraCullOutput output;
    SceneCullingParameters parameters;
};

Level& GetLevel()
{
    static Level* level = [] {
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
        SetOcclusionRuntime(&GetTomeOcclusionRuntime());

        auto* settings = static_cast<SceneSettings*>(CreateManagerFromCode(kSceneSettingsClassID));
        SetManagerInContext(ManagerContext::kSceneSettings, settings);
        occlusiontome::TomeDescription tome;
        uint32_t random = 4242u;
        for (int z = 0; z < kRooms; ++z)
            for (int x = 0; x < kRooms; ++x)
            {
                const float x0 = (x - kRooms / 2) * kRoomSize, z0 = z * kRoomSize;
                tome.cells.push_back({occlusiontome::MakeBox(x0, -5, z0, x0 + kRoomSize, 5, z0 + kRoomSize)});
                if (x + 1 < kRooms)
                    tome.gates.push_back({0, CellOf(x, z), CellOf(x + 1, z),
                                          occlusiontome::MakeBox(x0 + kRoomSize, -2, z0 + 8, x0 + kRoomSize, 2, z0 + 12)});
                if (z + 1 < kRooms)
                    tome.gates.push_back({0, CellOf(x, z), CellOf(x, z + 1),
                                          occlusiontome::MakeBox(x0 + 8, -2, z0 + kRoomSize, x0 + 12, 2, z0 + kRoomSize)});
                for (int k = 0; k < kPerRoom; ++k)
                {
                    const Vector3f position(x0 + 1 + 18 * Next(random), -4 + 8 * Next(random), z0 + 1 + 18 * Next(random));
                    GameObject& gameObject = CreateGameObjectWithComponents("renderer", {"Transform"});
                    static_cast<Transform*>(gameObject.QueryTransform())->SetPosition(position);
                    Object* renderer = AddComponent(gameObject, kBenchRendererClassID, nullptr, nullptr);
                    const int32_t index = static_cast<int32_t>(settings->GetRendererTable().size());
                    settings->GetRendererTable().push_back(renderer->GetInstanceID());
                    tome.objects.push_back({index, CellOf(x, z),
                                            occlusiontome::MakeBox(position.x - 0.5f, position.y - 0.5f, position.z - 0.5f,
                                                                   position.x + 0.5f, position.y + 0.5f, position.z + 0.5f)});
                }
            }
        const std::vector<uint8_t> bytes = occlusiontome::WriteTome(tome);
        settings->LoadOcclusionData(bytes.data(), bytes.size());
        Renderer::ProcessPendingRegistrations();
        GetRendererScene()->InvalidateOcclusionData();
        GetRendererScene()->BeginCameraRender();

        GameObject& eye = CreateGameObjectWithComponents("eye", {"Transform", "Camera"});
        static_cast<Transform*>(eye.QueryTransform())->SetPosition(Vector3f(0, 0, 1));
        auto* level = new Level;
        static_cast<Camera*>(eye.QueryComponentExactClass(kCameraClassID))->Cull(level->output);
        level->parameters = level->output.sceneCullParameters;
        return level;
    }();
    return *level;
}

int Visible(const Level& level)
{
    int visible = 0;
    for (int group = 0; group < kCullingNodeGroupCount; ++group)
        visible += level.output.visibleLists[group].count;
    return visible;
}

void ClearLists(Level& level)
{
    for (int group = 0; group < kCullingNodeGroupCount; ++group)
        level.output.visibleLists[group].count = 0;
}

void BM_OcclusionCulling(benchmark::State& state)
{
    Level& level = GetLevel();
    if (!level.parameters.useOcclusion)
    {
        state.SkipWithError("the camera's pass does not use the tome");
        return;
    }
    for (auto _ : state)
    {
        ClearLists(level);
        SceneCullingParameters parameters = level.parameters;
        CullingResults results{level.output.visibleLists, level.output.occlusionVisibility};
        CullNodeListsWithOcclusion(parameters, results);
        if (!parameters.useOcclusion)
            state.SkipWithError("the query failed");
    }
    state.counters["visible"] = Visible(level);
}
BENCHMARK(BM_OcclusionCulling)->Unit(benchmark::kMicrosecond);

void BM_PlaneCulling(benchmark::State& state)
{
    Level& level = GetLevel();
    for (auto _ : state)
    {
        ClearLists(level);
        CullingResults results{level.output.visibleLists, level.output.occlusionVisibility};
        CullNodeListsWithPlanes(level.parameters, results);
    }
    state.counters["visible"] = Visible(level);
}
BENCHMARK(BM_PlaneCulling)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
