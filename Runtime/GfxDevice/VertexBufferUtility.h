#pragma once
// Shared helpers of the vertex buffers: the default interleaved layout
// (position 12, normal 12, colour 4, two texture coordinates 8 each, tangent 16
// bytes, packed in channel order) and quad-to-triangle index conversion.

#include <cstddef>
#include <cstdint>

int DefaultChannelSize(int channel);
// 2 (four unsigned bytes) for the colour channel, else 0 (float).
int DefaultChannelFormat(int channel);
// 3, 3, 1, 2, 2, 4.
int DefaultChannelDimension(int channel);
// The sum of the default sizes of the channels in the mask.
uint32_t DefaultVertexStride(uint32_t channelMask);

// Writes (a, b, c, a, c, d) for each of min(destinationBytes / 12, quadCount)
// quads (a, b, c, d); returns the end of the written indices.
uint16_t* QuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quadIndices,
                           size_t quadCount);

// The six indices of the quad whose four vertices start at v: the triangles (v+1, v+2, v) and
// (v+2, v+3, v).
inline void WriteQuadIndices(uint16_t* destination, uint16_t firstVertex)
{
    destination[0] = uint16_t(firstVertex + 1);
    destination[1] = uint16_t(firstVertex + 2);
    destination[2] = firstVertex;
    destination[3] = uint16_t(firstVertex + 2);
    destination[4] = uint16_t(firstVertex + 3);
    destination[5] = firstVertex;
}

// Six indices per quad for quadCount quads of consecutive vertices, quad q starting at 4q.
void WriteQuadIndexArray(uint16_t* destination, size_t quadCount);
