#pragma once
// The vocabulary of vertex layouts shared by the mesh and the graphics device:
// the six channels, their formats, the channel and stream records, the stream
// layouts and the format tables a mesh chooses from.

#include <cstdint>

// The index is also the bit of the channel in every channel mask.
enum VertexChannel
{
    kVertexChannelNone = -1,
    kVertexChannelVertex = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelTexCoord0 = 3,
    kVertexChannelTexCoord1 = 4,
    kVertexChannelTangent = 5,
    kVertexChannelCount = 6,
};

enum VertexChannelMask : uint32_t
{
    kPositionChannelMask = 1u << kVertexChannelVertex,
    kNormalChannelMask = 1u << kVertexChannelNormal,
    kColorChannelMask = 1u << kVertexChannelColor,
    kTexCoord0ChannelMask = 1u << kVertexChannelTexCoord0,
    kTexCoord1ChannelMask = 1u << kVertexChannelTexCoord1,
    kTangentChannelMask = 1u << kVertexChannelTangent,
    kAllChannelsMask = 0x3F,
};

// The code is what the stored form holds.
enum ChannelFormat : uint8_t
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2, // one 32-bit colour, bytes R, G, B, A
    kChannelFormatByte = 3,  // value / 255 * 2 - 1
    kChannelFormatCount = 4,
};

// Bytes per component of a format code: 4, 2, 4, 1; 0 for an unknown code.
int GetChannelFormatSize(int format);

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0; // within one vertex of its stream
    uint8_t format = 0;
    uint8_t dimension = 0; // 0: the channel is absent

    bool IsValid() const { return dimension != 0; }
};

struct StreamInfo
{
    uint32_t channelMask = 0; // bit c for each channel c in the stream
    uint32_t offset = 0;      // of the stream's first vertex in the data
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
};

inline constexpr int kMaxVertexStreams = 4;

// The channel mask of each stream.
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

// Every channel in stream 0.
extern const VertexStreamsLayout kSingleStreamLayout;
// Position, normal and tangent (what skinning rewrites) in stream 0; colour
// and both texture coordinate sets in stream 1.
extern const VertexStreamsLayout kSkinnedStreamLayout;

struct ChannelFormatPair
{
    uint8_t format;
    uint8_t dimension;
};

// One (format, dimension) per channel.
struct VertexChannelFormats
{
    ChannelFormatPair channels[kVertexChannelCount];
};

extern const VertexChannelFormats kFullPrecisionFormats;
extern const VertexChannelFormats kHalfPrecisionFormats;
extern const VertexChannelFormats kByteNormalFormats;
