// One frame of a terrain along a fixed camera path on the recording device
// (recording off): a 513 x 513 heightmap of hills (512 x 40 x 512 units) with
// two splats, 10,000 cube trees and grass, culled by the camera (patch level
// selection, tree clusters, billboards and full-detail trees, detail patches)
// and every renderer the culling returns drawn with its materials' passes.
// Against it, in the same run, the same heightmap drawn at full resolution
// through mesh renderers (64 meshes of 65 x 65 vertices: a mesh holds 16-bit
// indices) with the same trees as 10,000 mesh renderers, culled and drawn the
// same way. The camera walks 30 units along the diagonal and back at 2.5 units
// above the ground, looking ahead and slightly down. Counter "heapAllocations":
// heap blocks handed out per frame once warm; "draws": renderer draws a frame.
//
// Also the ground's height below 1,024 points: the heightmap's interpolated
// height against a downward ray on the Bullet height field of the terrain's
// collider.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainInstanceHandles.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/Terrain/TerrainObjects.h"
#include "TestSupport/Terrain/TerrainWorld.h"

namespace
{
// Builds the same hills for every case and measures two things on them: whole camera frames and
// ground height queries. The frame cases set up a scene, walk the path once to warm up, then time
// BindCameraToPath and DrawFrame while counting heap allocations. The height cases put one list of
// points to the heightmap and to the physics world. Scene objects are registered with Objects,
// which destroys them at the end of an inner block, while the test world still exists.
constexpr int kLevels = 5;
constexpr int kResolution = (16 << kLevels) + 1;  // 513
// One unit between samples, so the 512 intervals of 513 samples span 512 units.
const Vector3f kScale(1, 40, 1);
constexpr int kTrees = 10000;
constexpr int kPathFrames = 24;  // there and back
constexpr int kTile = 64;

// Deterministic numbers in [0, 1).
float Next(uint32_t& state)
{
    // Unsigned arithmetic wraps, which the generator relies on. The upper 24 bits are kept because
    // a float holds them exactly, so the largest result, 16777215 / 16777216, stays below 1.
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / 16777216.0f;
}

// Rolling hills with small bumps, sample (x, y) at x * resolution + y.
std::vector<int16_t> Hills()
{
    std::vector<int16_t> heights(size_t(kResolution) * kResolution);
    for (int x = 0; x < kResolution; ++x)
        for (int y = 0; y < kResolution; ++y)
        {
            // The waves add at most 8500 either way, so samples lie between 3500 and 20500 and fit
            // 16 bits.
            const double h = 12000 + 7000 * std::sin(x / 41.0) * std::cos(y / 33.0) + 1500 * std::sin(x / 7.0 + y / 11.0);
            // A step in x skips a whole row of 513: sample (1, 0) is at index 513.
            heights[size_t(x) * kResolution + size_t(y)] = int16_t(h);
        }
    return heights;
}

// Where the walk stands at a frame, and the way it looks.
void PathPoint(int frame, Vector3f& position, Vector3f& euler)
{
    const int step = frame % kPathFrames;
    // Rises from 0 to 1 over the first 12 steps and falls again after: steps 6 and 18 both give
    // 0.5, the same place on the way out and back.
    const float t = float(step < kPathFrames / 2 ? step : kPathFrames - step) / float(kPathFrames / 2);
    // 21.2 along both axes is about 30 units of diagonal. The height is left at 0 here and filled
    // in by BindCameraToPath.
    position = Vector3f(200 + 21.2f * t, 0, 200 + 21.2f * t);
    // The view turns round at step 12, the far end, so the camera faces the way it walks.
    euler = Vector3f(8, step < kPathFrames / 2 ? 45.0f : 225.0f, 0);
}

// Everything the camera's culling returns, drawn with each pass of each material; the camera's
// one-frame renderers cleared after.
int DrawFrame(Camera& camera, CameraCullOutput& output)
{
    // Fills the output that the loop below draws from; the entries point at renderers and do not
    // own them.
    camera.Cull(output);
    GfxDevice& device = *GetGfxDevice();
    int draws = 0;
    for (size_t i = 0; i < output.visibleEntries.size(); ++i)
    {
        const CulledRendererEntry& entry = output.visibleEntries[i];
        BaseRenderer* renderer = entry.renderer;
        if (renderer == nullptr)
            continue;
        for (int m = 0; m < renderer->GetMaterialCount(); ++m)
        {
            Object* object = Object::IDToPointer(renderer->GetMaterial(m));
            // A material is held by instance id, which may resolve to nothing or to an object of
            // another class; such a slot is not drawn.
            if (object == nullptr || !object->IsDerivedFrom(kMaterialClassID))
                continue;
            Material* material = static_cast<Material*>(object);
            // A pass for which SetPass returns null is skipped and not counted, so the total is of
            // passes drawn, not of renderers.
            for (int pass = 0; pass < material->GetPassCount(); ++pass)
                if (const VertexChannelBinding* channels = material->SetPass(pass))
                {
                    // Set for each pass, after SetPass and before the draw that uses it.
                    device.SetWorldMatrixAndType(entry.worldMatrix, entry.transformType);
                    renderer->Render(renderer->GetSubsetIndex(m), *channels);
                    ++draws;
                }
        }
    }
    // The output goes first and the one-frame renderers after it, because its entries may point at
    // them. Clearing them before the loop above had finished would leave it drawing dead
    // renderers.
    output.Release();
    camera.GetIntermediateRenderers().Clear(0);
    // Runs once a frame within the timed part, so its cost belongs to both scenes alike.
    GetMemoryManager().FrameMaintenance(false);
    return draws;
}

// Owns the scene's objects by instance id instead of by pointer, so one already destroyed along
// with another is found missing and skipped.
struct Objects
{
    std::vector<int> ids;
    // Hands the pointer back, so an object can be registered in the expression that creates it.
    template <class T>
    T* Keep(T* object)
    {
        ids.push_back(object->GetInstanceID());
        return object;
    }
    ~Objects()
    {
        // Newest first: users go before what they use, as a tree's game object is kept after its
        // mesh and material.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
            {
                // A game object takes its components and children with it; other objects are
                // destroyed singly.
                if (object->IsDerivedFrom(kGameObjectClassID))
                    DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
                else
                    DestroySingleObject(object);
            }
    }
};

TerrainData* MakeHills(Objects& objects)
{
    // Starts out flat; the samples are replaced just below, and the flat shape only supplies a
    // valid heightmap.
    TerrainData* data = objects.Keep(terraintest::CreateTerrainData(
        terraintest::MakeHeightmap(kLevels, proceduralterrain::HeightShape::kFlat, 0, 0, kScale), "Hills"));
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetSamples(kLevels, Hills(), kScale);
    // The patches are brought up to date with the new samples before anyone reads the data. The
    // list of what was recomputed is not needed.
    std::vector<int> recomputed;
    heightmap.RecomputeInvalidPatches(recomputed);
    return data;
}

float GroundAt(const Heightmap& heightmap, float x, float z)
{
    // The heightmap takes positions as fractions of its side, so x = 256 becomes 0.5.
    return heightmap.GetInterpolatedHeight(x / 512.0f, z / 512.0f);
}

void BindCameraToPath(Camera& camera, const Heightmap& heightmap, int frame)
{
    Vector3f position, euler;
    PathPoint(frame, position, euler);
    // PathPoint leaves the height open, so it is taken from the ground under the camera. This
    // lookup is timed in both scenes.
    position.y = GroundAt(heightmap, position.x, position.z) + 2.5f;
    Transform& transform = *static_cast<Transform*>(camera.GetGameObject().QueryTransform());
    transform.SetPosition(position);
    transform.SetRotation(euler);
}

void Report(benchmark::State& state, int64_t allocations, int draws)
{
    // The total is divided by the number of iterations when reported, while "draws" is the count
    // of the last frame alone.
    state.counters["heapAllocations"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["draws"] = double(draws);
}

void BM_TerrainFrame(benchmark::State& state)
{
    StartEngineRuntime();
    terraintest::TerrainWorld world;
    // Capabilities are set before the terrain and camera are made, so all of the scene's setup
    // sees the same ones.
    GetDeviceCaps().hasRenderTextures = true;
    GetDeviceCaps().renderTargetFormatSupported[0] = true;
    GetDeviceCaps().npotRenderTextureSupport = 2;
    world.device.SetRecording(false);
    {
        // The inner block ends the objects before the world they were made in.
        Objects objects;
        TerrainData* data = MakeHills(objects);
        const uint8_t meadow[4] = {60, 140, 60, 255}, sand[4] = {200, 180, 60, 255}, grass[4] = {90, 210, 70, 255};
        std::vector<SplatPrototype>& splats = data->GetSplatDatabase().GetSplatPrototypes();
        splats.resize(2);
        splats[0].texture = PPtr<Texture2D>(objects.Keep(terraintest::CreateSolidTexture(4, meadow)));
        splats[1].texture = PPtr<Texture2D>(objects.Keep(terraintest::CreateSolidTexture(4, sand)));
        Material* bark = objects.Keep(Material::CreateMaterial(*world.FindShader("Test/Tree Flat Color"), 0));
        Mesh* cube = objects.Keep(terraintest::CreateBoxMesh(Vector3f(0, 2, 0), Vector3f(1, 2, 1)));
        GameObject* prefab = objects.Keep(terraintest::CreatePrefab("Tree", cube, bark));
        TreeDatabase& trees = data->GetTreeDatabase();
        trees.GetTreePrototypes().resize(1);
        trees.GetTreePrototypes()[0].prefab = PPtr<GameObject>(prefab);
        // The plain scene starts from the same seed and draws its numbers in the same order, so
        // its trees stand in the same places.
        uint32_t random = 7u;
        for (int i = 0; i < kTrees; ++i)
        {
            TreeInstance tree;
            const float u = Next(random), v = Next(random);
            // Tree positions are fractions of the terrain in all three axes, so the height is
            // divided by 40: ground at 10 units is stored as 0.25.
            tree.position = Vector3f(u, data->GetHeightmap().GetInterpolatedHeight(u, v) / kScale.y, v);
            tree.widthScale = tree.heightScale = 1;
            tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
            trees.GetInstances().push_back(tree);
        }
        DetailDatabase& details = data->GetDetailDatabase();
        DetailPrototype grassPrototype;
        grassPrototype.prototypeTexture = PPtr<Texture2D>(objects.Keep(terraintest::CreateSolidTexture(4, grass)));
        details.GetDetailPrototypes() = {grassPrototype};
        // The layout comes before the loop, which fills the patches that result from it.
        details.SetPatchLayout(32, 16);
        for (DetailPatch& patch : details.GetPatches())
        {
            patch.layerIndices = {0};
            // Of the 256 cells in a patch the even ones hold one object and the odd ones none,
            // which makes 128 a patch.
            patch.numberOfObjects.assign(256, 0);
            for (size_t cell = 0; cell < 256; cell += 2)
                patch.numberOfObjects[cell] = 1;
        }
        // The databases were filled directly through references, so this comes after the last
        // change and before a terrain uses the data.
        data->AwakeFromLoad(kDefaultAwakeFromLoad);

        GameObject& terrainObject = *objects.Keep(&CreateGameObjectWithComponents("Terrain", {"Transform"}));
        // The handle is released by hand at the end of the block; Objects does not know of it.
        void* handle = CreateTerrainInstanceHandle(&terrainObject);
        TerrainInstance& terrain = *ResolveTerrainInstanceHandle(handle);
        terrain.SetTerrainData(PPtr<TerrainData>(data));
        // Enabled by a direct call, and only once it has its data.
        terrain.OnEnable();
        Camera& camera = world.MakeCamera(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        objects.Keep(camera.GetGameObjectPtr());
        CameraCullOutput output;
        // The counter runs on from the warm-up into the timed loop: frame 24 is step 0 again, so
        // timing starts at the beginning of the path.
        int frame = 0, draws = 0;
        // A whole walk first: meshes, atlases and arrays grow to their needs.
        for (; frame < kPathFrames; ++frame)
        {
            BindCameraToPath(camera, data->GetHeightmap(), frame);
            DrawFrame(camera, output);
        }
        // Read after the warm-up, so the difference holds only what the timed frames allocate.
        const int64_t before = GetMemoryManager().GetHeapAllocationCount();
        for (auto _ : state)
        {
            BindCameraToPath(camera, data->GetHeightmap(), frame++);
            benchmark::DoNotOptimize(draws = DrawFrame(camera, output));
        }
        Report(state, GetMemoryManager().GetHeapAllocationCount() - before, draws);
        // Released while the terrain's game object and data still exist, since Objects destroys
        // those at the closing brace.
        DestroyTerrainInstanceHandle(handle);
    }
}
// 480 frames are 20 whole walks of 24, so each point of the path weighs the same in the average.
BENCHMARK(BM_TerrainFrame)->Unit(benchmark::kMicrosecond)->Iterations(480);

void BM_PlainMeshSceneFrame(benchmark::State& state)
{
    StartEngineRuntime();
    terraintest::TerrainWorld world;
    world.device.SetRecording(false);
    {
        Objects objects;
        // Serves here as the source of heights only; no terrain is made from it.
        TerrainData* data = MakeHills(objects);
        const Heightmap& heightmap = data->GetHeightmap();
        Material* ground = objects.Keep(Material::CreateMaterial(*world.FindShader("Diffuse"), 0));
        // The heightmap at full resolution in 8 x 8 tiles of 64 x 64 quads.
        for (int tx = 0; tx < 512 / kTile; ++tx)
            for (int tz = 0; tz < 512 / kTile; ++tz)
            {
                std::vector<Vector3f> positions;
                // Both ends are included, so neighbouring tiles repeat their shared border and
                // leave no gap. The last tile reaches 7 * 64 + 64 = 512, the last sample.
                for (int i = 0; i <= kTile; ++i)
                    for (int j = 0; j <= kTile; ++j)
                    {
                        const int x = tx * kTile + i, z = tz * kTile + j;
                        positions.push_back(Vector3f(float(x), heightmap.GetHeight(x, z), float(z)));
                    }
                std::vector<uint16_t> indices;
                for (int i = 0; i < kTile; ++i)
                    for (int j = 0; j < kTile; ++j)
                    {
                        // a is the vertex at (i, j) and b the one a step further in x, 65 later.
                        // The first quad gives 0, 1, 65 and 65, 1, 66; the highest index is 4224,
                        // well within 16 bits.
                        const uint16_t a = uint16_t(i * (kTile + 1) + j), b = uint16_t(a + kTile + 1);
                        indices.insert(indices.end(), {a, uint16_t(a + 1), b, b, uint16_t(a + 1), uint16_t(b + 1)});
                    }
                Mesh* mesh = objects.Keep(CreateMeshObject());
                mesh->SetVertices(positions.data(), positions.size());
                mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, 0, kSetTriangles16BitIndices);
                mesh->RecalculateBounds();
                objects.Keep(terraintest::CreatePrefab("Ground tile", mesh, ground))->Activate();
            }
        Material* bark = objects.Keep(Material::CreateMaterial(*world.FindShader("Test/Tree Flat Color"), 0));
        Mesh* cube = objects.Keep(terraintest::CreateBoxMesh(Vector3f(0, 2, 0), Vector3f(1, 2, 1)));
        uint32_t random = 7u;
        for (int i = 0; i < kTrees; ++i)
        {
            const float u = Next(random), v = Next(random);
            GameObject& tree = *objects.Keep(terraintest::CreatePrefab("Tree", cube, bark));
            // World units here, unlike the fractions of a TreeInstance: u and v are scaled by 512
            // and the height is used as it comes.
            static_cast<Transform*>(tree.QueryTransform())
                ->SetPosition(Vector3f(u * 512, heightmap.GetInterpolatedHeight(u, v), v * 512));
            tree.Activate();
        }
        // Done once all tiles and trees are active and before the first culling, so no frame has
        // to take in thousands of new renderers.
        Renderer::ProcessPendingRegistrations();
        Camera& camera = world.MakeCamera(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        objects.Keep(camera.GetGameObjectPtr());
        CameraCullOutput output;
        int frame = 0, draws = 0;
        // The same warm-up walk as in the terrain case, to keep the two allocation counts
        // comparable.
        for (; frame < kPathFrames; ++frame)
        {
            BindCameraToPath(camera, heightmap, frame);
            DrawFrame(camera, output);
        }
        const int64_t before = GetMemoryManager().GetHeapAllocationCount();
        for (auto _ : state)
        {
            BindCameraToPath(camera, heightmap, frame++);
            benchmark::DoNotOptimize(draws = DrawFrame(camera, output));
        }
        Report(state, GetMemoryManager().GetHeapAllocationCount() - before, draws);
    }
}
// Same number of frames as the terrain case, so both average over the same camera positions.
BENCHMARK(BM_PlainMeshSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(480);

// The same 1,024 points on the terrain for both ways of finding the ground.
std::vector<Vector3f> GroundPoints()
{
    std::vector<Vector3f> points;
    // A fixed seed gives every call the same points. Their height stays 0 because neither user
    // reads it.
    uint32_t random = 99u;
    for (int i = 0; i < 1024; ++i)
        points.push_back(Vector3f(Next(random) * 512, 0, Next(random) * 512));
    return points;
}

void BM_InterpolatedHeight(benchmark::State& state)
{
    StartEngineRuntime();
    terraintest::TerrainWorld world;
    {
        Objects objects;
        // The reference points into the terrain data, which Objects keeps alive until the block
        // ends.
        const Heightmap& heightmap = MakeHills(objects)->GetHeightmap();
        const std::vector<Vector3f> points = GroundPoints();
        float sum = 0;
        for (auto _ : state)
        {
            for (const Vector3f& point : points)
                sum += GroundAt(heightmap, point.x, point.z);
            // Makes the sum count as used, so the compiler cannot drop the lookups.
            benchmark::DoNotOptimize(sum);
        }
        state.counters["pointsPerIteration"] = double(points.size());
    }
}
BENCHMARK(BM_InterpolatedHeight)->Unit(benchmark::kMicrosecond);

void BM_BulletDownwardRay(benchmark::State& state)
{
    StartEngineRuntime();
    // The one case that passes true and the one that uses world.physics.
    terraintest::TerrainWorld world(true);
    {
        Objects objects;
        TerrainData* data = MakeHills(objects);
        GameObject& ground = *objects.Keep(&CreateGameObjectWithComponents("Ground", {"Transform", "TerrainCollider"}));
        // The collider gets the data after MakeHills has finished the samples, so it is built from
        // the final heights.
        static_cast<TerrainCollider*>(ground.QueryComponentExactClass(TerrainCollider::kClassID))
            ->SetTerrainData(PPtr<TerrainData>(data));
        const std::vector<Vector3f> points = GroundPoints();
        float sum = 0;
        int misses = 0;
        for (auto _ : state)
        {
            for (const Vector3f& point : points)
            {
                RaycastHit hit;
                // Starts at 100, above the terrain's range of 40 units, and reaches down to -100,
                // so it crosses the whole range. The mask has every bit set and leaves out no
                // layer.
                if (world.physics->Raycast(::Ray(Vector3f(point.x, 100, point.z), Vector3f(0, -1, 0)), hit, 200, ~0u))
                    sum += hit.point.y;
                else
                    ++misses;
            }
            benchmark::DoNotOptimize(sum);
        }
        // Summed over all iterations, not averaged; 0 means that every ray found the ground and
        // the two cases did comparable work.
        state.counters["misses"] = double(misses);
        state.counters["pointsPerIteration"] = double(points.size());
    }
}
BENCHMARK(BM_BulletDownwardRay)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
