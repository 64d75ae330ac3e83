#pragma once
// A recording device whose dynamic vertex buffer grants every chunk and keeps
// what was copied into it, so that tests, fuzz targets and benchmarks see what
// immediate drawing (GUI quads, text meshes) hands the device.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

// Grants every chunk and keeps what was copied into it.
class KeepingVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        mask = channelMask;
        mode = renderMode;
        vertices.assign(static_cast<size_t>(maxVertices) * 24, 0);
        indices.assign(static_cast<size_t>(maxIndices) * 2, 0);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        releasedVertices = vertexCount;
        releasedIndices = indexCount;
    }
    void DrawChunk(const VertexChannelBinding&) override { ++draws; }

    uint32_t mask = 0;
    int mode = -1;
    std::vector<uint8_t> vertices, indices;
    uint32_t releasedVertices = 0, releasedIndices = 0;
    int draws = 0;
};

class ChunkDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    KeepingVBO vbo;
};
