#pragma once
// Transforms that write a renderer's vertices into a dynamic batch buffer, in the
// default interleaved layout of the channels present: position (12 bytes), normal (12),
// colour (4), first and second texture coordinates (8 each), tangent (16). Positions
// are transformed as points, normals and tangent directions by the upper 3x3 (no
// renormalisation); colours, texture coordinates and the tangent's w are copied.

#include <cstdint>

#include "Runtime/VertexData/VertexData.h"

class Matrix4x4f;

// sources are in vertex-channel order, null pointers for channels not wanted.
// multiStream tells that some channel lies in a stream other than stream 0 (the
// channels are then not one interleaved block). Interleaved layouts take the
// vectorised kernels, which use the 3x3 part as it is for directions; the
// general path divides it by the length of the matrix's first column.
void TransformVertexChannels(const StrideIterator sources[kVertexChannelCount], void* destination,
                             const Matrix4x4f& matrix, int vertexCount, bool multiStream);

// Sprite vertices are 20 bytes (position, texture coordinate). Writes position, then a
// normal when withNormals, the colour, the texture coordinate, then a tangent when both
// options are set.
void TransformSpriteVertices(const Matrix4x4f& matrix, const void* sourceVertices, int sourceByteCount, void* destination,
                             uint32_t color, bool withNormals, bool withTangents);
