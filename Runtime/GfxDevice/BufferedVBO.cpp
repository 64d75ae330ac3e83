/*
 * Keeps a packed CPU copy of selected vertex streams and answers questions about where channels
 * lie in it. CopyVertexData lays the streams out, allocates the block and fills it; mapping,
 * pointers and offsets then read the packed layout, not the source's. Freeing the block leaves
 * that layout in place, so offsets can still be asked for while mapping fails and pointers come
 * back null.
 */
#include "Runtime/GfxDevice/BufferedVBO.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"

namespace bufferedvbo_detail
{
const size_t kCopyAlignment = 32;
// Slack after the data, so that readers of a whole last vertex never overrun.
const int64_t kCopySlack = 16;
}

bool HasStreamWithMode(const VBO& vbo, int mode)
{
    // Streams without channels are skipped, since their mode says nothing about real data.
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        if (vbo.GetStream(stream).channelMask != 0 && vbo.GetVertexStreamMode(stream) == mode)
            return true;
    return false;
}

BufferedVBO::~BufferedVBO()
{
    FreeVertexCopy();
}

void BufferedVBO::FreeVertexCopy()
{
    FreeWithLabel(m_VertexCopy, kMemVertexData);
    // Clearing both fields makes a second call harmless and forces the next copy to allocate,
    // because a block size is at least the 16 bytes of slack.
    m_VertexCopy = nullptr;
    m_AllocationSize = 0;
}

void BufferedVBO::CopyVertexData(const VertexData& vertexData, const bool modeFilter[3])
{
    using namespace bufferedvbo_detail;
    std::memcpy(m_Channels, vertexData.GetChannels(), sizeof(m_Channels));
    int64_t runningSize = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& source = vertexData.GetStream(s);
        const int mode = m_StreamModes[s];
        // The mode is checked first because it indexes modeFilter, which has three entries.
        if (mode <= kStreamModeDynamic && modeFilter[mode] && source.channelMask != 0)
        {
            m_PackedStreams[s].channelMask = source.channelMask;
            m_PackedStreams[s].stride = source.stride;
            m_PackedStreams[s].offset = uint32_t(runningSize);
            // Rounds the end up to a multiple of 16: three vertices of stride 20 take 60 bytes,
            // and (60 + 15) & ~15 = 64. The 64-bit arithmetic keeps large products from
            // overflowing.
            runningSize = (runningSize + int64_t(source.stride) * int64_t(vertexData.GetVertexCount()) + 15) & ~int64_t(15);
        }
        else
            m_PackedStreams[s] = StreamInfo();
    }
    std::memcpy(m_Streams, vertexData.GetStreams(), sizeof(m_Streams));

    const int64_t blockSize = runningSize + kCopySlack;
    if (blockSize != m_AllocationSize)
    {
        FreeVertexCopy();
        m_VertexCopy = static_cast<uint8_t*>(AllocateWithLabel(size_t(blockSize), kCopyAlignment, kMemVertexData));
        m_AllocationSize = blockSize;
    }
    m_DataSize = int32_t(runningSize);
    m_VertexCount = int32_t(std::min<uint32_t>(vertexData.GetVertexCount(), INT32_MAX));
    // Without source data the layout, block and counts are still set up; just the bytes stay
    // unwritten.
    if (vertexData.GetDataPtr() == nullptr)
        return;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& packed = m_PackedStreams[s];
        if (packed.channelMask == 0)
            continue;
        std::memcpy(m_VertexCopy + packed.offset, vertexData.GetDataPtr() + vertexData.GetStream(s).offset,
                    size_t(packed.stride) * size_t(m_VertexCount));
    }
}

bool BufferedVBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    // Static streams are refused even when modeFilter let them be copied.
    if (m_StreamModes[stream] == kStreamModeStatic || m_VertexCopy == nullptr)
        return false;
    const StreamInfo& packed = m_PackedStreams[stream];
    out.data = m_VertexCopy + packed.offset;
    out.channelMask = packed.channelMask;
    out.stride = packed.stride;
    out.vertexCount = uint32_t(m_VertexCount);
    m_StreamMapped[stream] = true;
    return true;
}

void BufferedVBO::UnmapVertexStream(int stream)
{
    m_StreamMapped[stream] = false;
}

void BufferedVBO::UnloadSourceVertices()
{
    FreeVertexCopy();
}

void BufferedVBO::GetChannelPointers(const void* pointers[kVertexChannelCount], int strides[kVertexChannelCount]) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        if (channel.dimension == 0 || channel.stream >= kMaxVertexStreams || m_VertexCopy == nullptr)
        {
            pointers[c] = nullptr;
            strides[c] = 0;
            continue;
        }
        const StreamInfo& packed = m_PackedStreams[channel.stream];
        pointers[c] = m_VertexCopy + packed.offset + channel.offset;
        strides[c] = packed.stride;
    }
}

void BufferedVBO::GetChannelOffsets(uint32_t offsets[kVertexChannelCount], int strides[kVertexChannelCount]) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        if (channel.stream >= kMaxVertexStreams)
        {
            offsets[c] = 0;
            strides[c] = 0;
            continue;
        }
        const StreamInfo& packed = m_PackedStreams[channel.stream];
        // Needs no copy in memory: a stream packed at 64 with a channel at 12 gives 76, whether or
        // not the block has been freed.
        offsets[c] = packed.offset + channel.offset;
        strides[c] = packed.stride;
    }
}
