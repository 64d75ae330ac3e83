/*
 * Stores a mesh's vertices as up to four interleaved streams in one buffer and moves them between
 * layouts and the serialized form. UpdateStreams computes the records that say where each channel
 * lies; Resize and the read branch of Transfer run it first and then allocate m_DataSize bytes to
 * match. When the layout changes, ResizeBuffer copies the surviving channels through CopyChannels,
 * which still needs the old records, so they are saved beforehand. m_OwnsData decides whether
 * Deallocate frees the buffer or just drops a view's pointer.
 */
#include "Runtime/VertexData/VertexData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace vertexdata_detail
{
constexpr uint32_t kStreamAlignment = 16;
// Each allocation adds these bytes on top of the layout's size; m_DataSize does not count them and
// the write does not store them.
constexpr uint32_t kSpareBytes = 16;
constexpr size_t kBufferAlignment = 32;

// Exact: zero keeps its sign, subnormals become normal floats, exponent 31 is infinity or NaN.
float HalfToFloat(uint16_t half)
{
    // Moves the sign from bit 15 to bit 31.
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
        // A mantissa of 1 is shifted ten times, taking the exponent from 113 to 103, which gives
        // 2^-24, the smallest half. The loop ends because the zero mantissa was handled above.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        // The mask drops the leading bit, since a normal float implies it and does not store it.
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    else if (exponent == 31)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else
        bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
    // Copying the bits avoids reading the integer through a float pointer, which would break the
    // aliasing rules.
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Maps 0 to -1 and 255 to 1. Zero lies between two codes: 127 gives about -0.004 and 128 about
// 0.004.
float ByteToFloat(uint8_t value)
{
    return float(value) / 255.0f * 2.0f - 1.0f;
}

// Copies one channel, either as raw bytes when the formats match or by widening to floats. The two
// ranges must not overlap, because the bytes go through memcpy.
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
    // Floats are the one target of a conversion; nothing here narrows a float back to half or
    // byte.
    const bool fromHalf = from.format == kChannelFormatFloat16 && to.format == kChannelFormatFloat;
    const bool fromByte = from.format == kChannelFormatByte && to.format == kChannelFormatFloat;
    if (!fromHalf && !fromByte)
    {
        // Returning here leaves the channel's destination bytes as they were, so after a zeroing
        // Resize they read as zero.
        ErrorString("Unsupported conversion of vertex formats");
        return;
    }
    const int components = std::min(from.dimension, to.dimension);
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint8_t* in = source + size_t(v) * sourceStride;
        // Cleared for each vertex, so components the source lacks come out as 0: a two-component
        // half channel copied to three floats gives x, y, 0. The array also limits the target
        // dimension to 4.
        float out[4] = {0, 0, 0, 0};
        for (int c = 0; c < components; ++c)
        {
            if (fromHalf)
            {
                uint16_t half;
                // A channel's offset need not be a multiple of 2, so the half is copied out rather
                // than read through a typed pointer.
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

// A size of 0 still asks for the 16 spare bytes, so a layout without vertices gets a block of its
// own.
uint8_t* AllocateVertexData(uint32_t size)
{
    void* block = AllocateWithLabel(size_t(size) + kSpareBytes, kBufferAlignment, kMemVertexData);
    std::memset(block, 0, size_t(size) + kSpareBytes);
    return static_cast<uint8_t*>(block);
}

uint8_t* AllocateVertexDataForOverwrite(uint32_t size)
{
    uint8_t* block =
        static_cast<uint8_t*>(AllocateWithLabel(size_t(size) + kSpareBytes, kBufferAlignment, kMemVertexData));
    std::memset(block + size, 0, kSpareBytes);
    return block;
}

// Accepts null, which is what m_Data holds before the first allocation and after Deallocate. The
// label has to be the one the block was allocated with.
void FreeVertexData(uint8_t* data)
{
    if (data != nullptr)
        FreeWithLabel(data, kMemVertexData);
}

// Offsets and strides come from each side's own records, so a channel may change stream, position
// or format in one pass. Both buffers must hold at least count vertices of every channel in the
// mask.
void CopyChannels(uint32_t count, uint32_t channelMask, const StreamInfo* sourceStreams,
                  const ChannelInfo* sourceChannels, const uint8_t* source, const StreamInfo* destinationStreams,
                  const ChannelInfo* destinationChannels, uint8_t* destination)
{
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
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

VertexData& VertexData::operator=(VertexData&& other) noexcept
{
    // Without this test a self-assignment would free the data it is meant to keep.
    if (this != &other)
    {
        // The old contents go before the swap, so the other object is left with an empty layout
        // and no buffer.
        Deallocate();
        Reset();
        Swap(other);
    }
    return *this;
}

void VertexData::Deallocate()
{
    if (m_OwnsData)
        FreeVertexData(m_Data);
    // Null with ownership set is also the default state, so a second call does nothing. The layout
    // and count stay behind, and ResizeBuffer takes the null pointer to mean there is nothing to
    // copy.
    m_Data = nullptr;
    m_OwnsData = true;
}

// Empties layout, counts and buffer but leaves m_StoredFormRefused alone, so the read can set that
// flag after calling this.
void VertexData::Reset()
{
    Deallocate();
    for (ChannelInfo& channel : m_Channels)
        channel = ChannelInfo();
    for (StreamInfo& stream : m_Streams)
        stream = StreamInfo();
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_DataSize = 0;
}

// The bytes must outlive the view. The records passed in must not be this object's own, since
// Reset clears those before the copy.
void VertexData::SetView(const ChannelInfo channels[kVertexChannelCount], const StreamInfo streams[kMaxVertexStreams],
                         uint32_t vertexCount, const uint8_t* data)
{
    // Besides releasing the old buffer, this zeroes the mask, vertex size and data size that the
    // loop below accumulates into.
    Reset();
    std::memcpy(m_Channels, channels, sizeof m_Channels);
    std::memcpy(m_Streams, streams, sizeof m_Streams);
    m_VertexCount = vertexCount;
    for (const StreamInfo& stream : m_Streams)
    {
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        m_VertexSize += stream.stride;
        // The furthest stream end counts, so the records may list streams in any order. Three
        // vertices with stride 24 at offset 0 and stride 8 at offset 80 give max(72, 104) = 104.
        m_DataSize = std::max<uint32_t>(m_DataSize, stream.offset + uint32_t(stream.stride) * vertexCount);
    }
    // The cast is needed because m_Data also serves owned, writable buffers. GetDataPtr and the
    // iterators therefore hand out writable pointers even for a view.
    m_Data = const_cast<uint8_t*>(data);
    m_OwnsData = false;
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_OwnsData, other.m_OwnsData);
    std::swap(m_StoredFormRefused, other.m_StoredFormRefused);
}

// Only the records change here, so an existing buffer no longer matches them until the caller
// replaces it. ResizeBuffer and the read do so right after this call.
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
        // A requested channel that no stream of the layout lists is dropped and does not appear in
        // m_CurrentChannels.
        stream.channelMask = channelMask & layout.channelMasks[s];
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        for (int c = 0; c < kVertexChannelCount; ++c)
        {
            if ((stream.channelMask & (1u << c)) == 0)
                continue;
            const ChannelFormatPair& format = formats.channels[c];
            m_Channels[c].stream = uint8_t(s);
            // The stride summed so far is where the next channel starts: after a 12-byte channel
            // the following one gets offset 12.
            m_Channels[c].offset = stream.stride;
            m_Channels[c].format = format.format;
            m_Channels[c].dimension = format.dimension;
            // The sum is kept in 8 bits, so the channels of one stream must total at most 255
            // bytes per vertex.
            stream.stride = uint8_t(stream.stride + GetChannelFormatSize(format.format) * format.dimension);
        }
        // Rounds up to a multiple of 16. Three vertices of stride 24 end at 72, so the next stream
        // starts at 80.
        offset = (offset + kStreamAlignment - 1) / kStreamAlignment * kStreamAlignment;
        stream.offset = offset;
        offset += uint32_t(stream.stride) * vertexCount;
        m_VertexSize += stream.stride;
    }
    // Absent channels go back to the default record, so no offset or format of an earlier layout
    // lingers and the comparison in ResizeBuffer sees equal records for equal layouts.
    for (int c = 0; c < kVertexChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    // Ends at the last stream's final vertex, without rounding up.
    m_DataSize = offset;
}

void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& layout,
                        const VertexChannelFormats& formats)
{
    ResizeBuffer(vertexCount, channelMask, layout, formats, true);
}

void VertexData::ResizeForOverwrite(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& layout,
                                    const VertexChannelFormats& formats)
{
    ResizeBuffer(vertexCount, channelMask, layout, formats, false);
}

void VertexData::ResizeBuffer(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& layout,
                              const VertexChannelFormats& formats, bool zeroNewBytes)
{
    // UpdateStreams overwrites the records, yet the old ones are still needed to compare layouts
    // and to find the old channels during the copy.
    ChannelInfo oldChannels[kVertexChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof oldChannels);
    std::memcpy(oldStreams, m_Streams, sizeof oldStreams);
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    const uint32_t oldSize = m_DataSize;
    uint8_t* oldData = m_Data;
    const bool ownedOld = m_OwnsData;

    // With several streams a new count mostly moves the later offsets: at stride 24, going from 3
    // to 4 vertices shifts the second stream from 80 to 96. The records then differ and the
    // copying path below runs.
    UpdateStreams(channelMask, vertexCount, layout, formats);

    // A count change of the same layout grows or shrinks the buffer in place.
    if (oldData != nullptr && ownedOld && std::memcmp(oldChannels, m_Channels, sizeof oldChannels) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof oldStreams) == 0)
    {
        m_Data = static_cast<uint8_t*>(
            ReallocateWithLabel(oldData, size_t(m_DataSize) + kSpareBytes, kBufferAlignment, kMemVertexData));
        if (!zeroNewBytes)
            std::memset(m_Data + m_DataSize, 0, kSpareBytes);
        else if (m_DataSize + kSpareBytes > oldSize)
            std::memset(m_Data + oldSize, 0, m_DataSize + kSpareBytes - oldSize);
        return;
    }
    // A view always ends up here, even if its layout is unchanged, and becomes an owned copy,
    // because bytes owned elsewhere cannot be reallocated.
    m_Data = zeroNewBytes ? AllocateVertexData(m_DataSize) : AllocateVertexDataForOverwrite(m_DataSize);
    m_OwnsData = true;
    if (oldData != nullptr)
    {
        // Limited to the smaller count and to channels in both layouts, which keeps reads and
        // writes within both buffers. The old block is freed only after this copy.
        CopyChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldStreams, oldChannels, oldData,
                     m_Streams, m_Channels, m_Data);
        if (ownedOld)
            FreeVertexData(oldData);
    }
}

StrideIterator VertexData::MakeChannelIterator(int channel) const
{
    StrideIterator iterator;
    const ChannelInfo& info = m_Channels[channel];
    if (!info.IsValid() || m_Data == nullptr)
    {
        // An absent channel or missing buffer still reports a stride, so callers must test the
        // pointer, not the stride.
        iterator.stride = m_Streams[info.stream].stride;
        return iterator;
    }
    const StreamInfo& stream = m_Streams[info.stream];
    iterator.pointer = m_Data + stream.offset + info.offset;
    iterator.stride = stream.stride;
    return iterator;
}

// Meant for comparison with a stepping pointer, not for reading. In a stream at offset 0 with
// stride 24 and 3 vertices, a channel at offset 12 ends at 84, beyond the stream's 72 bytes.
uint8_t* VertexData::MakeEndIterator(int channel) const
{
    StrideIterator begin = MakeChannelIterator(channel);
    return begin.pointer != nullptr ? begin.pointer + size_t(m_VertexCount) * begin.stride : nullptr;
}

// Absent channels report whatever their default record holds, so check the channel mask before
// relying on an entry.
VertexChannelFormats VertexData::GetChannelFormats() const
{
    VertexChannelFormats formats;
    for (int c = 0; c < kVertexChannelCount; ++c)
        formats.channels[c] = ChannelFormatPair{m_Channels[c].format, m_Channels[c].dimension};
    return formats;
}

// Streams may hold fewer channels than the layout allows, so a store without channels conforms to
// every layout.
bool VertexData::ConformsToStreams(const VertexStreamsLayout& layout) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if ((m_Streams[s].channelMask & ~layout.channelMasks[s]) != 0)
            return false;
    return true;
}

// Entries for absent channels are ignored, so a store without channels matches any formats.
bool VertexData::HasFormats(const VertexChannelFormats& formats) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (m_Channels[c].IsValid() && (m_Channels[c].format != formats.channels[c].format ||
                                        m_Channels[c].dimension != formats.channels[c].dimension))
            return false;
    return true;
}

namespace vertexdata_detail
{
// Bytes per stored record, handed to ReadArraySize with the array count. Both sizes must change
// along with the fields the two functions below transfer.
constexpr int kStoredChannelSize = 4;
constexpr int kStoredStreamSize = 12;
constexpr int kMaxDimension = 4;
// The largest value the 8-bit stride of a stream can hold.
constexpr uint32_t kMaxStride = 255;

// The order of these calls is the stored order. Reading, writing and the type tree share it, so
// reordering or adding a field changes the serialized form for all three.
template <class TransferFunction>
void TransferChannelInfo(TransferFunction& transfer, ChannelInfo& channel)
{
    transfer.Transfer(channel.stream, "stream");
    transfer.Transfer(channel.offset, "offset");
    transfer.Transfer(channel.format, "format");
    transfer.Transfer(channel.dimension, "dimension");
}

template <class TransferFunction>
void TransferStreamInfo(TransferFunction& transfer, StreamInfo& stream)
{
    transfer.Transfer(stream.channelMask, "channelMask");
    transfer.Transfer(stream.offset, "offset");
    transfer.Transfer(stream.stride, "stride");
    transfer.Transfer(stream.dividerOp, "dividerOp");
    transfer.Transfer(stream.frequency, "frequency");
}

// Describes each array by one sample element, taken from index 0. The nesting and order must
// mirror what the write branch of Transfer emits, and every Begin needs its matching End.
void TypeTreeOfArrays(TypeTreeTransfer& transfer, ChannelInfo* channels, StreamInfo* streams)
{
    transfer.BeginTransfer("m_Channels", "vector", channels, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "ChannelInfo", channels, kNoFieldFlags);
    TransferChannelInfo(transfer, channels[0]);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.BeginTransfer("m_Streams", "vector", streams, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "StreamInfo", streams, kNoFieldFlags);
    TransferStreamInfo(transfer, streams[0]);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

// Stored channel records a layout can be computed from without running past
// 8-bit offsets and strides.
bool StoredChannelsAreSound(const ChannelInfo* channels, const StreamInfo* streams)
{
    // Runs before the stride loop, so GetChannelFormatSize below is asked only about known format
    // codes.
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (channels[c].format >= kChannelFormatCount || channels[c].dimension > kMaxDimension)
            return false;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        // Summed in 32 bits so that a total above 255 shows up here instead of wrapping as it
        // would in UpdateStreams.
        uint32_t stride = 0;
        for (int c = 0; c < kVertexChannelCount; ++c)
            if (streams[s].channelMask & (1u << c))
                stride += uint32_t(GetChannelFormatSize(channels[c].format)) * channels[c].dimension;
        if (stride > kMaxStride)
            return false;
    }
    return true;
}

// The bytes the layout of these masks and formats needs, without 32-bit wrap.
uint64_t LayoutBytes(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& layout,
                     const VertexChannelFormats& formats)
{
    // Follows the same placement as UpdateStreams and must be changed together with it. In 32
    // bits, 268435456 vertices of stride 24 would wrap to 2147483648 bytes; here they give the
    // true 6442450944.
    uint64_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const uint32_t mask = channelMask & layout.channelMasks[s];
        if (mask == 0)
            continue;
        uint64_t stride = 0;
        for (int c = 0; c < kVertexChannelCount; ++c)
            if (mask & (1u << c))
                stride += uint64_t(GetChannelFormatSize(formats.channels[c].format)) * formats.channels[c].dimension;
        offset = (offset + kStreamAlignment - 1) / kStreamAlignment * kStreamAlignment + stride * vertexCount;
    }
    return offset;
}
}

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    // Each instantiation compiles just its own branch, so a branch may use calls that only its
    // transfer type offers.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
        transfer.Transfer(m_VertexCount, "m_VertexCount");
        TypeTreeOfArrays(transfer, m_Channels, m_Streams);
        transfer.TransferTypelessData("m_DataSize");
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        transfer.Transfer(m_CurrentChannels);
        transfer.Transfer(m_VertexCount);
        transfer.WriteArraySize(kVertexChannelCount);
        for (ChannelInfo& channel : m_Channels)
            TransferChannelInfo(transfer, channel);
        transfer.WriteArraySize(kMaxVertexStreams);
        // Iterates by value, so clearing the two fields affects what is written and not the live
        // records.
        for (StreamInfo stream : m_Streams)
        {
            stream.frequency = 0;
            stream.dividerOp = 0;
            TransferStreamInfo(transfer, stream);
        }
        // Without a buffer the block is written as empty, even though the layout still gives
        // m_DataSize a value.
        const uint32_t size = m_Data != nullptr ? m_DataSize : 0;
        transfer.WriteArraySize(int32_t(size));
        transfer.TransferTypelessData(int32_t(size), m_Data);
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // Clears the old contents before anything is read, then the flag separately, because Reset
        // does not touch it.
        Reset();
        m_StoredFormRefused = false;
        uint32_t storedChannels = 0, storedCount = 0;
        transfer.Transfer(storedChannels);
        transfer.Transfer(storedCount);
        int32_t count = 0;
        transfer.ReadArraySize(count, kStoredChannelSize);
        ChannelInfo channels[kVertexChannelCount];
        // Every stored record is read, even when the count is not the expected one, so that the
        // transfer stands at the next field. Records of an array with another length are then
        // discarded and the defaults stay.
        std::vector<ChannelInfo> readChannels(static_cast<size_t>(count));
        for (ChannelInfo& channel : readChannels)
            TransferChannelInfo(transfer, channel);
        if (count == kVertexChannelCount)
            std::copy(readChannels.begin(), readChannels.end(), channels);
        transfer.ReadArraySize(count, kStoredStreamSize);
        StreamInfo streams[kMaxVertexStreams];
        std::vector<StreamInfo> readStreams(static_cast<size_t>(count));
        for (StreamInfo& stream : readStreams)
            TransferStreamInfo(transfer, stream);
        if (count == kMaxVertexStreams)
            std::copy(readStreams.begin(), readStreams.end(), streams);

        // The block's length comes before its bytes, so the layout can be checked against it
        // before anything is allocated.
        int32_t byteCount = 0;
        transfer.ReadArraySize(byteCount, 1);
        // The channels present are taken from the stream masks; the stored m_CurrentChannels
        // counts only when no stream names a channel.
        uint32_t unionMask = 0;
        VertexStreamsLayout layout;
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            layout.channelMasks[s] = streams[s].channelMask;
            unionMask |= streams[s].channelMask;
        }
        VertexChannelFormats formats;
        for (int c = 0; c < kVertexChannelCount; ++c)
            formats.channels[c] = ChannelFormatPair{channels[c].format, channels[c].dimension};
        if (unionMask == 0)
        {
            // Written before streams existed: one stream of full-precision channels.
            unionMask = storedChannels;
            layout = kSingleStreamLayout;
            formats = kFullPrecisionFormats;
        }
        // The order matters: the first test vets the format codes before LayoutBytes looks up
        // their sizes. For 3 vertices with strides 24 and 8 the layout needs 80 + 24 = 104 bytes,
        // so a block of 100 is refused and one of 112 accepted.
        const bool sound = StoredChannelsAreSound(channels, streams) &&
                           LayoutBytes(unionMask, storedCount, layout, formats) <= uint64_t(byteCount);
        // Placement is computed afresh from masks, formats and dimensions. The stored offsets,
        // strides and stream indices are not used.
        if (sound)
            UpdateStreams(unionMask, storedCount, layout, formats);
        if (!sound)
        {
            // The block is still consumed, without being kept, so that whatever follows this
            // record is read from the right position.
            transfer.TransferTypelessData(byteCount, nullptr, 0);
            Reset();
            // Set after Reset and tested by the caller through IsStoredFormRefused; the read
            // itself just returns with an empty store.
            m_StoredFormRefused = true;
            return;
        }
        // Only the computed layout's bytes are kept; a longer stored block is skipped past.
        m_Data = AllocateVertexData(m_DataSize);
        // The limit keeps the copy inside the new buffer: of 112 stored bytes for a 104-byte
        // layout, 104 are kept.
        transfer.TransferTypelessData(byteCount, m_Data, m_DataSize);
    }
}

// The template's body is in this source file, so other sources can link only against the kinds
// instantiated here. A new transfer type needs a line of its own.
template void VertexData::Transfer(TypeTreeTransfer&);
template void VertexData::Transfer(BinaryWriteTransfer&);
template void VertexData::Transfer(BinaryReadTransfer&);

// Vertex data holds no object references, so remapping has nothing to visit.
template <>
void VertexData::Transfer(RemapPPtrTransfer&)
{
}
