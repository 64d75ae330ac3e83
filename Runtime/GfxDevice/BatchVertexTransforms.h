#pragma once
// Transforms that write a renderer's vertices into a dynamic batch buffer, in the
// default interleaved layout of the channels present: position (12 bytes), normal (12),
// colour (4), first and second texture coordinates (8 each), tangent (16). Positions
// are transformed as points, normals and tangent directions by the upper 3x3 (no
// renormalisation); colours, texture coordinates and the tangent's w are copied.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannels.h"

class Matrix4x4f;

struct StridedVertexSource
{
    const uint8_t* data = nullptr; // null: the channel is absent
    int stride = 0;
};

// sources are in vertex-channel order. multiStream tells that some channel lies in a
// stream other than stream 0 (the channels are then not one interleaved block).
void TransformStridedVertices(const StridedVertexSource sources[kVertexChannelCount], void* destination,
                              const Matrix4x4f& matrix, int vertexCount, bool multiStream);

// Sprite vertices are 20 bytes (position, texture coordinate). Writes position, then a
// normal when withNormals, the colour, the texture coordinate, then a tangent when both
// options are set.
void TransformSpriteStream(void* destination, const void* sourceVertices, int sourceByteCount,
                           const Matrix4x4f& matrix, uint32_t color, bool withNormals, bool withTangents);
