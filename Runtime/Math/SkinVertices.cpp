/*
 * Deforms packed vertices by bone matrices on the CPU. Each public function fixes an influence
 * type and a channel set, then calls one template loop; the influence type selects the overload
 * that builds the vertex's matrix. That matrix transforms the position with translation and the
 * normal and tangent without it, and the results are written at the same offsets as in the source.
 * The influence array advances in step with the vertices, so it needs one entry for each.
 */
#include "Runtime/Math/SkinVertices.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Simd4f.h"

namespace skin_vertices_detail
{
// Each value is the vertex size in bytes and doubles as the stride: 3, 6 or 10 floats. The loop
// compares them by size, so a richer layout must keep a larger value.
enum SkinChannels
{
    kSkinPositions = 12,
    kSkinPositionsNormals = 24,
    kSkinPositionsNormalsTangents = 40,
};

// A single bone has no weight, so its matrix is used unscaled.
Simd4fColumns BlendedMatrix(const Matrix4x4f* bones, const int32_t& boneIndex)
{
    return LoadColumns(bones[boneIndex].m_Data);
}

// The weights are not renormalised: if they sum to 0.9, the translation and the rest of the matrix
// shrink to 0.9 as well.
Simd4fColumns BlendedMatrix(const Matrix4x4f* bones, const BoneInfluence2& influence)
{
    Simd4fColumns a = LoadColumns(bones[influence.boneIndex[0]].m_Data);
    Simd4fColumns b = LoadColumns(bones[influence.boneIndex[1]].m_Data);
    Simd4f wa = Splat(influence.weight[0]), wb = Splat(influence.weight[1]);
    return Simd4fColumns{a.c0 * wa + b.c0 * wb, a.c1 * wa + b.c1 * wb, a.c2 * wa + b.c2 * wb, a.c3 * wa + b.c3 * wb};
}

Simd4fColumns BlendedMatrix(const Matrix4x4f* bones, const BoneInfluence4& influence)
{
    Simd4fColumns sum{Zero4(), Zero4(), Zero4(), Zero4()};
    // All four matrices are loaded whatever their weights, so even a slot with weight 0 needs a
    // valid bone index.
    for (int k = 0; k < 4; ++k)
    {
        Simd4fColumns m = LoadColumns(bones[influence.boneIndex[k]].m_Data);
        Simd4f w = Splat(influence.weight[k]);
        if (k == 0)
        {
            // The first bone starts the sum directly instead of being added to zero, leaving the
            // same left-to-right order of additions as the two-bone overload.
            sum = Simd4fColumns{m.c0 * w, m.c1 * w, m.c2 * w, m.c3 * w};
            continue;
        }
        sum.c0 = sum.c0 + m.c0 * w;
        sum.c1 = sum.c1 + m.c1 * w;
        sum.c2 = sum.c2 + m.c2 * w;
        sum.c3 = sum.c3 + m.c3 * w;
    }
    return sum;
}

// The source range must hold a whole number of vertices, since the loop tests only the start of
// each one; an empty range writes nothing. Directions use the same blended matrix as positions and
// are not normalised afterwards, so scale in the bones changes their length.
template <class Influence>
void Skin(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const Influence* influences,
          void* destination, SkinChannels channels)
{
    const int stride = channels;
    const uint8_t* source = static_cast<const uint8_t*>(sourceBegin);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (; source < end; source += stride, out += stride, ++influences)
    {
        Simd4fColumns m = BlendedMatrix(bones, *influences);
        // Room for the largest layout, 40 bytes. The vertex is copied in full before any output is
        // stored, so source and destination may be the same buffer. The copy also removes any
        // alignment demand on the source.
        float v[10];
        std::memcpy(v, source, size_t(stride));
        // Three-lane stores matter here: a four-lane store would run 4 bytes past the end of a
        // position-only buffer at the last vertex.
        Store3(out, TransformPointSimd(m, v));
        if (channels >= kSkinPositionsNormals)
            Store3(out + 12, TransformDirectionSimd(m, v + 3));
        if (channels == kSkinPositionsNormalsTangents)
        {
            Store3(out + 24, TransformDirectionSimd(m, v + 6));
            // The tangent's fourth float is carried over unchanged, because a matrix transform
            // applies only to its first three.
            std::memcpy(out + 36, &v[9], sizeof(float));
        }
    }
}
}

using namespace skin_vertices_detail;

void SkinVertices1BonePos(const Matrix4x4f* bones, const void* begin, const void* end, const int32_t* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositions);
}
void SkinVertices1BonePosNormal(const Matrix4x4f* bones, const void* begin, const void* end, const int32_t* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositionsNormals);
}
void SkinVertices1BonePosNormalTangent(const Matrix4x4f* bones, const void* begin, const void* end, const int32_t* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositionsNormalsTangents);
}

void SkinVertices2BonesPos(const Matrix4x4f* bones, const void* begin, const void* end, const BoneInfluence2* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositions);
}
void SkinVertices2BonesPosNormal(const Matrix4x4f* bones, const void* begin, const void* end, const BoneInfluence2* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositionsNormals);
}
void SkinVertices2BonesPosNormalTangent(const Matrix4x4f* bones, const void* begin, const void* end, const BoneInfluence2* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositionsNormalsTangents);
}

void SkinVertices4BonesPos(const Matrix4x4f* bones, const void* begin, const void* end, const BoneInfluence4* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositions);
}
void SkinVertices4BonesPosNormal(const Matrix4x4f* bones, const void* begin, const void* end, const BoneInfluence4* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositionsNormals);
}
void SkinVertices4BonesPosNormalTangent(const Matrix4x4f* bones, const void* begin, const void* end, const BoneInfluence4* influences, void* destination)
{
    Skin(bones, begin, end, influences, destination, kSkinPositionsNormalsTangents);
}
