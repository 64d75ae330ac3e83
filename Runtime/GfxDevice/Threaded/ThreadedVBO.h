#pragma once
// The vertex buffer the command-stream client hands out. Its real buffer
// lives in a cell that the worker fills and frees on the render thread;
// updates travel through the stream with copies of their bytes, and a mapped
// stream is written here and streamed over at unmapping.

#include <vector>

#include "Runtime/GfxDevice/VBO.h"

class GfxDeviceClient;
struct ThreadedVBOCell;

class ThreadedVBO : public VBO
{
public:
    explicit ThreadedVBO(GfxDeviceClient& client);
    ~ThreadedVBO() override;

    void UpdateVertexData(const VertexData& vertexData) override;
    void UpdateIndexData(const IndexBufferData& indexData) override;
    void DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int primitiveType, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, uint32_t indexCount,
                           int primitiveType, uint32_t minVertex, uint32_t maxVertex, uint32_t vertexCount) override;
    void RecreateBuffers() override;
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override;
    bool IsVertexBufferLost() const override;
    bool UsesClientVertexData() const override;
    bool UsesClientIndexData() const override;
    void SetVertexStreamMode(int stream, int mode) override;
    void SetIndicesDynamic(bool dynamic) override;
    int GetRuntimeMemorySize() const override { return m_MemorySize; }

    ThreadedVBOCell* GetCell() const { return m_Cell; }
    // The real buffer; only while the client calls the real device directly.
    VBO* GetRealVBO() const;

private:
    GfxDeviceClient& m_Client;
    ThreadedVBOCell* m_Cell;
    uint32_t m_VertexCount = 0;
    int m_MemorySize = 0;
    std::vector<uint8_t> m_MappedStreams[kMaxVertexStreams];
};
