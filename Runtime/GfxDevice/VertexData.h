#pragma once
// The layout of a mesh's vertex buffer as the batching routines read it: each of the
// six channels lives in one stream at a byte offset, each stream at an offset in the
// buffer with its own stride. The mesh code owns and fills it.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannels.h"

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0; // within a vertex of its stream
};

struct StreamInfo
{
    uint32_t offset = 0; // of the stream's first vertex in the buffer
    uint8_t stride = 0;
};

struct VertexData
{
    enum { kMaxVertexStreams = 4 };

    ChannelInfo channels[kVertexChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* data = nullptr;
};
