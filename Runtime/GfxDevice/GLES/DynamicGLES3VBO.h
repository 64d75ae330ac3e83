#pragma once
// The OpenGL ES 3.0 device's streaming buffer. A chunk goes into mapped pool
// buffers when the GPU takes buffer uploads, or stays in client memory when it
// is small (under 1 KB); quads draw through a shared quad index buffer.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

class DataBufferGLES30;
class GfxDeviceGLES20;

class DynamicGLES3VBO : public DynamicVBO
{
public:
    explicit DynamicGLES3VBO(GfxDeviceGLES20& device);
    ~DynamicGLES3VBO() override;

    // False when a buffer cannot be mapped: nothing is handed out then.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override;
    // Counts above what the chunk was asked for are cut to it.
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const VertexChannelBinding& channels) override;
    // After a context loss: the chunk's and the quad buffer's GL names are gone.
    void RecreateBuffers() override;

    DataBufferGLES30* GetVertexBuffer() const { return m_VertexBuffer; }
    DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }
    DataBufferGLES30* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    void ReleaseBuffers();
    void PrepareQuadIndexBuffer(uint32_t vertexCount);

    GfxDeviceGLES20& m_Device;
    std::vector<uint8_t, LabelledStlAllocator<uint8_t, kMemDynamicGeometry>> m_CPUVertices;
    std::vector<uint16_t, LabelledStlAllocator<uint16_t, kMemDynamicGeometry>> m_CPUIndices;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    uint32_t m_RenderMode = 0;
    uint32_t m_MaxVertices = 0;
    uint32_t m_MaxIndices = 0;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
};
