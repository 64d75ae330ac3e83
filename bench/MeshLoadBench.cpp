// Loading meshes and skinning them on the CPU.
//
// Loading: a 65,000-vertex mesh (positions, normals, first texture set, two
// submeshes, plain stored form) read through the binary read transfer, the
// count validation and AwakeFromLoad without a device, against copying the
// same stored bytes into a fresh buffer in the same run. Aim: at most 4 times
// the copy.
//
// Skinning: 2,000 vertices with position, normal and tangent and 4 bones per
// vertex through the packed kernels, against the generic strided ones.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mesh/MeshSkinning.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/MemorySerialization.h"

namespace
{
// At 65,000 the largest vertex index is 64,999, which still fits in 16 bits.
constexpr uint32_t kLoadVertices = 65000;
constexpr int kSkinVertices = 2000;
constexpr int kBones = 32;

// The static initialiser runs the registrations once, on the first call, and later calls only pass
// the guard. The class callbacks come after all three groups are registered. The skinning
// benchmarks never call this, as they work on plain arrays and create no objects.
void Start()
{
    static bool started = []
    {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterMeshClasses();
        CallClassRegisterCallbacks();
        return true;
    }();
    (void)started;
}

// Builds the stored bytes on the first call and keeps them for the rest of the run, so the load
// and the copy benchmark work on identical input and neither times the building.
const std::vector<uint8_t>& StoredMesh()
{
    static std::vector<uint8_t> bytes = []
    {
        Start();
        Mesh* mesh = CreateMeshObject();
        std::vector<Vector3f> positions(kLoadVertices), normals(kLoadVertices, Vector3f(0, 1, 0));
        std::vector<Vector2f> uvs(kLoadVertices);
        for (uint32_t v = 0; v < kLoadVertices; ++v)
        {
            // The vertices form a grid of 250 columns and 260 rows, with z cycling from 0 to 6.
            // Vertex 64,999 gets position (249, 259, 4), and both its texture coordinates stay
            // just below 1.
            positions[v] = Vector3f(float(v % 250), float(v / 250), float(v % 7));
            uvs[v] = Vector2f(float(v % 250) / 250, float(v / 250) / 260);
        }
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetNormals(normals.data(), normals.size());
        mesh->SetUV(0, uvs.data(), uvs.size());
        std::vector<int32_t> first, second;
        // Each step takes three fresh vertices, so no two triangles share one. The last triangle
        // starts at 64,995, leaving vertices 64,998 and 64,999 unused. The triangle starting at
        // 32,499 still goes to the first list, giving 10,834 triangles there and 10,832 in the
        // second.
        for (uint32_t v = 0; v + 2 < kLoadVertices; v += 3)
        {
            std::vector<int32_t>& target = v < kLoadVertices / 2 ? first : second;
            target.insert(target.end(), {int32_t(v), int32_t(v + 1), int32_t(v + 2)});
        }
        // The count comes first because the second list is assigned to submesh 1.
        mesh->SetSubMeshCount(2, false);
        mesh->SetTrianglesInt32(first.data(), uint32_t(first.size()), 0, kPrimitiveTriangles);
        mesh->SetTrianglesInt32(second.data(), uint32_t(second.size()), 1, kPrimitiveTriangles);
        std::vector<uint8_t> stored;
        WriteObjectToVector(*mesh, stored, 0);
        DestroySingleObject(mesh);
        return stored;
    }();
    return bytes;
}

void BM_LoadStoredMesh(benchmark::State& state)
{
    // Fetching the bytes also runs Start, which has to happen before the loop creates its first
    // mesh.
    const std::vector<uint8_t>& bytes = StoredMesh();
    for (auto _ : state)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObjectFromVector(*mesh, bytes, 0);
        mesh->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
        // Every iteration makes a new mesh, so it is destroyed here with the clock stopped;
        // creation, reading and awakening stay in the timed part.
        state.PauseTiming();
        DestroySingleObject(mesh);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadStoredMesh)->Unit(benchmark::kMicrosecond);

void BM_CopyStoredBytes(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = StoredMesh();
    for (auto _ : state)
    {
        // The vector is allocated and zero-filled before the copy and freed at the end of the
        // iteration, all of it timed along with the memcpy.
        std::vector<uint8_t> copy(bytes.size());
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CopyStoredBytes)->Unit(benchmark::kMicrosecond);

struct SkinSetup
{
    // Each vertex takes 10 floats: three for position, three for normal and four for tangent. The
    // source must stay declared before the destination, whose size is taken from it.
    std::vector<float> source, destination;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bones;

    SkinSetup() : source(size_t(kSkinVertices) * 10), destination(source.size()), influences(kSkinVertices), bones(kBones)
    {
        for (int v = 0; v < kSkinVertices; ++v)
        {
            const float f = float(v);
            const float vertex[10] = {f, f * 0.5f, -f, 0, 1, 0, 1, 0, 0, 1};
            std::memcpy(&source[size_t(v) * 10], vertex, sizeof vertex);
            for (int k = 0; k < 4; ++k)
            {
                influences[size_t(v)].weight[k] = 0.25f;
                // The steps of 7 give four different bones per vertex, wrapping at 32: vertex 30
                // uses bones 30, 5, 12 and 19. The four weights of 0.25 sum to 1.
                influences[size_t(v)].boneIndex[k] = (v + k * 7) % kBones;
            }
        }
        for (int b = 0; b < kBones; ++b)
            bones[size_t(b)].SetTranslate(Vector3f(float(b), 0, 1));
    }

    // The result points into this object's vectors, so the setup must outlive it and the vectors
    // must not be resized meanwhile.
    SkinMeshInfo Info()
    {
        SkinMeshInfo info;
        info.bonesPerVertex = 4;
        info.influences = influences.data();
        info.boneCount = kBones;
        info.boneMatrices = bones.data();
        info.source = source.data();
        info.destination = destination.data();
        // Strides and offsets are in bytes: 10 floats make 40, the normal follows 3 floats at 12
        // and the tangent 6 floats at 24. They must change together with the vertex layout in the
        // constructor.
        info.sourceStride = info.destinationStride = 40;
        info.normalOffset = 12;
        info.tangentOffset = 24;
        info.hasNormals = info.hasTangents = true;
        info.vertexCount = kSkinVertices;
        return info;
    }
};

void BM_SkinPacked4Bones(benchmark::State& state)
{
    SkinSetup setup;
    SkinMeshInfo info = setup.Info();
    for (auto _ : state)
    {
        SkinVerticesOptimized(info);
        // Nothing here reads the skinned vertices, so the compiler is made to assume that memory
        // is observed.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_SkinPacked4Bones)->Unit(benchmark::kMicrosecond);

void BM_SkinGeneric4Bones(benchmark::State& state)
{
    // A setup of its own with the same values as the packed run, so the two rates in vertices per
    // second compare directly.
    SkinSetup setup;
    SkinMeshInfo info = setup.Info();
    for (auto _ : state)
    {
        SkinVerticesGeneric(info);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_SkinGeneric4Bones)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
