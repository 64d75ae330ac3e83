#pragma once
// The device's streaming buffer for geometry that changes every draw (dynamic
// batching, immediate mode, GUI, particles). A caller takes a chunk, writes
// interleaved vertices in the default layout and indices relative to the
// chunk's first vertex, releases it with the counts written and draws it.
// Only one chunk is in progress at a time.

#include <cstdint>

class VertexChannelBinding;

enum DynamicVBORenderMode
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,       // not indexed
    kDrawQuads = 2,               // not indexed: every 4 vertices make two triangles
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    kDrawIndexedQuadsAsTriangles = 6, // drawn as mode 0
};

class DynamicVBO
{
public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Memory for at least maxVertices x stride bytes (8 vertices when 0) and, for
    // indexed modes with maxIndices above 0, maxIndices 16-bit indices. False when
    // no memory is available: the caller writes nothing and does not draw.
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                          void** outVertices, void** outIndices) = 0;
    // With 0 vertices, or 0 indices in an indexed mode, the chunk draws nothing.
    virtual void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) = 0;
    virtual void DrawChunk(const VertexChannelBinding& channels) = 0;
    virtual void RecreateBuffers() {}

protected:
    uint32_t m_ChunkChannelMask = 0;
    uint32_t m_ChunkStride = 0;
    uint32_t m_ReleasedVertexCount = 0;
    uint32_t m_ReleasedIndexCount = 0;
    bool m_ChunkInProgress = false;
};
