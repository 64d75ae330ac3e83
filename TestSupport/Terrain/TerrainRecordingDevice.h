#pragma once
// The recording device of the terrain tests, the fuzz target and the benchmark:
// fixed-function passes with token combiners, and vertex buffers that keep a
// copy of what they were given and count their draws, so that patch meshes
// and their reuse can be read back.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/VBO.h"
#include "TestSupport/GfxDevice/CombinerRecordingDevice.h"

class KeptVBO : public VBO
{
public:
    void UpdateVertexData(const VertexData& vertexData) override;
    void UpdateIndexData(const IndexBufferData& indexData) override;
    void DrawVBO(const VertexChannelBinding&, uint32_t firstIndexByte, uint32_t indexCount, int primitiveType,
                 uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t,
                           uint32_t) override
    {
        ++draws;
    }
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return int(vertices.size() + indices.size() * 2); }

    // The float at byte offset of vertex i (the stream stride apart).
    float VertexFloat(uint32_t vertex, uint32_t byteOffset) const;

    std::vector<uint8_t> vertices;
    uint32_t vertexCount = 0;
    uint32_t stride = 0;
    uint32_t channelMask = 0;
    std::vector<uint16_t> indices;
    int vertexUploads = 0;
    int indexUploads = 0;
    int draws = 0;
    uint32_t lastIndexCount = 0;
    int lastPrimitive = -1;
};

class TerrainRecordingDevice : public CombinerRecordingDevice
{
public:
    ~TerrainRecordingDevice() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;

    std::vector<KeptVBO*> liveBuffers;
    int created = 0;
    int deleted = 0;
};
