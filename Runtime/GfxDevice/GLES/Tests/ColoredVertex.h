#pragma once
// Vertices of the buffer tests: position (3 floats) and colour (4 bytes) in
// stream 0, 16 bytes a vertex, bound to the position and colour inputs.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/VertexData/VertexData.h"

namespace glestests
{
struct Vertex
{
    float x, y, z;
    uint8_t r, g, b, a;
};

const uint32_t kPositionAndColorMask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor);

inline VertexData MakeVertexData(const std::vector<Vertex>& vertices)
{
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[kVertexChannelVertex] = { 0, 0, kChannelFormatFloat, 3 };
    channels[kVertexChannelColor] = { 0, 12, kChannelFormatColor, 4 };
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = kPositionAndColorMask;
    streams[0].stride = sizeof(Vertex);
    VertexData data;
    data.SetView(channels, streams, uint32_t(vertices.size()), reinterpret_cast<const uint8_t*>(vertices.data()));
    return data;
}

inline VertexChannelBinding PositionAndColor()
{
    VertexChannelBinding binding;
    binding.Bind(kVertexChannelVertex, 1);
    binding.Bind(kVertexChannelColor, 2);
    return binding;
}
}
