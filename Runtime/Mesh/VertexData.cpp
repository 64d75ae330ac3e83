/*
 * Computes where each vertex channel lies inside one shared buffer and moves vertex data between
 * such layouts. UpdateStreams does the pure arithmetic on strides and offsets, while Resize
 * snapshots the old layout, calls it, and then either reallocates in place or copies channel by
 * channel into a fresh buffer. CopyChannels resolves stream and channel offsets and leaves the
 * per-vertex work, including conversion to float, to CopyChannel. The iterators read the layout
 * and the buffer together, so calling UpdateStreams alone on an allocated object leaves the two
 * out of step.
 */
#include "Runtime/Mesh/VertexData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

const VertexStreamsLayout kSingleStreamLayout = {{kAllChannelsMask, 0, 0, 0}};
// With kFullPrecisionFormats the first stream takes 12 + 12 + 16 = 40 bytes per vertex and the
// second 4 + 8 + 8 = 20.
const VertexStreamsLayout kSkinnedStreamLayout = {
    {kPositionChannelMask | kNormalChannelMask | kTangentChannelMask,
     kColorChannelMask | kTexCoord0ChannelMask | kTexCoord1ChannelMask, 0, 0}};
// Entries are indexed by channel number, so their order must match VertexChannel. A colour is one
// component of four bytes, not four components.
const VertexChannelFormats kFullPrecisionFormats = {{{kChannelFormatFloat, 3},
                                                     {kChannelFormatFloat, 3},
                                                     {kChannelFormatColor, 1},
                                                     {kChannelFormatFloat, 2},
                                                     {kChannelFormatFloat, 2},
                                                     {kChannelFormatFloat, 4}}};

namespace vertexdata_detail
{
constexpr uint32_t kStreamAlignment = 16;
constexpr uint32_t kSpareBytes = 16;
constexpr size_t kBufferAlignment = 32;

// Exact: zero keeps its sign, subnormals become normal floats, exponent 31 is infinity or NaN.
float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0 && mantissa == 0)
        bits = sign;
    else if (exponent == 0)
    {
        // Subnormal: shift the mantissa up until its leading bit is the hidden one.
        exponent = 127 - 15 + 1;
        // For half 0x0001 the loop shifts ten times and takes the exponent from 113 to 103, giving
        // 2^(103-127) = 2^-24. It ends because the mantissa is known to be nonzero here.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    else if (exponent == 31)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else
        bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
    float value;
    // Copying the bits avoids the undefined behaviour of reading a uint32_t through a float
    // pointer.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Maps 0 to -1 and 255 to 1. No byte gives exactly zero: 127 and 128 land about 0.004 to either
// side of it.
float ByteToFloat(uint8_t value)
{
    return float(value) / 255.0f * 2.0f - 1.0f;
}

void CopyChannel(uint32_t count, const uint8_t* source, int sourceStride, const ChannelInfo& from, uint8_t* destination,
                 int destinationStride, const ChannelInfo& to)
{
    if (from.format == to.format)
    {
        const size_t size = size_t(GetChannelFormatSize(from.format)) * from.dimension;
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(destination + size_t(v) * destinationStride, source + size_t(v) * sourceStride, size);
        return;
    }
    const bool fromHalf = from.format == kChannelFormatFloat16 && to.format == kChannelFormatFloat;
    const bool fromByte = from.format == kChannelFormatByte && to.format == kChannelFormatFloat;
    if (!fromHalf && !fromByte)
    {
        // The destination channel keeps what it held, which under Resize is the zero fill of the
        // new buffer.
        ErrorString("Unsupported conversion of vertex formats");
        return;
    }
    const int components = std::min(from.dimension, to.dimension);
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint8_t* in = source + size_t(v) * sourceStride;
        // Components the source lacks stay zero, so two halves widened to three floats give (x, y,
        // 0). The array also limits the destination dimension to 4.
        float out[4] = {0, 0, 0, 0};
        for (int c = 0; c < components; ++c)
        {
            if (fromHalf)
            {
                uint16_t half;
                std::memcpy(&half, in + c * 2, sizeof half);
                out[c] = HalfToFloat(half);
            }
            else
                out[c] = ByteToFloat(in[c]);
        }
        std::memcpy(destination + size_t(v) * destinationStride, out, sizeof(float) * to.dimension);
    }
}
}

using namespace vertexdata_detail;

// An unknown format yields 0, so UpdateStreams would give such a channel an offset but no bytes.
int GetChannelFormatSize(int format)
{
    switch (format)
    {
    case kChannelFormatFloat:
        return 4;
    case kChannelFormatFloat16:
        return 2;
    case kChannelFormatColor:
        return 4;
    case kChannelFormatByte:
        return 1;
    default:
        return 0;
    }
}

// The clear covers the spare bytes as well as the data. Even a size of 0 asks for a 16-byte block.
uint8_t* AllocateVertexData(uint32_t size)
{
    void* block = AllocateWithLabel(size_t(size) + kSpareBytes, kBufferAlignment, kMemVertexData);
    std::memset(block, 0, size_t(size) + kSpareBytes);
    return static_cast<uint8_t*>(block);
}

void FreeVertexData(uint8_t* data)
{
    if (data != nullptr)
        FreeWithLabel(data, kMemVertexData);
}

// Each channel in the mask must be present in both layouts, since presence is not tested here. The
// two buffers must not overlap, because the elements are moved with memcpy.
void CopyChannels(uint32_t count, uint32_t channelMask, const StreamInfo* sourceStreams,
                  const ChannelInfo* sourceChannels, const uint8_t* source, const StreamInfo* destinationStreams,
                  const ChannelInfo* destinationChannels, uint8_t* destination)
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[channel];
        const ChannelInfo& to = destinationChannels[channel];
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        CopyChannel(count, source + fromStream.offset + from.offset, fromStream.stride, from,
                    destination + toStream.offset + to.offset, toStream.stride, to);
    }
}

VertexData::~VertexData()
{
    Deallocate();
}

// Only the buffer goes: channels, streams, counts and m_DataSize keep describing the former
// contents. Clearing the pointer makes a second call, or the destructor afterwards, harmless.
void VertexData::Deallocate()
{
    FreeVertexData(m_Data);
    m_Data = nullptr;
}

// Exchanges buffer ownership without copying vertices. A field added to the class must be added
// here too, or layout and buffer would part; Resize, for one, relies on m_DataSize matching
// m_Data.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Channels that no stream of the layout claims are dropped, so m_CurrentChannels can end up
// smaller than channelMask.
void VertexData::UpdateStreams(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& layout,
                               const VertexChannelFormats& formats)
{
    m_CurrentChannels = 0;
    m_VertexSize = 0;
    m_VertexCount = vertexCount;
    uint32_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        stream.channelMask = channelMask & layout.channelMasks[s];
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((stream.channelMask & (1u << c)) == 0)
                continue;
            const ChannelFormatPair& format = formats.channels[c];
            m_Channels[c].stream = uint8_t(s);
            m_Channels[c].offset = stream.stride;
            m_Channels[c].format = format.format;
            m_Channels[c].dimension = format.dimension;
            // Strides and channel offsets are stored in 8 bits, so the channels of one stream must
            // total at most 255 bytes per vertex.
            stream.stride = uint8_t(stream.stride + GetChannelFormatSize(format.format) * format.dimension);
        }
        // Rounds up to the next multiple of 16. Three vertices at stride 40 end at 120, so the
        // next stream starts at 128; at stride 20 it ends at 188, and that unrounded end becomes
        // m_DataSize.
        offset = (offset + kStreamAlignment - 1) / kStreamAlignment * kStreamAlignment;
        stream.offset = offset;
        offset += uint32_t(stream.stride) * vertexCount;
        m_VertexSize += stream.stride;
    }
    // Resetting absent channels gives them dimension 0, which IsValid tests, and leaves no stale
    // placement to upset the comparison in Resize.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    m_DataSize = offset;
}

void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& layout,
                        const VertexChannelFormats& formats)
{
    // The snapshot must be taken before UpdateStreams, which overwrites the members while the
    // buffer still follows the old layout.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof oldChannels);
    std::memcpy(oldStreams, m_Streams, sizeof oldStreams);
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    const uint32_t oldSize = m_DataSize;
    uint8_t* oldData = m_Data;

    UpdateStreams(channelMask, vertexCount, layout, formats);

    // A count change of the same layout grows or shrinks the buffer in place.
    if (oldData != nullptr && std::memcmp(oldChannels, m_Channels, sizeof oldChannels) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof oldStreams) == 0)
    {
        // Matching streams include matching offsets, so a count change that moves a later stream
        // takes the copying path. With a first stride of 40, going from 3 to 5 vertices moves the
        // second stream from 128 to 208.
        m_Data = static_cast<uint8_t*>(
            ReallocateWithLabel(oldData, size_t(m_DataSize) + kSpareBytes, kBufferAlignment, kMemVertexData));
        // oldSize excludes the spare bytes, so the clear starts over the old spare area. Growing
        // from 120 to 180 bytes zeroes 120 up to 196.
        if (m_DataSize + kSpareBytes > oldSize)
            std::memset(m_Data + oldSize, 0, m_DataSize + kSpareBytes - oldSize);
        return;
    }
    m_Data = AllocateVertexData(m_DataSize);
    if (oldData != nullptr)
    {
        // Only channels in both masks are copied, and only for the smaller count. The old buffer
        // has to outlive this call.
        CopyChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldStreams, oldChannels, oldData,
                     m_Streams, m_Channels, m_Data);
        FreeVertexData(oldData);
    }
}

StrideIterator VertexData::MakeChannelIterator(VertexChannel channel) const
{
    StrideIterator iterator;
    const ChannelInfo& info = m_Channels[channel];
    if (!info.IsValid() || m_Data == nullptr)
    {
        // An absent channel has stream 0, so it reports that stream's stride beside the null
        // pointer.
        iterator.stride = m_Streams[info.stream].stride;
        return iterator;
    }
    const StreamInfo& stream = m_Streams[info.stream];
    iterator.pointer = m_Data + stream.offset + info.offset;
    iterator.stride = stream.stride;
    return iterator;
}

uint8_t* VertexData::MakeEndIterator(VertexChannel channel) const
{
    StrideIterator begin = MakeChannelIterator(channel);
    return begin.pointer != nullptr ? begin.pointer + size_t(m_VertexCount) * begin.stride : nullptr;
}

// Absent channels come back with dimension 0. To add such a channel in a later Resize, the caller
// must fill in its pair first, or the channel would get no bytes.
VertexChannelFormats VertexData::GetChannelFormats() const
{
    VertexChannelFormats formats;
    for (int c = 0; c < kShaderChannelCount; ++c)
        formats.channels[c] = ChannelFormatPair{m_Channels[c].format, m_Channels[c].dimension};
    return formats;
}
