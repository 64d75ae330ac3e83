#pragma once
// The OpenGL ES 2.0 vertex and index buffer of one mesh. Vertex data lives in
// one GL buffer, or in a ring of three once a stream is dynamic (each mapping
// takes the next), or stays in client memory when it is small, dynamic and the
// GPU prefers that. Indices are not copied: the mesh keeps its array alive.

#include <cstdint>

#include "Runtime/GfxDevice/BufferedVBO.h"

class GfxDeviceGLES20;

// The GL mode that draws a primitive type (quads are converted before).
uint32_t GLESDrawMode(int primitiveType);

class GLES2VBO : public BufferedVBO
{
public:
    explicit GLES2VBO(GfxDeviceGLES20& device);
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexData& vertexData) override;
    void UpdateIndexData(const IndexBufferData& indexData) override;
    void DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount, int primitiveType,
                 uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, uint32_t indexCount,
                           int primitiveType, uint32_t minVertex, uint32_t maxVertex, uint32_t vertexCount) override;
    void RecreateBuffers() override;
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override;
    bool IsVertexBufferLost() const override;
    bool IsIndexBufferLost() const override;
    bool UsesClientVertexData() const override { return m_VertexBuffers[0] == 0; }
    bool UsesClientIndexData() const override { return m_IndexBuffer == 0; }
    int GetRuntimeMemorySize() const override { return 0; }
    void MarkBuffersLost() override;
    // Untracks and deletes every GL buffer.
    void DeleteBuffers();

    int GetVertexBufferCount() const;
    uint32_t GetVertexBuffer(int index) const { return m_VertexBuffers[index]; }
    uint32_t GetCurrentVertexBuffer() const { return m_VertexBuffers[m_CurrentRing]; }
    uint32_t GetIndexBuffer() const { return m_IndexBuffer; }
    bool UsesVertexBuffer() const { return m_UsesVertexBuffer; }
    bool UsesIndexBuffer() const { return m_UsesIndexBuffer; }

private:
    bool ShouldUseVertexBuffer() const;
    bool ShouldUseIndexBuffer() const;
    void UploadVertexData(bool respecify);
    void UploadIndexData();
    void UploadCopy(uint32_t buffer);
    // Attributes from the channels, the draw state, and glDrawElements of 16-bit
    // indices, counted in the statistics.
    void DrawBuffer(const VertexChannelBinding& channels, uint32_t indexBuffer, const void* indexAddress,
                    uint32_t indexCount, int primitiveType, uint32_t vertexCount);

    GfxDeviceGLES20& m_Device;
    const uint16_t* m_Indices = nullptr;
    int32_t m_IndexCount = 0;
    uint32_t m_VertexBuffers[3] = {0, 0, 0};
    int32_t m_CurrentRing = 0;
    uint32_t m_IndexBuffer = 0;
    int32_t m_IndexBufferSize = 0;
    const uint16_t* m_QuadSource = nullptr;
    uint32_t m_VertexUsage;
    uint32_t m_IndexUsage;
    bool m_UsesVertexBuffer = false;
    bool m_UsesIndexBuffer = false;
    bool m_MappedWholeBuffer = false;
};

