/*
 * Fills batch index and vertex buffers from mesh or sprite data. The index routines copy 16-bit
 * indices, shift them where the vertices land at a new base, and join strips with repeated
 * indices. The vertex routines work out source addresses or option flags from a channel mask and
 * hand the transforming to BatchVertexTransforms. Callers must place the indices and vertices
 * consistently, since the two are written independently.
 */
#include "Runtime/GfxDevice/BatchBufferRoutines.h"

#include <cstring>

#include "Runtime/GfxDevice/BatchVertexTransforms.h"
#include "Runtime/VertexData/VertexData.h"
#include "Runtime/Math/Matrix4x4f.h"

namespace batchbufferroutines
{
// Plain loop: the compiler vectorises it into several 16-bit adds per instruction.
void CopyIndicesWithOffset(uint16_t* destination, const uint16_t* source, int count, uint16_t offset)
{
    // A count below zero would become a huge size_t here, so the callers in this file rule it out
    // first.
    if (offset == 0)
    {
        std::memcpy(destination, source, size_t(count) * sizeof(uint16_t));
        return;
    }
    for (int i = 0; i < count; ++i)
        destination[i] = uint16_t(source[i] + offset);
}
} // namespace batchbufferroutines

using namespace batchbufferroutines;

void AppendBatchIndices(uint16_t* buffer, int& indexCount, const uint16_t* sourceIndices, int sourceCount,
                        bool strip)
{
    // An empty source has no first index to join to.
    if (sourceCount <= 0)
        return;
    uint16_t* out = buffer + indexCount;
    if (strip && indexCount > 0)
    {
        // Repeating the last old index and the first new one makes zero-area triangles: 0 1 2 3
        // joined with 4 5 6 7 becomes 0 1 2 3 3 4 4 5 6 7.
        out[0] = out[-1];
        out[1] = sourceIndices[0];
        out += 2;
    }
    std::memcpy(out, sourceIndices, size_t(sourceCount) * sizeof(uint16_t));
    out += sourceCount;
    if (strip && (sourceCount & 1) != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    indexCount = int(out - buffer);
}

int AppendBatchIndicesWithOffset(uint16_t* destination, const uint16_t* sourceIndices, int firstSourceIndex,
                                 int sourceCount, int sourceBaseVertex, int destinationBaseVertex, bool strip)
{
    if (sourceCount <= 0)
        return 0;
    const uint16_t* source = sourceIndices + firstSourceIndex;
    // A negative difference wraps and still works: from base 25 to base 10 delta is 65521, and
    // index 30 becomes 65551 mod 65536 = 15.
    uint16_t delta = uint16_t(destinationBaseVertex - sourceBaseVertex);
    uint16_t* out = destination;
    if (strip && destinationBaseVertex != 0)
    {
        // out[-1] was already shifted when it was written, so it is copied as it is; source[0]
        // still needs delta.
        out[0] = out[-1];
        out[1] = uint16_t(source[0] + delta);
        out += 2;
    }
    CopyIndicesWithOffset(out, source, sourceCount, delta);
    out += sourceCount;
    if (strip && (sourceCount & 1) != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    return int(out - destination);
}

void TransformBatchVertices(void* destinationVertices, const Matrix4x4f& matrix, const VertexData& vertexData,
                            int firstVertex, int vertexCount, uint32_t channelMask)
{
    StrideIterator sources[kVertexChannelCount];
    bool multiStream = false;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& info = vertexData.GetChannel(channel);
        if (info.stream >= kMaxVertexStreams)
            continue;
        const StreamInfo& stream = vertexData.GetStream(info.stream);
        sources[channel].pointer = vertexData.GetDataPtr() + stream.offset + info.offset + size_t(firstVertex) * stream.stride;
        sources[channel].stride = stream.stride;
        // Also set when every wanted channel sits in the same later stream; such data takes the
        // general path.
        if (info.stream != 0)
            multiStream = true;
    }
    TransformVertexChannels(sources, destinationVertices, matrix, vertexCount, multiStream);
}

void TransformSpriteBatchVertices(void* destinationVertices, uint16_t* destinationIndices, uint32_t channelMask,
                                  const void* sourceVertices, const Matrix4x4f& matrix, int vertexCount,
                                  const uint16_t* sourceIndices, int indexCount, ColorRGBA32 color,
                                  int indexOffset)
{
    bool withNormals = (channelMask & (1u << kVertexChannelNormal)) != 0;
    bool withTangents = (channelMask & (1u << kVertexChannelTangent)) != 0;
    TransformSpriteVertices(matrix, sourceVertices, vertexCount * 20, destinationVertices, color.AsUInt32(),
                            withNormals, withTangents);
    if (indexCount > 0)
        CopyIndicesWithOffset(destinationIndices, sourceIndices, indexCount, uint16_t(indexOffset));
}
