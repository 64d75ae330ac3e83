#pragma once
// The layout of a mesh's vertex data as the device and the batching routines
// read it: each of the six channels lives in one stream at a byte offset, each
// stream at an offset in the data with its own stride. The mesh code owns and fills it.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannels.h"

enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2, // four unsigned bytes
    kChannelFormatByte = 3,
};

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0; // within a vertex of its stream
    uint8_t format = kChannelFormatFloat;
    uint8_t dimension = 0; // 0: the channel is absent
};

struct StreamInfo
{
    uint32_t channelMask = 0; // bit c for each channel c in the stream
    uint32_t offset = 0;      // of the stream's first vertex in the data
    uint8_t stride = 0;
};

struct VertexData
{
    enum { kMaxVertexStreams = 4 };

    ChannelInfo channels[kVertexChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* data = nullptr;
    int32_t vertexCount = 0;
};
