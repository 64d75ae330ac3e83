#pragma once
// The OpenGL ES 3.0 vertex and index buffer of one mesh: one pooled GL buffer
// per vertex stream, rotating among three when the stream is rewritten while
// the GPU may still read it, plus an index buffer. CPU copies of every stream
// and of the indices repair a context loss without the mesh.

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/GfxDevice/VBO.h"

class DataBufferGLES30;
class GfxDeviceGLES20;

class GLES3VBO : public VBO
{
public:
    explicit GLES3VBO(GfxDeviceGLES20& device);
    ~GLES3VBO() override;

    void UpdateVertexData(const VertexData& vertexData) override;
    void UpdateIndexData(const IndexBufferData& indexData) override;
    void DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount, int primitiveType,
                 uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, uint32_t indexCount,
                           int primitiveType, uint32_t minVertex, uint32_t maxVertex, uint32_t vertexCount) override;
    void RecreateBuffers() override;
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override;
    bool IsVertexBufferLost() const override { return false; }
    bool UsesClientVertexData() const override { return false; }
    bool UsesClientIndexData() const override { return true; }
    int GetRuntimeMemorySize() const override;

    // Gives every buffer back to the pool and frees the stream copies.
    void DeleteBuffers();
    // Stream 0's buffer as transform-feedback output (a buffer that the GPU is
    // not reading this frame); its GL name.
    uint32_t GetTransformFeedbackBuffer();

    DataBufferGLES30* GetStreamBuffer(int stream) const;
    DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }
    int GetRingIndex(int stream) const { return m_StreamBuffers[stream].ringIndex; }
    uint32_t GetVertexCount() const { return uint32_t(m_VertexCount); }

private:
    struct StreamBuffers
    {
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        int32_t ringIndex = 0;
        DataBufferGLES30* buffers[3] = {};
        uint8_t* copy = nullptr;
    };

    uint32_t StreamUsage(int stream) const;
    int StreamBytes(int stream) const;
    void DrawBuffer(const VertexChannelBinding& channels, DataBufferGLES30* indexBuffer, int primitiveType,
                    uint32_t indexCount, uint32_t byteOffset, uint32_t vertexCount);

    GfxDeviceGLES20& m_Device;
    StreamBuffers m_StreamBuffers[kMaxVertexStreams];
    ChannelInfo m_Channels[kVertexChannelCount];
    int32_t m_VertexCount = 0;
    std::vector<uint16_t, LabelledStlAllocator<uint16_t, kMemVertexData>> m_IndexCopy;
    DataBufferGLES30* m_IndexBuffer = nullptr;
};
