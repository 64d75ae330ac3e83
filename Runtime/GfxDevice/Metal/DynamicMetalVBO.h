#pragma once
// The Metal device's per-frame streaming buffer: three vertex records and
// three index records that take turns frame by frame (MetalScratch.h), a
// shared quad index buffer, and the draws of chunks and immediate vertices.

#include <cstdint>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/Metal/MetalScratch.h"

class DynamicMetalVBO : public DynamicVBO
{
public:
    enum
    {
        kVertexCapacity = 0x100000,
        kIndexCapacity = 0x10000,
        kQuadIndexCount = 98280,
        kImmediateStride = 76,
    };

    DynamicMetalVBO(int32_t frame, int32_t completedFrame);
    ~DynamicMetalVBO() override = default;

    // The records of this frame (index record first).
    void BeginFrame(int32_t frame, int32_t completedFrame);
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const VertexChannelBinding& channels) override;
    // Draws count 76-byte vertices of a primitive kind (0 triangles, 1 strip, 2 quads, 3 lines).
    void DrawImmediate(int primitive, int texCoordCount, const VertexChannelBinding& channels, uint32_t count,
                       const void* vertices);

    const MetalScratchRecord& VertexRecord() const { return *m_VertexRecord; }
    const MetalScratchRecord& IndexRecord() const { return *m_IndexRecord; }

private:
    const mtl::Buffer& QuadIndices();

    MetalScratchRecord m_IndexRecords[3];
    MetalScratchRecord m_VertexRecords[3];
    MetalScratchRecord* m_VertexRecord = &m_VertexRecords[0];
    MetalScratchRecord* m_IndexRecord = &m_IndexRecords[0];
    uint32_t m_ChunkVertexOffset = 0;
    uint32_t m_ChunkIndexOffset = 0;
    int m_RenderMode = 0;
    mtl::Buffer m_QuadIndices;
};
