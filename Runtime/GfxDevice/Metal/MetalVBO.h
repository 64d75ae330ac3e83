#pragma once
// The Metal device's per-mesh vertex and index buffer. Each stream is an
// MTLBuffer in shared storage, so mapping a stream gives its contents; a mesh
// with a dynamic stream keeps three copies of every stream and moves to the
// next copy once per vertex update, so the GPU never reads a copy the CPU is
// writing. Static buffers are refilled in place while their size stays.

#include <cstdint>

#include "Platform/Metal/Resources.h"
#include "Runtime/GfxDevice/VBO.h"

class GfxDeviceMetal;
struct MetalVertexDescriptorEntry;

class MetalVBO : public VBO
{
public:
    MetalVBO() = default;
    ~MetalVBO() override;

    void UpdateVertexData(const VertexData& vertexData) override;
    void UpdateIndexData(const IndexBufferData& indexData) override;
    void DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int primitiveType, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, uint32_t indexCount,
                           int primitiveType, uint32_t minVertex, uint32_t maxVertex, uint32_t vertexCount) override;
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override { m_StreamMapped[stream] = false; }
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override;

    const mtl::Buffer& GetVertexBuffer(int copy, int stream) const { return m_VertexBuffers[copy][stream]; }
    const mtl::Buffer& GetIndexBuffer() const { return m_IndexBuffer; }
    int GetCurrentCopy() const { return m_CurrentCopy; }

private:
    bool HasDynamicStream() const;
    // Binds the streams and prepares the draw; false when it must not draw.
    bool BindStreams(GfxDeviceMetal& device, const VertexChannelBinding& channels);
    // Draws indices already in the scratch space.
    void DrawScratch(GfxDeviceMetal& device, int primitiveType, uint32_t indexCount, uint64_t offset);

    mtl::Buffer m_VertexBuffers[3][kMaxVertexStreams];
    mtl::Buffer m_IndexBuffer;
    ChannelInfo m_ChannelLayout[kVertexChannelCount] = {};
    uint64_t m_IndexBytes = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_Strides = 0;
    int32_t m_CurrentCopy = 0;
    bool m_DrawnSinceAdvance = false;
};

// The Metal primitive of an engine primitive type (quads draw as triangles).
uint32_t MetalPrimitiveType(int primitiveType);
// Into a buffer of the same length, or a new one (the old one is dropped).
void UpdateMetalBuffer(mtl::Buffer& buffer, const void* bytes, uint64_t length);
