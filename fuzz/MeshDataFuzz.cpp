// Reads meshes (plain and compressed stored forms), vertex blocks and packed
// vectors from arbitrary bytes, then runs what drawing and skinning run on
// whatever loads: bounds, triangles, bone boxes, blend shapes and CPU
// skinning, the device record and the batching transform. Meshes come from
// level files and downloaded bundles, so any crash or sanitizer report is a
// finding. The first byte picks the reader.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/BatchBufferRoutines.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/CompressedMesh.h"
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
int Quiet(int, const char*, va_list)
{
    return 0;
}

// Stops after the register callbacks: no manager is created and no init callbacks run.
void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterMeshClasses();
    CallClassRegisterCallbacks();
}

// Gives a bare vertex block the TransferRead that ReadObjectFromVector needs, so it can be read
// without a mesh around it.
struct StoredVertexData
{
    VertexData data;
    void TransferRead(BinaryReadTransfer& transfer) { data.Transfer(transfer); }
};

// The integers are read from where the floats ended, so a changed float vector also shifts what
// the integers see.
struct StoredPackedVectors
{
    PackedFloatVector floats;
    PackedIntVector ints;
    void TransferRead(BinaryReadTransfer& transfer)
    {
        floats.Transfer(transfer);
        ints.Transfer(transfer);
    }
};

// Transforms the second half of the block, so that the first vertex is usually not 0.
void Batch(const VertexData& data)
{
    const uint32_t count = data.GetVertexCount();
    // More vertices than 16-bit indices reach never get batched.
    if (data.GetDataPtr() == nullptr || count == 0 || count > Mesh::kMaxVertexCount + 1)
        return;
    // 5 vertices give first 2 and batched 3; a single one gives 0 and 1, so batched is never 0.
    const uint32_t first = count / 2, batched = count - first;
    // TransformBatchVertices isn't told the size of out, so the buffer must hold all it writes: 3
    // vertices get 3 * 60 + 16 = 196 bytes.
    std::vector<uint8_t> out(size_t(batched) * 60 + 16);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    TransformBatchVertices(out.data(), matrix, data, int(first), int(batched), data.GetChannelMask());
}

// Skins the mesh's first vertex stream with 1, 2 and 4 bones per vertex, using the bind poses as
// the bone matrices.
void Skin(Mesh& mesh)
{
    const VertexData& data = mesh.GetVertexData();
    if (data.GetDataPtr() == nullptr || mesh.GetSkin().empty() || mesh.GetBindPoses().empty())
        return;
    const StreamInfo& stream = data.GetStream(0);
    // Sized for stream 0 alone, as destination starts at the front of out: a stride of 32 and 10
    // vertices give 336 bytes. The cast keeps the product from wrapping at 32 bits.
    std::vector<uint8_t> out(size_t(stream.stride) * data.GetVertexCount() + 16);
    std::vector<float> weights(mesh.GetBlendShapeData().channels.size(), 60.0f);
    for (int bones : {1, 2, 4})
    {
        SkinMeshInfo info;
        info.bonesPerVertex = bones;
        info.influences = mesh.GetBoneWeights(bones);
        info.boneCount = int32_t(mesh.GetBindPoses().size());
        info.blendShapeWeightCount = int32_t(weights.size());
        // Allocate takes no arguments, so the bone and blend shape counts must be set before it;
        // the arrays filled below exist only after it.
        info.Allocate();
        for (int b = 0; b < info.boneCount; ++b)
            info.boneMatrices[b] = mesh.GetBindPoses()[size_t(b)];
        if (!weights.empty())
            std::memcpy(info.blendShapeWeights, weights.data(), weights.size() * sizeof(float));
        info.blendShapeData = &mesh.GetBlendShapeData();
        info.source = data.GetDataPtr() + stream.offset;
        info.destination = out.data();
        info.sourceStride = info.destinationStride = stream.stride;
        // Source and destination cover stream 0 only, so normals or tangents kept in another
        // stream count as absent.
        info.hasNormals = data.HasChannel(kVertexChannelNormal) && data.GetChannel(kVertexChannelNormal).stream == 0;
        info.hasTangents = data.HasChannel(kVertexChannelTangent) && data.GetChannel(kVertexChannelTangent).stream == 0;
        info.normalOffset = data.GetChannel(kVertexChannelNormal).offset;
        info.tangentOffset = data.GetChannel(kVertexChannelTangent).offset;
        info.vertexCount = int32_t(data.GetVertexCount());
        // Only float channels of the skinned stream can be skinned.
        auto isFloat = [&](int channel, int dimension)
        {
            const ChannelInfo& c = data.GetChannel(channel);
            return c.format == kChannelFormatFloat && c.dimension >= dimension;
        };
        // A channel marked absent doesn't matter, but a present one must be wide enough: tangents
        // of three floats in stream 0 stop the skinning, while the same tangents in stream 1
        // don't.
        const bool floats = isFloat(kVertexChannelVertex, 3) && (!info.hasNormals || isFloat(kVertexChannelNormal, 3)) &&
                            (!info.hasTangents || isFloat(kVertexChannelTangent, 4));
        if (floats && data.GetChannel(kVertexChannelVertex).stream == 0)
            DeformSkinnedMesh(info);
        // Reached even when skinning was skipped, so every Allocate is paired with a Release.
        info.Release();
    }
}

// The result of the read isn't checked: the calls below run on whatever state it left in the mesh.
void ExerciseMesh(const uint8_t* bytes, size_t size, uint32_t flags)
{
    Mesh* mesh = CreateMeshObject();
    if (mesh == nullptr)
        return;
    ReadObjectFromVector(*mesh, std::vector<uint8_t>(bytes, bytes + size), flags);
    mesh->RecalculateBounds();
    std::vector<uint32_t> triangles;
    mesh->GetAllTriangles(triangles);
    mesh->GetPrimitiveCount();
    mesh->GetCachedBoneBounds();
    Skin(*mesh);
    Batch(mesh->GetVertexData());
    // A second vertex block, filled by the mesh with all channels asked for, goes through the same
    // batching as the stored one. It is used only while the mesh is alive.
    VertexData record;
    mesh->GetVertexBufferData(record, kAllChannelsMask);
    Batch(record);
    DestroySingleObject(mesh);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    if (size == 0)
        return 0;
    // 0 and 1 read a mesh, without and with the clone flag, 2 a vertex block and 3 the packed
    // vectors: a first byte of 6 gives 2. An input of one byte reads from empty data.
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    const std::vector<uint8_t> bytes(data, data + size);
    if (mode == 0 || mode == 1)
        ExerciseMesh(data, size, mode == 1 ? uint32_t(kCloneTransferFlag) : 0u);
    else if (mode == 2)
    {
        StoredVertexData stored;
        ReadObjectFromVector(stored, bytes, 0);
        Batch(stored.data);
    }
    else
    {
        StoredPackedVectors stored;
        ReadObjectFromVector(stored, bytes, 0);
        // The item count comes from the input and sizes the output, so it is held below 1048576,
        // which keeps the array under 4 MB. Inconsistent vectors are never unpacked.
        if (stored.floats.IsConsistent() && stored.floats.m_NumItems < (1u << 20))
        {
            std::vector<float> floats(stored.floats.m_NumItems);
            stored.floats.UnpackFloats(floats.data(), 1, 4, 0, -1);
        }
        // Checked apart from the floats, so a refused float vector doesn't keep the integers from
        // being unpacked.
        if (stored.ints.IsConsistent() && stored.ints.m_NumItems < (1u << 20))
        {
            std::vector<uint32_t> ints(stored.ints.m_NumItems);
            stored.ints.UnpackInts(ints.data());
        }
    }
    return 0;
}
