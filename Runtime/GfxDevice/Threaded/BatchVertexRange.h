#pragma once
// The vertices a batch reads from a mesh, [first, first + count) of each of its streams, in the
// form that travels through the command stream: the streams' ranges packed one after another,
// described so that the reader rebuilds a view whose vertex 0 is the mesh's vertex first.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"

class VertexData;

// The copy's channels and streams (offsets moved to the packed places), count and size.
GfxCmdVertexData DescribeBatchVertexRange(const VertexData& vertices, uint32_t vertexCount);

// The copy's bytes: the mesh's own when a single stream holds them, else gathered into scratch.
const uint8_t* BatchVertexRangeBytes(const VertexData& vertices, uint32_t firstVertex, uint32_t vertexCount,
                                     std::vector<uint8_t>& scratch);
