#pragma once
// Vectorised transformation of interleaved vertex streams by one matrix, for combining many
// small meshes into one buffer. A point is transformed by M × (p, 1), a direction by the upper
// 3x3 of M (no renormalisation, no inverse transpose).

#include <cstdint>

class Matrix4x4f;

// For each source vertex from sourceBegin (advancing by stride until sourceEnd) the destination
// receives, tightly packed: the transformed position (12 bytes); in the normal and tangent groups
// the transformed normal that follows the position (12 bytes); k bytes copied from copySource
// (same stride); in the tangent group the tangent from tangentSource (same stride), xyz
// transformed and w copied (16 bytes). Entries that need no copy or tangent source ignore them.
typedef void (*TransformVertexKernel)(const void* sourceBegin, const void* sourceEnd, const void* copySource,
                                      const Matrix4x4f& matrix, void* destination, int stride, const void* tangentSource);

enum
{
    kTransformVertexKernelGroupSize = 6, // k = 0, 4, 8, 12, 16, 20 bytes copied
    kTransformVertexKernelCount = 18,    // position; position and normal; position, normal and tangent
};

// Index within a group: (colour ? 1 : 0) + (first texture coordinate ? 2 : 0) + (second ? 2 : 0).
extern const TransformVertexKernel TransformVertexKernels[kTransformVertexKernelCount];

inline int TransformVertexKernelIndex(bool normals, bool tangents, int copiedBytes)
{
    int group = tangents ? 2 : (normals ? 1 : 0);
    return group * kTransformVertexKernelGroupSize + copiedBytes / 4;
}

// Sprite vertices are 20 bytes: position and texture coordinate; sourceEnd = begin + 20 × count.
// Out: position, colour, texture coordinate (24 bytes).
void TransformSpriteVertices(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color);
// Out: position, normal (−M's third column), colour, texture coordinate (36 bytes).
void TransformSpriteVerticesWithNormals(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color);
// As the previous, then the tangent (M's first column, w = −1) (52 bytes).
void TransformSpriteVerticesWithTangents(const void* sourceBegin, const void* sourceEnd, const Matrix4x4f& matrix, void* destination, uint32_t color);
