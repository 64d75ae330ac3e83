// The terrain tools against their plain peers, in the same run:
//
// - StampGenerate: a terrain stamp generating 4,000 nodes with all four height methods mixed,
//   against filling the same 4,000 heights with Random.value and splicing them into the terrain
//   by ReplaceNodes. Both sides then run the terrain's same refresh sequence (validate, bounds,
//   materials, meshes), so the difference is what the height methods cost. Aim: at most 4 times.
// - BatchScenery: the static mesh batcher's pass over 1,000 tagged scenery pieces of 10 materials
//   under 10 roots, against Mesh.CombineMeshes called directly on the same lists grouped by
//   material beforehand (one combined mesh per group). The pieces are made again before every
//   pass, untimed. Aim: at most 1.5 times.

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "Game/Framework/GameTags.h"
#include "Game/Levels/StaticMeshBatcher.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainPresetTable.h"
#include "Game/Levels/TerrainStamp.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "TestSupport/GameMachine/GameSceneEngine.h"
#include "bench/AlternatingPair.h"

namespace
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// With 0.5 between neighbours, 4,000 nodes span 3,999 gaps, or 1,999.5 units. Both sides of
// StampGenerate derive their x range from this count.
constexpr int32_t kNodes = 4000;
constexpr int32_t kRoots = 10;
// A multiple of kMaterials, so the materials share out evenly: each root gives every material 10
// pieces, and the 10 roots give each material group 100 pieces, or 4,000 vertices at 40 a piece.
constexpr int32_t kPiecesPerRoot = 100;
constexpr int32_t kMaterials = 10;

// Makes a native material by class ID, names it, and hands back its script-side wrapper cast to
// the type that set_sharedMaterial is given here.
Ref<ZelvoEngine::Object> PlainMaterial(const std::string& name)
{
    ::Object* material = ::Object::CreateByClassID(kMaterialClassID, 0, kMemBaseObject, kCreateObjectDefault);
    material->SetName(name.c_str());
    return managed::Cast<ZelvoEngine::Object>(Ref<managed::Object>(ObjectToScriptingWrapper(material)));
}

// Builds a terrain with two starting nodes, which is enough to activate it; the first Generate in
// StampGenerate then replaces them.
Ref<Game::Terrain2D> MakeTerrain()
{
    Ref<GameObject> object = GameObject::Create(String::FromUtf8("Ground"));
    // The object stays inactive until the component has its nodes, so activation never meets an
    // empty node list.
    object->SetActive(false);
    Ref<Game::Terrain2D> terrain = object->AddComponent<Game::Terrain2D>();
    terrain->nodes->Add(managed::New<Game::TerrainNode>(0.0f, 0.0f));
    terrain->nodes->Add(managed::New<Game::TerrainNode>(1.0f, 0.0f));
    object->SetActive(true);
    // The fill child is not made here but looked up after activation, and the result is used
    // without a null check, so it must exist by this point.
    object->get_transform()->Find(String::FromUtf8("TerrainFill"))->get_gameObject()->get_renderer()->set_sharedMaterial(
        PlainMaterial("Fill"));
    return terrain;
}

// Called only by the plain side, since ReplaceNodes there is followed by these steps by hand. The
// list has to match what the stamp's own run does, or the ratio would also measure the step that
// differs.
void Refresh(Game::Terrain2D& terrain)
{
    terrain.ValidateNodes();
    terrain.FitBounds();
    terrain.RebuildMaterials();
    terrain.RebuildMeshes();
}

// The one list behind both the snapshots and the clean-up: LiveNow's set number i belongs to entry
// i here, so both must be given the same array in the same order.
constexpr int kClassIDs[4] = {kGameObjectClassID, kMeshClassID, kTexture2DClassID, kMaterialClassID};

std::vector<std::set<int32_t>> LiveNow()
{
    std::vector<std::set<int32_t>> live;
    for (int classID : kClassIDs)
        live.push_back(gamescene::LiveObjects(classID));
    return live;
}

void StampGenerate(benchmark::State& state)
{
    gamescene::StartOnce();
    // Taken before the terrain is made, so the clean-up at the end can tell this benchmark's
    // objects from those that were already alive.
    const std::vector<std::set<int32_t>> before = LiveNow();
    // A fixed seed makes Random.value give the same sequence in every run.
    ZelvoEngine::Random::set_seed(5);
    Ref<Game::Terrain2D> terrain = MakeTerrain();
    Ref<Game::TerrainStamp> stamp = terrain->get_gameObject()->AddComponent<Game::TerrainStamp>();
    stamp->spacing = 0.5f;
    // The width is 0.5 * 3,999 = 1,999.5 and the centre's x is 999.75, so the stamp covers x from
    // 0 to 1,999.5 and y from 0 to 20. The plain fill below uses the same ranges.
    stamp->size = Vector2(0.5f * (kNodes - 1), 20);
    stamp->centre = Vector2(stamp->size.x / 2, 10);
    for (int32_t k = 0; k < 4; ++k)
        (*stamp->generatorWeights)[k] = 1;
    // Allocated once and refilled in each pass, so the plain side's time holds no array
    // allocation.
    Ref<managed::Array<Vector2>> positions = managed::Array<Vector2>::New(kNodes);
    auto generate = [&] { stamp->Generate(); };
    auto randomFill = [&] {
        for (int32_t i = 0; i < kNodes; ++i)
            (*positions)[i] = Vector2(0.5f * static_cast<float>(i), 20 * ZelvoEngine::Random::get_value());
        // The range runs from the first node to the last, 0 to 3,999 once the terrain is full, so
        // the count stays at 4,000 after each splice.
        terrain->ReplaceNodes(positions, 0, terrain->nodes->get_Count() - 1);
        Refresh(*terrain);
    };
    // An untimed run first, so that both sides start from a terrain of 4,000 nodes instead of the
    // two it was made with.
    generate();
    if (terrain->nodes->get_Count() != kNodes)
        state.SkipWithError("the stamp did not make 4,000 nodes");
    // The first time belongs to the stamp and the second to the plain fill. Both are in seconds,
    // hence the factor of 1e3 for the millisecond counters.
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(state, generate, randomFill);
    state.counters["stamp_ms"] = times.first * 1e3;
    state.counters["random_fill_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
    gamescene::DestroyMadeSince(before, kClassIDs);
}

// A quad-strip mesh of 40 vertices, as a small scenery piece.
Ref<ZelvoEngine::Mesh> PieceMesh()
{
    // Vertices alternate between y = 0 and y = 1 over 20 columns. Triangle k uses vertices k, k +
    // 1 and k + 2, so 40 vertices give 38 triangles and the last one ends at vertex 39.
    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(40);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(38 * 3);
    for (int32_t i = 0; i < 40; ++i)
        (*vertices)[i] = Vector3(static_cast<float>(i / 2), static_cast<float>(i % 2), 0);
    for (int32_t k = 0; k < 38; ++k)
        for (int32_t j = 0; j < 3; ++j)
            (*triangles)[3 * k + j] = k + j;
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    return mesh;
}

struct Scenery
{
    std::vector<Ref<GameObject>> roots;
    // The pieces' filters, grouped by material in the order the batcher finds them.
    std::vector<std::vector<Ref<ZelvoEngine::MeshFilter>>> byMaterial;
};

// Piece p takes material p % 10: piece 37 of root 2 stands at (37, 2, 0), has material 7 and joins
// group 7. The materials list must hold at least kMaterials entries.
Scenery MakeScenery(const Ref<ZelvoEngine::Mesh>& mesh, const std::vector<Ref<ZelvoEngine::Object>>& materials)
{
    Scenery scenery;
    scenery.byMaterial.resize(kMaterials);
    for (int32_t r = 0; r < kRoots; ++r)
    {
        Ref<GameObject> root = GameObject::Create(String::FromUtf8("Rocks"));
        root->set_tag(String::FromUtf8(Game::kGroundTag));
        scenery.roots.push_back(root);
        for (int32_t p = 0; p < kPiecesPerRoot; ++p)
        {
            Ref<GameObject> piece = GameObject::Create(String::FromUtf8("Rock"));
            piece->set_tag(String::FromUtf8(Game::kSceneryPieceTag));
            piece->get_transform()->set_parent(root->get_transform());
            piece->get_transform()->set_position(Vector3(static_cast<float>(p), static_cast<float>(r), 0));
            Ref<ZelvoEngine::MeshFilter> filter = piece->AddComponent<ZelvoEngine::MeshFilter>();
            filter->set_sharedMesh(mesh);
            piece->AddComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(materials[p % kMaterials]);
            scenery.byMaterial[p % kMaterials].push_back(filter);
        }
    }
    return scenery;
}

// The game's tags the batcher looks up, as a level's tag manager would give them.
void RegisterSceneryTags()
{
    int value = 20000;
    for (const char* tag : {Game::kGroundTag, Game::kSceneryPieceTag, Game::kBackgroundTag})
        RegisterDefaultTag(value++, tag);
}

void BatchScenery(benchmark::State& state)
{
    gamescene::StartOnce();
    // The tags have to be registered before MakeScenery puts them on objects.
    RegisterSceneryTags();
    const std::vector<std::set<int32_t>> before = LiveNow();
    Ref<ZelvoEngine::Mesh> mesh = PieceMesh();
    std::vector<Ref<ZelvoEngine::Object>> materials;
    for (int32_t m = 0; m < kMaterials; ++m)
        materials.push_back(PlainMaterial("Rock " + std::to_string(m)));
    Ref<GameObject> host = GameObject::Create(String::FromUtf8("Batcher"));
    Ref<Game::StaticMeshBatcher> batcher = host->AddComponent<Game::StaticMeshBatcher>();
    using Clock = std::chrono::steady_clock;
    double batchSeconds = 0, directSeconds = 0;
    int64_t runs = 0;
    for (auto _ : state)
    {
        // The shared mesh, the materials and the batcher are older than this snapshot, so they
        // survive the clean-up after each pass; the outer snapshot removes them at the end.
        const std::vector<std::set<int32_t>> beforeRun = LiveNow();
        Scenery forBatcher = MakeScenery(mesh, materials);
        Clock::time_point start = Clock::now();
        batcher->Batch();
        const double batch = std::chrono::duration<double>(Clock::now() - start).count();

        // Made only after Batch has returned and its time is taken, so the batcher does not have
        // these pieces to go through as well.
        Scenery forDirect = MakeScenery(mesh, materials);
        start = Clock::now();
        for (const std::vector<Ref<ZelvoEngine::MeshFilter>>& group : forDirect.byMaterial)
        {
            Ref<managed::Array<ZelvoEngine::CombineInstance>> combine =
                managed::Array<ZelvoEngine::CombineInstance>::New(static_cast<int32_t>(group.size()));
            for (size_t i = 0; i < group.size(); ++i)
            {
                (*combine)[static_cast<int32_t>(i)].set_mesh(group[i]->get_sharedMesh());
                (*combine)[static_cast<int32_t>(i)].set_transform(group[i]->get_transform()->get_localToWorldMatrix());
            }
            // The two flags merge the pieces into one submesh and apply each piece's matrix.
            // Filling the combine array is timed along with this call.
            managed::New<ZelvoEngine::Mesh>()->CombineMeshes(combine, true, true);
        }
        const double direct = std::chrono::duration<double>(Clock::now() - start).count();
        // The reported time is both sides together; the counters below give them apart.
        state.SetIterationTime(batch + direct);
        batchSeconds += batch;
        directSeconds += direct;
        gamescene::DestroyMadeSince(beforeRun, kClassIDs);
        ++runs;
    }
    state.counters["batcher_ms"] = batchSeconds / static_cast<double>(runs) * 1e3;
    state.counters["direct_ms"] = directSeconds / static_cast<double>(runs) * 1e3;
    state.counters["ratio"] = batchSeconds / directSeconds;
    gamescene::DestroyMadeSince(before, kClassIDs);
}
}  // namespace

BENCHMARK(StampGenerate)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The number of passes is fixed because each one also builds 2,000 pieces off the clock, work that
// a minimum time would not count.
BENCHMARK(BatchScenery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
