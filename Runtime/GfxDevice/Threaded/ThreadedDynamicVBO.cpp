/*
 * Collects dynamic geometry in client memory and turns it into stream commands. GetChunk sizes the
 * buffers and hands out pointers, ReleaseChunk writes the used part to the stream, and DrawChunk
 * sends the channel bindings, in that order. m_HasChunk links the last two steps.
 */
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"

#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"

using namespace gfxstream;

bool ThreadedDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                                  void** outVertices, void** outIndices)
{
    m_ChunkInProgress = true;
    m_ChunkChannelMask = channelMask;
    m_ChunkStride = DefaultVertexStride(channelMask);
    m_RenderMode = renderMode;
    // Computed in 64 bits so the product cannot wrap before the size check. No vertices means room
    // for 8: at stride 12 that is 96 bytes.
    const uint64_t vertexBytes = uint64_t(m_ChunkStride) * (maxVertices != 0 ? maxVertices : 8);
    if (vertexBytes > 0x7FFFFFFFu || uint64_t(maxIndices) * 2 > 0x7FFFFFFFu)
        return false;
    m_Vertices.resize(size_t(vertexBytes));
    *outVertices = m_Vertices.data();
    if (outIndices != nullptr)
    {
        // Triangle strips and quads get no index buffer, so their index pointer is null.
        const bool indexed = maxIndices != 0 && renderMode != kDrawTriangleStrip && renderMode != kDrawQuads;
        m_Indices.resize(indexed ? maxIndices : 0);
        *outIndices = indexed ? m_Indices.data() : nullptr;
    }
    return true;
}

void ThreadedDynamicVBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    m_ChunkInProgress = false;
    m_ReleasedVertexCount = vertexCount;
    m_ReleasedIndexCount = indexCount;
    m_HasChunk = vertexCount != 0;
    // An empty chunk sends nothing; the next draw then draws nothing.
    if (!m_HasChunk)
        return;
    if (indexCount > m_Indices.size())
        indexCount = uint32_t(m_Indices.size());
    // Counts are cut to what the buffers hold, before the header is filled, so that header and
    // data agree: 96 bytes at stride 12 send at most 8 vertices.
    if (uint64_t(vertexCount) * m_ChunkStride > m_Vertices.size())
        vertexCount = m_ChunkStride != 0 ? uint32_t(m_Vertices.size() / m_ChunkStride) : 0;
    CommandRingBuffer& stream = m_Client.GetCurrentStream();
    GfxCmdDynamicChunk chunk = Zeroed<GfxCmdDynamicChunk>();
    chunk.channelMask = m_ChunkChannelMask;
    chunk.stride = m_ChunkStride;
    chunk.vertexCount = vertexCount;
    chunk.indexCount = indexCount;
    chunk.renderMode = m_RenderMode;
    WriteCommand(stream, kGfxCmdDynamicVBOChunk);
    Write(stream, chunk);
    WriteStreamed(stream, m_Vertices.data(), vertexCount * m_ChunkStride);
    if (indexCount != 0)
        WriteStreamed(stream, m_Indices.data(), indexCount * 2u);
}

void ThreadedDynamicVBO::DrawChunk(const VertexChannelBinding& channels)
{
    if (!m_HasChunk)
        return;
    // Runs first, so that any commands it writes precede the draw.
    m_Client.BeforeDraw();
    CommandRingBuffer& stream = m_Client.GetCurrentStream();
    WriteCommand(stream, kGfxCmdDynamicVBODrawChunk);
    Write(stream, channels);
}
