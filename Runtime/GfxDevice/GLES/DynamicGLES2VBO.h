#pragma once
// The OpenGL ES 2.0 device's streaming buffer. Chunks go into a small or a
// large ring of GL buffers, chosen by size, or stay in client memory (scratch
// blocks) on GPUs that prefer that; quads draw through one shared index buffer.

#include <cstdint>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/VertexChannels.h"

class DynamicBufferRing;
class GfxDeviceGLES20;

class DynamicGLES2VBO : public DynamicVBO
{
public:
    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const VertexChannelBinding& channels) override;
    void RecreateBuffers() override;

    // Temporary index (or vertex) memory for the mesh buffers' converted quads and
    // custom indices: client scratch, or a ring when forceGLBuffer or the GPU wants GL buffers.
    void* BorrowBuffer(uint32_t target, uint32_t bytes, bool forceGLBuffer);
    // The GL buffer now holding the borrowed data; 0 for client scratch.
    uint32_t FinishBuffer(uint32_t usedBytes, bool forceGLBuffer);

    // What the last released chunk draws from: its GL vertex buffer (0 for client
    // memory) and the chunk's memory.
    uint32_t GetChunkVertexBuffer() const;
    const uint8_t* GetChunkVertices() const;
    bool HasRings() const { return m_SmallVertexRing != nullptr; }
    uint32_t GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    DynamicBufferRing* ChooseRing(DynamicBufferRing* small, DynamicBufferRing* large, int64_t bytes) const;
    uint8_t* GrowScratch(uint8_t*& block, uint32_t& capacity, uint32_t bytes);
    void CreateRings();
    void DestroyRings();
    void MakeQuadIndexBuffer();

    GfxDeviceGLES20& m_Device;
    uintptr_t m_ChannelAddresses[kVertexChannelCount] = {};
    uint32_t m_RenderMode = 0;
    DynamicBufferRing* m_SmallVertexRing = nullptr;
    DynamicBufferRing* m_LargeVertexRing = nullptr;
    DynamicBufferRing* m_CurrentVertexRing = nullptr;
    DynamicBufferRing* m_SmallIndexRing = nullptr;
    DynamicBufferRing* m_LargeIndexRing = nullptr;
    DynamicBufferRing* m_CurrentIndexRing = nullptr;
    DynamicBufferRing* m_BorrowedRing = nullptr;
    uint16_t* m_QuadIndices = nullptr;
    uint32_t m_QuadIndexBuffer = 0;
    uint8_t* m_VertexScratch = nullptr;
    uint32_t m_VertexScratchCapacity = 0;
    uint8_t* m_IndexScratch = nullptr;
    uint32_t m_IndexScratchCapacity = 0;
    uint8_t* m_ChunkVertices = nullptr;
};
