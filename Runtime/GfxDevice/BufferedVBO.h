#pragma once
// A VBO that keeps a CPU copy of the vertex data in one 32-byte aligned block,
// each copied stream starting 16-byte aligned. The OpenGL ES 2.0 buffer derives
// from it; skinning maps streams of the copy.

#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"

class BufferedVBO : public VBO
{
public:
    BufferedVBO() = default;
    ~BufferedVBO() override;

    // False for a static stream or without a copy; else the stream is marked mapped.
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    // Clears the mark; subclasses upload.
    void UnmapVertexStream(int stream) override;
    void UnloadSourceVertices() override;
    int GetRuntimeMemorySize() const override { return int(m_AllocationSize); }

    const uint8_t* GetVertexCopy() const { return m_VertexCopy; }
    int GetDataSize() const { return m_DataSize; }
    int GetVertexCount() const { return m_VertexCount; }
    const StreamInfo& GetPackedStream(int stream) const { return m_PackedStreams[stream]; }

protected:
    // modeFilter[m] tells whether streams of mode m are copied. Reuses the block
    // when the new size equals the old one.
    void CopyVertexData(const VertexData& vertexData, const bool modeFilter[3]);
    // Null pointer and stride 0 for absent channels.
    void GetChannelPointers(const void* pointers[kVertexChannelCount], int strides[kVertexChannelCount]) const;
    // Offsets from the start of the copy, for data kept unchanged in a GPU buffer.
    void GetChannelOffsets(uint32_t offsets[kVertexChannelCount], int strides[kVertexChannelCount]) const;

    ChannelInfo m_Channels[kVertexChannelCount];
    StreamInfo m_PackedStreams[kMaxVertexStreams];
    uint8_t* m_VertexCopy = nullptr;
    int32_t m_DataSize = 0;
    int32_t m_VertexCount = 0;
    int64_t m_AllocationSize = 0;

private:
    void FreeVertexCopy();
};
