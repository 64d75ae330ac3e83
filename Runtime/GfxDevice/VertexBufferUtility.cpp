/*
 * Keeps two small tables, one entry per vertex channel, and answers size and dimension queries
 * from them with 0 for a channel outside the table.
 */
#include "Runtime/GfxDevice/VertexBufferUtility.h"

#include <algorithm>

#include "Runtime/GfxDevice/VertexChannels.h"

namespace vertexbuffer_detail
{
const int kChannelSizes[kVertexChannelCount] = { 12, 12, 4, 8, 8, 16 };
const int kChannelDimensions[kVertexChannelCount] = { 3, 3, 1, 2, 2, 4 };
}

int DefaultChannelSize(int channel)
{
    return channel >= 0 && channel < kVertexChannelCount ? vertexbuffer_detail::kChannelSizes[channel] : 0;
}

int DefaultChannelFormat(int channel)
{
    return channel == kVertexChannelColor ? 2 : 0;
}

int DefaultChannelDimension(int channel)
{
    return channel >= 0 && channel < kVertexChannelCount ? vertexbuffer_detail::kChannelDimensions[channel] : 0;
}

// Mask bits past the last channel add nothing. Channels 0, 2 and 3 (mask 13) give 12 + 4 + 8 = 24
// bytes.
uint32_t DefaultVertexStride(uint32_t channelMask)
{
    uint32_t stride = 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += uint32_t(DefaultChannelSize(channel));
    return stride;
}

uint16_t* QuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quadIndices,
                           size_t quadCount)
{
    // One quad becomes six 16-bit indices, 12 bytes, so a 30-byte destination takes two quads and
    // the rest are dropped; the returned end shows how many were written.
    const size_t count = std::min(destinationBytes / 12, quadCount);
    for (size_t q = 0; q < count; ++q)
    {
        const uint16_t* quad = quadIndices + q * 4;
        *destination++ = quad[0];
        *destination++ = quad[1];
        *destination++ = quad[2];
        *destination++ = quad[0];
        *destination++ = quad[2];
        *destination++ = quad[3];
    }
    return destination;
}

// The destination must hold 6 * quadCount indices. Quad 16383 (vertices 65532 to 65535) is the
// last that 16 bits can address.
void WriteQuadIndexArray(uint16_t* destination, size_t quadCount)
{
    for (size_t q = 0; q < quadCount; ++q)
        WriteQuadIndices(destination + q * 6, uint16_t(q * 4));
}
