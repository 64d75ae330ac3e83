// Script code building and reading meshes and finding the main camera, against the engine doing the
// same work directly:
// - a 10,000-vertex mesh whose vertices are set and read back and whose triangles are set through
//   the script-level Mesh, against Mesh::SetVertices, GetVertices and SetTrianglesInt32 with copies
//   of the same arrays (the script side copies each array once across the boundary);
// - 100,000 Camera.main.ScreenPointToRay calls, against FindMainCamera and Camera::ScreenPointToRay
//   in a plain loop.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace
{
// Triangles lays the vertices out in full rows of 100, here 10000 / 100 = 100 rows. Keep this a
// multiple of 100, or the vertices after the last full row belong to no triangle.
constexpr int kVertexCount = 10000;
constexpr int kRayCount = 100000;

// Installed as the print hook by StartEngineOnce. It formats nothing, so a message logged inside a
// timed loop adds no formatting or output through this hook.
int QuietConsole(int, const char*, va_list) { return 0; }

// Every benchmark here calls this first. The work hangs on the initialiser of a function-local
// static, so it runs on the first call only, however often the library calls a benchmark function
// again to settle its iteration count.
void StartEngineOnce()
{
    static bool s_Started = [] {
        SetConsolePrintHook(&QuietConsole);
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterMeshRendererClass();
        StartScriptingEngineOnce();
        RegisterScriptApiRenderingClasses();
        CreateScriptManager({"ZelvoEngine.dll"});
        RegisterScriptingCalls();
        Renderer::PostInitializeClass();
        StartCameraServices();
        // The ray benchmarks aim at x from 0 to 1023 and y 300, so their screen points all lie
        // inside this rectangle.
        GetCameraManager()->SetWindowRect(Rectf(0, 0, 1024, 768));
        return true;
    }();
    (void)s_Started;
}

// A grid strip: kVertexCount vertices, two triangles per quad of neighbours in a row of 100.
std::vector<Vector3f> Positions()
{
    // Vertex i stands in column i % 100 of row i / 100, so vertex 250 is at (50, 2, 0). The
    // division is done on integers, before the conversion to float, which keeps a whole row at one
    // height.
    std::vector<Vector3f> positions;
    for (int i = 0; i < kVertexCount; ++i)
        positions.push_back(Vector3f(float(i % 100), float(i / 100), 0));
    return positions;
}

// Gives 99 * 99 quads of six indices, 58,806 in all. Both loops stop one short of the edge because
// each quad also uses the next column and the next row.
std::vector<int32_t> Triangles()
{
    std::vector<int32_t> indices;
    for (int y = 0; y + 1 < kVertexCount / 100; ++y)
        for (int x = 0; x + 1 < 100; ++x)
        {
            // The quad's first corner. For x = 3, y = 2 it is 203, and the triangles are (203,
            // 303, 204) and (204, 303, 304), with the same winding. The last quad starts at 9898
            // and reaches 9999, the last vertex.
            const int32_t at = y * 100 + x;
            indices.insert(indices.end(), {at, at + 100, at + 1, at + 1, at + 100, at + 101});
        }
    return indices;
}

void BM_ScriptMeshArrays(benchmark::State& state)
{
    StartEngineOnce();
    const std::vector<Vector3f> positions = Positions();
    const std::vector<int32_t> indices = Triangles();
    // The script arrays are filled before the loop, so converting the engine vectors into them is
    // not timed.
    auto vertices = managed::Array<ZelvoEngine::Vector3>::New(kVertexCount);
    for (int i = 0; i < kVertexCount; ++i)
        (*vertices)[i] = ZelvoEngine::Vector3(positions[size_t(i)].x, positions[size_t(i)].y, positions[size_t(i)].z);
    auto triangles = managed::Array<int32_t>::New(int32_t(indices.size()));
    std::copy(indices.begin(), indices.end(), triangles->begin());
    managed::Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    for (auto _ : state)
    {
        mesh->set_vertices(vertices);
        auto read = mesh->get_vertices();
        benchmark::DoNotOptimize(read.Get());
        mesh->set_triangles(triangles);
    }
    // The engine mesh is found through its instance ID and destroyed explicitly, after the timed
    // loop has ended.
    DestroySingleObject(Object::IDToPointer(mesh->GetInstanceID()));
}
BENCHMARK(BM_ScriptMeshArrays)->Unit(benchmark::kMicrosecond);

void BM_EngineMeshArrays(benchmark::State& state)
{
    StartEngineOnce();
    const std::vector<Vector3f> positions = Positions();
    const std::vector<int32_t> indices = Triangles();
    Mesh* mesh = CreateMeshObject();
    // Kept across iterations so that its storage can be reused. The allocation meant to be paid
    // each time is the one for the copy below.
    std::vector<Vector3f> read;
    for (auto _ : state)
    {
        mesh->SetVertices(positions.data(), positions.size());
        mesh->GetVertices(read);
        std::vector<Vector3f> copy(read);  // the new array a script read makes
        benchmark::DoNotOptimize(copy.data());
        mesh->SetSubMeshCount(1, true);
        mesh->SetTrianglesInt32(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    }
    DestroySingleObject(mesh);
}
BENCHMARK(BM_EngineMeshArrays)->Unit(benchmark::kMicrosecond);

// Returns the object that holds the camera, so that the caller can destroy it when its loop is
// done.
GameObject& MakeMainCamera()
{
    GameObject& other = CreateGameObjectWithComponents("Other", {"Transform"});
    other.SetTag(kMainCameraTagValue);  // tagged, without a camera: the search passes it
    GameObject& gameObject = CreateGameObjectWithComponents("Main", {"Transform", "Camera"});
    gameObject.SetTag(kMainCameraTagValue);
    static_cast<Transform*>(gameObject.QueryTransform())->SetPosition(Vector3f(0, 0, -10));
    return gameObject;
}

// The main camera is asked for again for each ray, so the search is part of the cost measured, as
// it is on the engine side.
void BM_ScriptMainCameraRays(benchmark::State& state)
{
    StartEngineOnce();
    GameObject& camera = MakeMainCamera();
    for (auto _ : state)
        for (int i = 0; i < kRayCount; ++i)
        {
            ZelvoEngine::Ray ray =
                ZelvoEngine::Camera::get_main()->ScreenPointToRay(ZelvoEngine::Vector3(float(i % 1024), 300, 0));
            benchmark::DoNotOptimize(ray);
        }
    // One iteration is 100,000 rays, so the items rate reads as rays per second and compares
    // directly with the engine benchmark's.
    state.SetItemsProcessed(state.iterations() * kRayCount);
    DestroyObjectHighLevel(&camera, true);
}
BENCHMARK(BM_ScriptMainCameraRays)->Unit(benchmark::kMillisecond);

void BM_EngineMainCameraRays(benchmark::State& state)
{
    StartEngineOnce();
    GameObject& camera = MakeMainCamera();
    for (auto _ : state)
        for (int i = 0; i < kRayCount; ++i)
        {
            // Looked up inside the loop on purpose of the comparison: moved out, this side would
            // time the ray alone while the script side still paid for the search.
            auto* main = static_cast<Camera*>(FindMainCamera());
            Ray ray = main->ScreenPointToRay(Vector2f(float(i % 1024), 300));
            benchmark::DoNotOptimize(ray);
        }
    state.SetItemsProcessed(state.iterations() * kRayCount);
    DestroyObjectHighLevel(&camera, true);
}
BENCHMARK(BM_EngineMainCameraRays)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
