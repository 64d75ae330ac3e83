/*
 * Prepares a range of a mesh's vertices for the command stream, one function giving the layout and
 * the other the bytes. Both skip the same streams and pack the rest in index order without
 * padding, so the offsets of the one fit the bytes of the other as long as both get the same
 * vertexCount.
 */
#include "Runtime/GfxDevice/Threaded/BatchVertexRange.h"

#include <cstring>

#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/VertexData/VertexData.h"

namespace
{
bool StreamHoldsVertices(const StreamInfo& stream)
{
    return stream.channelMask != 0 && stream.stride != 0;
}
}

GfxCmdVertexData DescribeBatchVertexRange(const VertexData& vertices, uint32_t vertexCount)
{
    GfxCmdVertexData description = gfxstream::Zeroed<GfxCmdVertexData>();
    memcpy(description.channels, vertices.GetChannels(), sizeof(description.channels));
    uint32_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = vertices.GetStream(s);
        if (!StreamHoldsVertices(stream))
            continue;
        description.streams[s] = stream;
        description.streams[s].offset = offset;
        // For example, strides 12 and 8 with 10 vertices give offsets 0 and 120 and a dataSize of
        // 200.
        offset += uint32_t(stream.stride) * vertexCount;
    }
    description.vertexCount = vertexCount;
    description.dataSize = offset;
    description.hasData = offset != 0 ? 1 : 0;
    return description;
}

const uint8_t* BatchVertexRangeBytes(const VertexData& vertices, uint32_t firstVertex, uint32_t vertexCount,
                                     std::vector<uint8_t>& scratch)
{
    int used = 0;
    int only = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (StreamHoldsVertices(vertices.GetStream(s)))
        {
            ++used;
            only = s;
        }
    const uint8_t* data = vertices.GetDataPtr();
    if (used == 1)
    {
        const StreamInfo& stream = vertices.GetStream(only);
        // One stream's range is already contiguous, so the result points into the mesh's data and
        // scratch stays untouched.
        return data + stream.offset + size_t(firstVertex) * stream.stride;
    }
    scratch.clear();
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = vertices.GetStream(s);
        if (!StreamHoldsVertices(stream))
            continue;
        const uint8_t* begin = data + stream.offset + size_t(firstVertex) * stream.stride;
        scratch.insert(scratch.end(), begin, begin + size_t(vertexCount) * stream.stride);
    }
    // The pointer holds until scratch next changes; when no stream holds vertices, scratch is
    // empty and there is nothing to read.
    return scratch.data();
}
