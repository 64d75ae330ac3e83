/*
 * Transforms vertices from strided source memory into a tightly packed destination. One template
 * is instantiated for 18 channel and copy-size combinations and reached through a table, which
 * settles the per-vertex choices at compile time. Sprites have a fixed source layout and go
 * through one shared function behind three wrappers. The loops do not check the destination size,
 * so the caller must provide room for the chosen layout.
 */
#include "Runtime/Math/TransformVertexKernels.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Simd4f.h"

namespace vertex_kernels_detail
{
// Each vertex is written as position (12 bytes), normal (12), copied bytes and tangent (16), so
// <true, true, 8> yields 48 bytes. stride applies to all three sources and must be positive for
// the loop to end. copySource is not read when kCopyBytes is 0, nor tangentSource without
// kTangents.
template <bool kNormals, bool kTangents, int kCopyBytes>
void TransformVertices(const void* sourceBegin, const void* sourceEnd, const void* copySource, const Matrix4x4f& matrix,
                       void* destination, int stride, const void* tangentSource)
{
    Simd4fColumns m = LoadColumns(matrix.m_Data);
    const uint8_t* source = static_cast<const uint8_t*>(sourceBegin);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* copy = static_cast<const uint8_t*>(copySource);
    const uint8_t* tangent = static_cast<const uint8_t*>(tangentSource);
    uint8_t* out = static_cast<uint8_t*>(destination);
    // An incomplete last step still counts as a vertex: 50 bytes at stride 24 give three. An empty
    // range writes nothing.
    for (; source < end; source += stride)
    {
        float p[3];
        std::memcpy(p, source, sizeof p);
        Store3(out, TransformPointSimd(m, p));
        out += 12;
        if (kNormals)
        {
            float n[3];
            // The normal has to follow the position directly in the source, as it has no pointer
            // of its own.
            std::memcpy(n, source + 12, sizeof n);
            Store3(out, TransformDirectionSimd(m, n));
            out += 12;
        }
        if (kCopyBytes > 0)
        {
            std::memcpy(out, copy, kCopyBytes);
            copy += stride;
            out += kCopyBytes;
        }
        if (kTangents)
        {
            float t[4];
            std::memcpy(t, tangent, sizeof t);
            Store3(out, TransformDirectionSimd(m, t));
            // The fourth tangent component bypasses the matrix and is copied unchanged.
            std::memcpy(out + 12, &t[3], sizeof(float));
            tangent += stride;
            out += 16;
        }
    }
}

enum SpriteChannels
{
    kSpritePlain,
    kSpriteNormals,
    kSpriteNormalsAndTangents,
};

// Reads 20-byte vertices: the position, then 8 bytes that are copied as they are. The output takes
// 24, 36 or 52 bytes per vertex depending on channels.
void TransformSprite(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination,
                     uint32_t color, SpriteChannels channels)
{
    const int kSpriteStride = 20;
    Simd4fColumns m = LoadColumns(matrix.m_Data);
    // These hold for the whole run, so they are built once: the normal is the negated third column
    // and the tangent the first column with -1 as its fourth component. Both carry whatever scale
    // the matrix has.
    const float normal[3] = {-matrix.m_Data[8], -matrix.m_Data[9], -matrix.m_Data[10]};
    const float tangent[4] = {matrix.m_Data[0], matrix.m_Data[1], matrix.m_Data[2], -1.0f};
    const uint8_t* source = static_cast<const uint8_t*>(sourceBegin);
    const uint8_t* end = static_cast<const uint8_t*>(sourceEnd);
    uint8_t* out = static_cast<uint8_t*>(destination);
    for (; source < end; source += kSpriteStride)
    {
        float p[3];
        std::memcpy(p, source, sizeof p);
        Store3(out, TransformPointSimd(m, p));
        out += 12;
        if (channels != kSpritePlain)
        {
            std::memcpy(out, normal, sizeof normal);
            out += 12;
        }
        // The same color goes to every vertex, placed between the position or normal and the 8
        // copied bytes.
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, source + 12, 8);
        out += 12;
        if (channels == kSpriteNormalsAndTangents)
        {
            std::memcpy(out, tangent, sizeof tangent);
            out += 16;
        }
    }
}
}

using vertex_kernels_detail::TransformVertices;

// The index is 6 · group + kCopyBytes / 4, with group 0 for positions, 1 with normals and 2 with
// normals and tangents: <true, false, 8> sits at 6 + 2 = 8. Reordering entries silently changes
// what an index selects.
const TransformVertexKernel TransformVertexKernels[kTransformVertexKernelCount] = {
    TransformVertices<false, false, 0>, TransformVertices<false, false, 4>,  TransformVertices<false, false, 8>,
    TransformVertices<false, false, 12>, TransformVertices<false, false, 16>, TransformVertices<false, false, 20>,
    TransformVertices<true, false, 0>,  TransformVertices<true, false, 4>,   TransformVertices<true, false, 8>,
    TransformVertices<true, false, 12>, TransformVertices<true, false, 16>,  TransformVertices<true, false, 20>,
    TransformVertices<true, true, 0>,   TransformVertices<true, true, 4>,    TransformVertices<true, true, 8>,
    TransformVertices<true, true, 12>,  TransformVertices<true, true, 16>,   TransformVertices<true, true, 20>,
};

void TransformSpriteVertices(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color)
{
    vertex_kernels_detail::TransformSprite(sourceBegin, sourceEnd, matrix, destination, color, vertex_kernels_detail::kSpritePlain);
}

void TransformSpriteVerticesWithNormals(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color)
{
    vertex_kernels_detail::TransformSprite(sourceBegin, sourceEnd, matrix, destination, color, vertex_kernels_detail::kSpriteNormals);
}

// The largest sprite layout: four vertices fill 208 bytes.
void TransformSpriteVerticesWithTangents(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color)
{
    vertex_kernels_detail::TransformSprite(sourceBegin, sourceEnd, matrix, destination, color,
                                           vertex_kernels_detail::kSpriteNormalsAndTangents);
}
