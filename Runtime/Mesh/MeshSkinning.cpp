/*
 * Deforms a vertex block in up to two stages: blend shapes go into a temporary copy, then bone
 * matrices carry that copy, or the source itself, into the destination. DeformSkinnedMesh picks
 * the stages from the counts in SkinMeshInfo, tries the packed kernels first and falls back to the
 * strided loop when they decline. SkinMeshJob wraps it in the signature of a job, and
 * InstallSkinMeshJob hands that to the device. The normal recalculation stands apart and shares no
 * state with the skinning.
 */
#include "Runtime/Mesh/MeshSkinning.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/SkinVertices.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mesh/MeshSkinData.h"

namespace meshskinning_detail
{
// Three floats for the position, three more for the normal and four for the tangent: 12, 12 + 12
// and 24 + 16 bytes.
constexpr int kPositionBytes = 12;
constexpr int kPositionNormalBytes = 24;
constexpr int kPositionNormalTangentBytes = 40;

Vector3f Read3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Write3(uint8_t* p, const Vector3f& v)
{
    std::memcpy(p, &v, sizeof v);
}

// The weighted sum of the vertex's bone matrices.
Matrix4x4f BlendedMatrix(const SkinMeshInfo& info, int vertex)
{
    const Matrix4x4f* bones = info.boneMatrices;
    Matrix4x4f m;
    // With one bone per vertex the influences are bare indices without weights, so the matrix is
    // returned unblended.
    if (info.bonesPerVertex == 1)
        return bones[static_cast<const int32_t*>(info.influences)[vertex]];
    const int count = info.bonesPerVertex;
    const float* weights;
    const int32_t* indices;
    // bonesPerVertex decides the type behind the untyped influences pointer; the wrong type would
    // step through the array with the wrong size.
    if (count == 2)
    {
        const BoneInfluence2& in = static_cast<const BoneInfluence2*>(info.influences)[vertex];
        weights = in.weight;
        indices = in.boneIndex;
    }
    else
    {
        const BoneInfluence& in = static_cast<const BoneInfluence*>(info.influences)[vertex];
        weights = in.weight;
        indices = in.boneIndex;
    }
    // Weights are used as given, not normalised: 0.5 and 0.25 yield a matrix whose elements sum to
    // only three quarters of a full blend. Each index has to lie within boneMatrices, even where
    // its weight is 0, because the matrix is read all the same.
    for (int e = 0; e < 16; ++e)
    {
        float sum = 0;
        for (int k = 0; k < count; ++k)
            sum += weights[k] * bones[indices[k]][e];
        m[e] = sum;
    }
    return m;
}

// Packed means that both strides equal the layout size and each channel starts where the one
// before ends. Position and normal with a stride of 24 and the normal at 12 qualify; a stride of
// 32 does not. layoutBytes is set in either case.
bool IsPacked(const SkinMeshInfo& info, int& layoutBytes)
{
    layoutBytes = !info.hasNormals ? kPositionBytes : info.hasTangents ? kPositionNormalTangentBytes : kPositionNormalBytes;
    return info.sourceStride == layoutBytes && info.destinationStride == layoutBytes &&
           (!info.hasNormals || info.normalOffset == kPositionBytes) &&
           (!info.hasTangents || info.tangentOffset == kPositionNormalBytes);
}
}

using namespace meshskinning_detail;

void SkinVerticesGeneric(SkinMeshInfo& info)
{
    // For any other bone count the destination is left untouched.
    if (info.bonesPerVertex != 1 && info.bonesPerVertex != 2 && info.bonesPerVertex != 4)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(info.source);
    uint8_t* out = static_cast<uint8_t*>(info.destination);
    const bool normals = info.hasNormals;
    // Tangents are skinned only along with normals; given tangents alone, this loop writes just
    // positions.
    const bool tangents = normals && info.hasTangents;
    for (int v = 0; v < info.vertexCount; ++v)
    {
        // Source and destination step by their own strides but share the channel offsets.
        // Destination bytes outside the skinned channels are not written.
        const uint8_t* src = in + size_t(v) * info.sourceStride;
        uint8_t* dst = out + size_t(v) * info.destinationStride;
        const Matrix4x4f m = BlendedMatrix(info, v);
        Write3(dst, m.MultiplyPoint3(Read3(src)));
        // Directions use a different transform from positions. The result is not renormalised
        // here, so a blended matrix can change its length.
        if (normals)
            Write3(dst + info.normalOffset, m.MultiplyVector3(Read3(src + info.normalOffset)));
        if (tangents)
        {
            Write3(dst + info.tangentOffset, m.MultiplyVector3(Read3(src + info.tangentOffset)));
            // The fourth tangent component is carried over unchanged, since the matrix applies to
            // the first three only.
            std::memcpy(dst + info.tangentOffset + 12, src + info.tangentOffset + 12, 4);
        }
    }
}

bool SkinVerticesOptimized(SkinMeshInfo& info)
{
    // A false result sends DeformSkinnedMesh to SkinVerticesGeneric.
    if (info.hasTangents && !info.hasNormals)
        return false;
    int layoutBytes = 0;
    // Interleaved streams with other channels between go through the strided kernels.
    if (!IsPacked(info, layoutBytes))
        return false;
    const Matrix4x4f* bones = info.boneMatrices;
    const uint8_t* begin = static_cast<const uint8_t*>(info.source);
    const uint8_t* end = begin + size_t(info.sourceStride) * info.vertexCount;
    void* out = info.destination;
    const bool tangents = info.hasTangents;
    const bool normals = info.hasNormals;
    // Within each case tangents are tested first: the check above has made sure that tangents come
    // with normals, so that kernel covers all three channels.
    switch (info.bonesPerVertex)
    {
    case 1:
    {
        const auto* influences = static_cast<const int32_t*>(info.influences);
        if (tangents)
            SkinVertices1BonePosNormalTangent(bones, begin, end, influences, out);
        else if (normals)
            SkinVertices1BonePosNormal(bones, begin, end, influences, out);
        else
            SkinVertices1BonePos(bones, begin, end, influences, out);
        break;
    }
    case 2:
    {
        const auto* influences = static_cast<const BoneInfluence2*>(info.influences);
        if (tangents)
            SkinVertices2BonesPosNormalTangent(bones, begin, end, influences, out);
        else if (normals)
            SkinVertices2BonesPosNormal(bones, begin, end, influences, out);
        else
            SkinVertices2BonesPos(bones, begin, end, influences, out);
        break;
    }
    case 4:
    {
        const auto* influences = static_cast<const BoneInfluence4*>(info.influences);
        if (tangents)
            SkinVertices4BonesPosNormalTangent(bones, begin, end, influences, out);
        else if (normals)
            SkinVertices4BonesPosNormal(bones, begin, end, influences, out);
        else
            SkinVertices4BonesPos(bones, begin, end, influences, out);
        break;
    }
    default:
        break;
    }
    return true;
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    // A negative vertex count is treated as 0; cast directly to size_t, -1 would turn into an
    // enormous size.
    const size_t bytes = size_t(info.sourceStride) * size_t(info.vertexCount > 0 ? info.vertexCount : 0);
    const bool bones = info.boneCount > 0;
    const bool weights = info.blendShapeWeightCount > 0 && info.blendShapeData != nullptr;
    // With nothing to deform the block is copied as it is, in the source's stride, so the
    // destination must share that layout.
    if (!bones && !weights)
    {
        if (bytes > 0)
            std::memcpy(info.destination, info.source, bytes);
        return;
    }
    void* blended = nullptr;
    if (weights)
    {
        // Blend shapes write into a buffer of their own, which leaves the source unchanged and
        // gives the bone stage a separate input. Each path from here on has to free it.
        blended = AllocateWithLabel(bytes + 16, 16, kMemTempAlloc);
        BlendShapeSkinSource source;
        source.vertices = static_cast<const uint8_t*>(info.source);
        source.vertexCount = info.vertexCount;
        source.stride = info.sourceStride;
        source.normalOffset = info.normalOffset;
        source.tangentOffset = info.tangentOffset;
        source.hasNormals = info.hasNormals;
        source.hasTangents = info.hasTangents;
        source.channelWeights = info.blendShapeWeights;
        source.channelWeightCount = info.blendShapeWeightCount;
        source.blendShapes = static_cast<const BlendShapeData*>(info.blendShapeData);
        ApplyBlendShapes(source, static_cast<uint8_t*>(blended));
        // Without bones the blended copy is already the result, so it is moved out and freed on
        // this early exit.
        if (!bones)
        {
            std::memcpy(info.destination, blended, bytes);
            FreeWithLabel(blended, kMemTempAlloc);
            return;
        }
    }
    // The source is redirected in a local copy, so the caller's info never points at the temporary
    // buffer, which is freed below.
    SkinMeshInfo pass = info;
    if (blended != nullptr)
        pass.source = blended;
    if (!SkinVerticesOptimized(pass))
        SkinVerticesGeneric(pass);
    if (blended != nullptr)
        FreeWithLabel(blended, kMemTempAlloc);
}

// The work is done before this returns, so info and the buffers it names must stay alive until
// then.
void* SkinMeshJob(void* info)
{
    DeformSkinnedMesh(*static_cast<SkinMeshInfo*>(info));
    return nullptr;
}

void RecalculateNormalsFromTriangles(const Vector3f* positions, const uint32_t* triangles, int vertexCount,
                                     int triangleCount, Vector3f* normals)
{
    for (int v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f(0, 0, 0);
    for (int t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = triangles[3 * t], i1 = triangles[3 * t + 1], i2 = triangles[3 * t + 2];
        if (i0 >= uint32_t(vertexCount) || i1 >= uint32_t(vertexCount) || i2 >= uint32_t(vertexCount))
            continue;
        // The cross product's length is twice the triangle's area, so large faces count for more.
        // Corners (0,0,0), (2,0,0) and (0,3,0) give (0,0,6) for an area of 3.
        const Vector3f n = Cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
        normals[i0] = normals[i0] + n;
        normals[i1] = normals[i1] + n;
        normals[i2] = normals[i2] + n;
    }
    for (int v = 0; v < vertexCount; ++v)
    {
        const float squared = SqrMagnitude(normals[v]);
        // Besides unused vertices, those whose face normals cancel out or come only from triangles
        // without area have a zero sum; the test avoids dividing by zero.
        if (squared != 0)
            normals[v] = normals[v] * (1.0f / std::sqrt(squared));
    }
}

void InstallSkinMeshJob()
{
    SetSkinMeshJob(&SkinMeshJob);
}
