#pragma once
// Building blocks with which the device and the sprite renderer fill the index and
// vertex buffers of a batch. Indices are 16-bit; no routine checks capacity: callers
// size their buffers for every index written, the strip-joining ones included.

#include <cstdint>

#include "Runtime/Math/ColorRGBA32.h"

class Matrix4x4f;
class VertexData;

// Appends sourceCount indices at buffer[indexCount] and advances indexCount. Strips
// are joined with two degenerate triangles when the buffer already holds indices, and
// an odd strip gets its last index repeated so the next strip keeps its winding.
void AppendBatchIndices(uint16_t* buffer, int& indexCount, const uint16_t* sourceIndices, int sourceCount,
                        bool strip);

// Writes sourceIndices[firstSourceIndex ...] shifted by destinationBaseVertex -
// sourceBaseVertex (16-bit arithmetic) to destination. With strip set and a non-zero
// destination base vertex, destination[-1] is the previous strip's last index and the
// strips are joined. Returns the number of indices written.
int AppendBatchIndicesWithOffset(uint16_t* destination, const uint16_t* sourceIndices, int firstSourceIndex,
                                 int sourceCount, int sourceBaseVertex, int destinationBaseVertex, bool strip);

// Transforms vertexCount vertices from firstVertex of vertexData into destination, in
// the default interleaved layout of the channels whose bit is set in channelMask.
void TransformBatchVertices(void* destinationVertices, const Matrix4x4f& matrix, const VertexData& vertexData,
                            int firstVertex, int vertexCount, uint32_t channelMask);

// Transforms 20-byte sprite vertices (with a normal for mask bit 1, and a tangent for
// bits 1 and 5) and copies the indices, each plus indexOffset.
void TransformSpriteBatchVertices(void* destinationVertices, uint16_t* destinationIndices, uint32_t channelMask,
                                  const void* sourceVertices, const Matrix4x4f& matrix, int vertexCount,
                                  const uint16_t* sourceIndices, int indexCount, ColorRGBA32 color,
                                  int indexOffset);
