#pragma once
// The vertex and index buffer one mesh owns. The mesh hands it vertex data and
// indices, draws submeshes through it, lets CPU skinning write one stream in
// place, and sends its data again when the buffer reports it lost (after a
// context loss). Devices make buffers with CreateVBO and destroy them with DeleteVBO.

#include <cstdint>

#include "Runtime/GfxDevice/ListElement.h"
#include "Runtime/VertexData/VertexData.h"

class VertexChannelBinding;

enum VertexStreamMode
{
    kStreamModeStatic = 0,    // written once; no CPU access afterwards
    kStreamModeMappable = 1,  // may be mapped for writing
    kStreamModeDynamic = 2,   // rewritten often (skinning every frame)
};

struct IndexBufferData
{
    const uint16_t* indices = nullptr; // may be kept and read at draw time
    int32_t count = 0;
};

struct VertexStreamMapping
{
    void* data = nullptr; // the stream's first vertex
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
};

class VBO : public ListElement
{
public:
    VBO() = default;
    virtual ~VBO() = default; // the link unlinks itself

    virtual void UpdateVertexData(const VertexData& vertexData) = 0;
    virtual void UpdateIndexData(const IndexBufferData& indexData) = 0;
    virtual void DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                         int primitiveType, uint32_t firstVertex, uint32_t vertexCount) = 0;
    // Draws the stored vertices with indices the caller supplies (static batching).
    virtual void DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices,
                                   uint32_t indexCount, int primitiveType, uint32_t minVertex,
                                   uint32_t maxVertex, uint32_t vertexCount) = 0;
    // Rebuilds the GPU buffers from the data kept (after a context loss).
    virtual void RecreateBuffers() {}
    virtual bool MapVertexStream(VertexStreamMapping& out, int stream) = 0;
    virtual void UnmapVertexStream(int stream) = 0;
    virtual bool IsVertexStreamMapped(int stream) const { return m_StreamMapped[stream]; }
    // True when the buffer should hold vertex data on the GPU but has none.
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool UsesClientVertexData() const { return false; }
    virtual bool UsesClientIndexData() const { return false; }
    virtual void UnloadSourceVertices() {}
    virtual void ReservedNoOp0() {}
    virtual void SetVertexStreamMode(int stream, int mode) { m_StreamModes[stream] = uint8_t(mode); }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    // Marks the buffer as a GPU skinning destination; the OpenGL ES buffers need nothing for it.
    virtual void UseAsStreamOutput() {}
    virtual int GetRuntimeMemorySize() const = 0;
    // Forgets the GPU buffer names without deleting them: their context is gone.
    virtual void MarkBuffersLost() {}
    virtual void ReservedNoOp1() {}

    int GetVertexStreamMode(int stream) const { return m_StreamModes[stream]; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }

protected:
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams] = {};
    bool m_StreamMapped[kMaxVertexStreams] = {};
    bool m_IndicesDynamic = false;
};

// Some stream with channels has that mode.
bool HasStreamWithMode(const VBO& vbo, int mode);
