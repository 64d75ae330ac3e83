// One frame's skinning pass of 50 visible skinned mesh renderers of 2,000 vertices (position,
// normal, tangent; 4 bones per vertex, 4 bones each) through UpdateAllSkinnedMeshes, with no job
// workers and with 4, against one thread running the same skinning kernel over the same vertices
// in a plain loop in the same run. Aims: at most 1.2 times the plain loop with 0 workers, at most
// 0.5 times with 4.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdarg>
#include <vector>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mesh/MeshSkinning.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/MeshRenderer/Tests/SkinnedTestSupport.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"

namespace
{
constexpr int kRenderers = 50;
constexpr int kVertices = 2000;
// Bones per renderer and influence slots per vertex at once, since the weight loop fills slot b
// with bone b. The 4s given to SetQuality, bonesPerVertex and GetBoneWeights are written out
// separately and must change together with it.
constexpr int kBones = 4;

// Installed as the console print hook by GetScene, it drops the text so that engine logging does
// not mix with the benchmark's report.
int Quiet(int, const char*, va_list) { return 0; }

// 2,000 vertices along a bent strip with normals and tangents, each weighted to all four bones.
Mesh* MakeMesh()
{
    Mesh* mesh = CreateMeshObject();
    std::vector<Vector3f> positions(kVertices), normals(kVertices, Vector3f(0, 1, 0));
    // A grid of 40 columns and 50 rows: vertex 85 is column 5, row 2, so x is 0.5 and y is 0.2,
    // with the sine of its index as z.
    for (int v = 0; v < kVertices; ++v)
        positions[size_t(v)] = Vector3f(float(v % 40) * 0.1f, float(v / 40) * 0.1f, std::sin(float(v)));
    mesh->SetVertices(positions.data(), positions.size());
    mesh->SetNormals(normals.data(), normals.size());
    // The mask keeps the channels already set and adds the tangent one. The iterator below is
    // taken only afterwards, because the tangent channel has no place in the vertex data before
    // this call.
    mesh->FormatVertices(kVertices, mesh->GetAvailableChannels() | (1u << kVertexChannelTangent));
    const StrideIterator tangents = mesh->GetVertexDataForEditing().MakeChannelIterator(kVertexChannelTangent);
    for (int v = 0; v < kVertices; ++v)
    {
        const float tangent[4] = {1, 0, 0, 1};
        std::memcpy(tangents.pointer + size_t(v) * size_t(tangents.stride), tangent, sizeof tangent);
    }
    std::vector<int32_t> triangles;
    // Each even v makes a triangle with its right neighbour and the vertex one row up. An even
    // column is at most 38, so v + 1 stays in the same row. The last v is 1958, whose largest
    // index, 1998, is still inside the 2,000 vertices.
    for (int v = 0; v + 41 < kVertices; v += 2)
        triangles.insert(triangles.end(), {v, v + 1, v + 40});
    mesh->SetTrianglesInt32(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles);
    std::vector<BoneInfluence> skin(kVertices);
    for (int v = 0; v < kVertices; ++v)
        for (int b = 0; b < kBones; ++b)
        {
            // The four weights 0.1, 0.167, 0.233 and 0.3 rotate with the vertex: vertex 0 gives
            // bone 0 the 0.1, vertex 1 gives it to bone 3. None is zero, so all four bones count
            // for every vertex.
            skin[size_t(v)].weight[b] = 0.1f + 0.2f * float((v + b) % 4) / 3.0f;
            skin[size_t(v)].boneIndex[b] = b;
        }
    mesh->SetBoneWeights(skin.data(), skin.size());
    std::vector<Matrix4x4f> bindPoses(kBones);
    // Undoes the x offset GetScene gives bone b: bone 2 stands at x = 2 and its bind pose moves by
    // -2, leaving its turn and the renderer's height offset as the deformation.
    for (int b = 0; b < kBones; ++b)
        bindPoses[size_t(b)].SetTranslate(Vector3f(-float(b), 0, 0));
    mesh->SetBindposes(bindPoses.data(), bindPoses.size());
    mesh->RecalculateBounds();
    return mesh;
}

// What both benchmarks share. Each plain info points into a buffer of plainDestinations and into
// its mesh's vertex data, so neither may be resized or reformatted once the infos are filled.
// Growing the outer vector is harmless: the inner vectors are moved and keep their buffers.
struct Scene
{
    skinnedtests::ScopedSkinningDevice device;
    std::vector<Mesh*> meshes;
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<SkinMeshInfo> plainInfos;
    std::vector<std::vector<uint8_t>> plainDestinations;
};

// Built on the first call, whichever benchmark makes it, and kept until the process ends.
// Registration, callbacks and the message table come in this order before the first mesh or game
// object is made.
Scene& GetScene()
{
    static Scene* scene = [] {
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterSkinnedMeshRendererClass();
        CallClassRegisterCallbacks();
        InitComponentMessages();
        CreateMessageHandlerTable();
        CallClassInitCallbacks();
        BuildMessageHandlerTable();
        auto* made = new Scene();
        for (int r = 0; r < kRenderers; ++r)
        {
            Mesh* mesh = MakeMesh();
            made->meshes.push_back(mesh);
            GameObject& body = CreateGameObjectWithComponents("body", {"Transform", "SkinnedMeshRenderer"});
            auto* renderer =
                static_cast<SkinnedMeshRenderer*>(body.QueryComponentExactClass(kSkinnedMeshRendererClassID));
            std::vector<int32_t> bones;
            for (int b = 0; b < kBones; ++b)
            {
                GameObject& bone = CreateGameObjectWithComponents("bone", {"Transform"});
                auto* transform = static_cast<Transform*>(bone.QueryTransform());
                transform->SetLocalPosition(Vector3f(float(b), 0.1f * float(r), 0));
                transform->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.2f * float(b)));
                bones.push_back(transform->GetInstanceID());
            }
            renderer->SetSharedMesh(mesh->GetInstanceID());
            renderer->SetBones(bones);
            renderer->SetQuality(4);
            // No camera culls in this benchmark, so each renderer is told by hand that it is
            // visible.
            renderer->RendererBecameVisible();
            made->renderers.push_back(renderer);

            // The same vertices and matrices for the plain loop.
            SkinMeshInfo info;
            info.boneCount = kBones;
            info.Allocate();
            for (int b = 0; b < kBones; ++b)
            {
                // The matrices are taken once, which suffices because the bones are not moved
                // after this. The bind pose applies to a vertex first, then the bone's world
                // matrix.
                Matrix4x4f pose = static_cast<Transform*>(PPtr<Transform>(bones[size_t(b)]).Get())->GetLocalToWorldMatrix();
                info.boneMatrices[b] = pose * mesh->GetBindPoses()[size_t(b)];
            }
            const VertexData& data = mesh->GetVertexData();
            const StreamInfo& stream = data.GetStream(0);
            info.bonesPerVertex = 4;
            info.influences = mesh->GetBoneWeights(4);
            info.source = data.GetDataPtr() + stream.offset;
            // The output keeps the source's interleaved layout, so one stride serves both sides,
            // and the destination needs stride times 2,000 bytes.
            info.sourceStride = info.destinationStride = stream.stride;
            info.vertexCount = kVertices;
            info.hasNormals = info.hasTangents = true;
            info.normalOffset = int(data.GetChannel(kVertexChannelNormal).offset);
            info.tangentOffset = int(data.GetChannel(kVertexChannelTangent).offset);
            made->plainDestinations.emplace_back(size_t(stream.stride) * kVertices);
            info.destination = made->plainDestinations.back().data();
            made->plainInfos.push_back(info);
        }
        return made;
    }();
    return *scene;
}

// The scene is fetched before the timed loop, so building it is not measured. Items are vertices:
// 50 times 2,000 makes 100,000 per iteration.
void BM_PlainSkinningLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        for (SkinMeshInfo& info : scene.plainInfos)
            DeformSkinnedMesh(info);
        benchmark::DoNotOptimize(scene.plainDestinations.back().data());
    }
    state.SetItemsProcessed(state.iterations() * kRenderers * kVertices);
}
BENCHMARK(BM_PlainSkinningLoop)->Unit(benchmark::kMicrosecond);

void BM_UpdateAllSkinnedMeshes(benchmark::State& state)
{
    GetScene();
    const int workers = int(state.range(0));
    // With 0 workers no scheduler is created. Otherwise it is made and destroyed outside the timed
    // loop, in a pair, because the library may call this function several times with growing
    // iteration counts.
    if (workers > 0)
        CreateJobScheduler(workers);
    std::vector<SkinnedMeshRenderer*> processed;
    for (auto _ : state)
    {
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &processed);
        benchmark::DoNotOptimize(processed.data());
    }
    // Guards against timing a pass that skipped renderers. It relies on each pass replacing the
    // list: if passes appended, two iterations would leave 100 entries and fail here.
    if (processed.size() != size_t(kRenderers))
        state.SkipWithError("not every renderer was skinned");
    if (workers > 0)
        DestroyJobScheduler();
    state.SetItemsProcessed(state.iterations() * kRenderers * kVertices);
}
// Wall-clock time, because the default CPU time covers the main thread alone and would leave out
// the work done by the 4 workers.
BENCHMARK(BM_UpdateAllSkinnedMeshes)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
