// The vertex store: layouts, resizing with conversion, iterators and the
// stored form with its refusal of layouts that would read past the data.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/VertexData/VertexData.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
// The vertex store alone through the object-level helpers.
struct StoredVertexData
{
    VertexData data;
    // Both directions go through the same Transfer call, so a round trip tests one description of
    // the stored form with both transfer types.
    void TransferWrite(BinaryWriteTransfer& transfer) { data.Transfer(transfer); }
    void TransferRead(BinaryReadTransfer& transfer) { data.Transfer(transfer); }
};

// Steps in bytes to the given vertex; the result is then indexed by component. Nothing checks the
// format or the range, so the channel must hold floats. The tests fetch the iterator again after a
// resize, as address and stride may have changed.
float* FloatAt(const StrideIterator& it, int vertex)
{
    return reinterpret_cast<float*>(it.pointer + vertex * it.stride);
}

// A little-endian writer of a stored vertex block by hand.
struct StoredBlock
{
    std::vector<uint8_t> bytes;
    // U32 and U16 append the value's bytes as they lie in memory, so their order is that of the
    // host.
    void U32(uint32_t v) { bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); }
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 2); }
    // A channel record is four bytes, in the order stream, offset, format, dimension.
    void Channel(uint8_t stream, uint8_t offset, uint8_t format, uint8_t dimension)
    {
        U8(stream);
        U8(offset);
        U8(format);
        U8(dimension);
    }
    // A stream record is 12 bytes: mask, offset and stride take nine, and three zero bytes fill it
    // up.
    void Stream(uint32_t mask, uint32_t offset, uint8_t stride)
    {
        U32(mask);
        U32(offset);
        U8(stride);
        U8(0);
        U16(0);
    }
    // The size counts the payload alone. The padding goes by the length of the whole block, so 35
    // bytes after the 92 that PositionsBlock writes before them get one zero, for 128.
    void Data(uint32_t size)
    {
        U32(size);
        for (uint32_t i = 0; i < size; ++i)
            U8(uint8_t(i));
        while (bytes.size() % 4 != 0)
            U8(0);
    }
};

// Six channel records with only the position in use, the given streams and data.
StoredBlock PositionsBlock(uint32_t count, uint8_t format, uint8_t dimension, uint32_t dataSize)
{
    // The stream record keeps offset 0 and stride 12 whatever the arguments are, so a test can
    // make the count, format, dimension or data size disagree with it.
    StoredBlock block;
    block.U32(kPositionChannelMask);
    block.U32(count);
    block.U32(6);
    block.Channel(0, 0, format, dimension);
    for (int c = 1; c < 6; ++c)
        block.Channel(0, 0, 0, 0);
    block.U32(4);
    block.Stream(kPositionChannelMask, 0, 12);
    for (int s = 1; s < 4; ++s)
        block.Stream(0, 0, 0);
    block.Data(dataSize);
    return block;
}
}

TEST(VertexDataTest, LayoutsPackChannelsIntoAlignedStreams)
{
    VertexData single;
    // Three floats make a stride of 12, and three vertices make 36 bytes. UpdateStreams is enough
    // for these numbers; the pointer is checked after Resize.
    single.UpdateStreams(kPositionChannelMask, 3, kSingleStreamLayout, kFullPrecisionFormats);
    EXPECT_EQ(single.GetStream(0).stride, 12);
    EXPECT_EQ(single.GetDataSize(), 36u);
    single.Resize(3, kPositionChannelMask, kSingleStreamLayout, kFullPrecisionFormats);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(single.GetDataPtr()) % 32, 0u);

    // Position and normal share stream 0 at 24 bytes, and the colour adds 4 in stream 1. Four
    // vertices fill 96 bytes, already a multiple of 16, so stream 1 starts there without a gap.
    VertexData mixed;
    mixed.UpdateStreams(kPositionChannelMask | kNormalChannelMask | kColorChannelMask, 4, kSkinnedStreamLayout,
                        kFullPrecisionFormats);
    EXPECT_EQ(mixed.GetStream(0).stride, 24);
    EXPECT_EQ(mixed.GetChannel(kVertexChannelColor).stream, 1);
    EXPECT_EQ(mixed.GetStream(1).offset, 96u);
    EXPECT_EQ(mixed.GetVertexSize(), 28u);

    // Here the first stream ends at 60, so a gap is needed. The second adds 5 * 8 = 40 bytes from
    // 64 on, and the total of 104 is not rounded up.
    VertexData skinned;
    skinned.UpdateStreams(kPositionChannelMask | kTexCoord0ChannelMask, 5, kSkinnedStreamLayout,
                          kFullPrecisionFormats);
    EXPECT_EQ(skinned.GetStream(0).stride, 12);
    EXPECT_EQ(skinned.GetStream(1).stride, 8);
    EXPECT_EQ(skinned.GetStream(1).offset, 64u) << "60 rounded up to 16";
    EXPECT_EQ(skinned.GetDataSize(), 104u);

    // Ten vertices without channels take no bytes, and the channel and stream records have to say
    // so too.
    VertexData none;
    none.UpdateStreams(0, 10, kSingleStreamLayout, kFullPrecisionFormats);
    EXPECT_EQ(none.GetDataSize(), 0u);
    for (int c = 0; c < kVertexChannelCount; ++c)
        EXPECT_FALSE(none.GetChannel(c).IsValid());
    for (int s = 0; s < kMaxVertexStreams; ++s)
        EXPECT_EQ(none.GetStream(s).channelMask, 0u);
}

TEST(VertexDataTest, ResizingKeepsDataAndZeroesWhatIsNew)
{
    // The single stream interleaves position and texture coordinates while the skinned layout
    // keeps them apart, so the same resize moves the data in different ways.
    for (const VertexStreamsLayout* layout : {&kSingleStreamLayout, &kSkinnedStreamLayout})
    {
        VertexData data;
        data.Resize(4, kPositionChannelMask | kTexCoord0ChannelMask, *layout, kFullPrecisionFormats);
        StrideIterator it = data.MakeChannelIterator(kVertexChannelVertex);
        for (int i = 0; i < 4; ++i)
            FloatAt(it, i)[0] = float(i + 1);
        // More vertices with the same channels: the four old ones keep their values, and the two
        // new ones must read as zero.
        data.Resize(6, kPositionChannelMask | kTexCoord0ChannelMask, *layout, kFullPrecisionFormats);
        it = data.MakeChannelIterator(kVertexChannelVertex);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(FloatAt(it, i)[0], i < 4 ? float(i + 1) : 0.0f);

        // A new channel changes the stride, from 20 to 32 in the single stream and from 12 to 24
        // in stream 0 of the skinned layout, so the positions have to be moved vertex by vertex.
        data.Resize(6, kPositionChannelMask | kTexCoord0ChannelMask | kNormalChannelMask, *layout,
                    kFullPrecisionFormats);
        it = data.MakeChannelIterator(kVertexChannelVertex);
        StrideIterator normal = data.MakeChannelIterator(kVertexChannelNormal);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(FloatAt(it, i)[0], i < 4 ? float(i + 1) : 0.0f);
            EXPECT_EQ(FloatAt(normal, i)[1], 0.0f);
        }
        // The end iterator lies one stride past the last vertex. A channel that is not in the mask
        // gives a null pointer instead.
        EXPECT_EQ(data.MakeEndIterator(kVertexChannelVertex), it.pointer + 6 * it.stride);
        EXPECT_EQ(data.MakeChannelIterator(kVertexChannelTangent).pointer, nullptr);

        // Fewer vertices and a dropped channel in one call; the two vertices that remain must keep
        // their positions.
        data.Resize(2, kPositionChannelMask | kNormalChannelMask, *layout, kFullPrecisionFormats);
        it = data.MakeChannelIterator(kVertexChannelVertex);
        EXPECT_EQ(FloatAt(it, 0)[0], 1.0f);
        EXPECT_EQ(FloatAt(it, 1)[0], 2.0f);
    }
}

TEST(VertexDataTest, ResizingForOverwriteKeepsDataAndZeroesOnlyTheSpareBytes)
{
    // Reads 16 bytes past GetDataSize(), which relies on the store allocating that much beyond the
    // vertex data.
    const auto spareBytesAreZero = [](const VertexData& data)
    {
        for (uint32_t i = 0; i < 16; ++i)
            if (data.GetDataPtr()[data.GetDataSize() + i] != 0)
                return false;
        return true;
    };
    for (const VertexStreamsLayout* layout : {&kSingleStreamLayout, &kSkinnedStreamLayout})
    {
        VertexData data;
        data.ResizeForOverwrite(4, kPositionChannelMask | kTexCoord0ChannelMask, *layout, kFullPrecisionFormats);
        EXPECT_TRUE(spareBytesAreZero(data));
        // A nonzero fill gives the later checks something to find: four vertices of 20 bytes fill
        // 80 bytes, while three of 24 end at 72, so old contents left in the spare bytes would
        // show.
        std::memset(data.GetDataPtr(), 0xAB, data.GetDataSize());
        StrideIterator it = data.MakeChannelIterator(kVertexChannelVertex);
        for (int i = 0; i < 4; ++i)
            FloatAt(it, i)[0] = float(i + 1);
        // Grown in place, then moved to a new layout: the vertices both hold keep their values.
        data.ResizeForOverwrite(6, kPositionChannelMask | kTexCoord0ChannelMask, *layout, kFullPrecisionFormats);
        EXPECT_TRUE(spareBytesAreZero(data));
        it = data.MakeChannelIterator(kVertexChannelVertex);
        // Stops at the four old vertices, because the contents of the two added ones are not
        // promised here.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(FloatAt(it, i)[0], float(i + 1));
        // Shrinks, drops the texture coordinates and adds normals at once, so the kept positions
        // also change their stride.
        data.ResizeForOverwrite(3, kPositionChannelMask | kNormalChannelMask, *layout, kFullPrecisionFormats);
        EXPECT_TRUE(spareBytesAreZero(data));
        it = data.MakeChannelIterator(kVertexChannelVertex);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(FloatAt(it, i)[0], float(i + 1));
    }
}

TEST(VertexDataTest, HalfAndByteChannelsConvertToFloats)
{
    VertexData data;
    data.Resize(2, kPositionChannelMask | kNormalChannelMask | kTangentChannelMask | kTexCoord0ChannelMask,
                kSingleStreamLayout, kByteNormalFormats);
    uint8_t* normal = data.MakeChannelIterator(kVertexChannelNormal).pointer;
    // The byte range maps to -1 through 1: 0 gives -1, 255 gives 1, and 128 gives 128 / 255 * 2 -
    // 1, about 0.0039. The fourth byte has no place among three float components.
    normal[0] = 0;
    normal[1] = 255;
    normal[2] = 128;
    normal[3] = 77;
    const uint16_t halfUV[2] = {0x3C00, 0x8000}; // 1.0, -0.0
    std::memcpy(data.MakeChannelIterator(kVertexChannelTexCoord0).pointer, halfUV, sizeof halfUV);
    const StrideIterator secondUV = data.MakeChannelIterator(kVertexChannelTexCoord0);
    // 0x0001 is the smallest half above zero, 2^-24, and 0x7C00 is infinity. Both have exponent
    // patterns that the ordinary rebias of a half does not cover.
    const uint16_t subnormalAndInfinity[2] = {0x0001, 0x7C00};
    std::memcpy(secondUV.pointer + secondUV.stride, subnormalAndInfinity, sizeof subnormalAndInfinity);

    // Mask, count and layout stay the same, so the change of formats alone has to trigger the
    // conversion.
    data.Resize(2, data.GetChannelMask(), kSingleStreamLayout, kFullPrecisionFormats);
    const float* n = FloatAt(data.MakeChannelIterator(kVertexChannelNormal), 0);
    EXPECT_EQ(n[0], -1.0f);
    EXPECT_EQ(n[1], 1.0f);
    EXPECT_NEAR(n[2], 0.0039f, 0.0001f);
    EXPECT_EQ(data.GetChannel(kVertexChannelNormal).dimension, 3) << "the fourth byte is dropped";
    const StrideIterator uv = data.MakeChannelIterator(kVertexChannelTexCoord0);
    EXPECT_EQ(FloatAt(uv, 0)[0], 1.0f);
    // -0.0 compares equal to 0.0, so just the sign bit shows that it survived.
    EXPECT_TRUE(std::signbit(FloatAt(uv, 0)[1]));
    EXPECT_EQ(FloatAt(uv, 1)[0], 5.9604645e-08f);
    EXPECT_TRUE(std::isinf(FloatAt(uv, 1)[1]));

    // Float to half is not supported: logged, and the channel stays zero.
    LogMessageCapture log;
    // A nonzero source value makes the zero found afterwards proof that nothing was converted or
    // copied.
    FloatAt(data.MakeChannelIterator(kVertexChannelTexCoord0), 0)[0] = 3.0f;
    data.Resize(2, data.GetChannelMask(), kSingleStreamLayout, kHalfPrecisionFormats);
    EXPECT_TRUE(log.Contains("Unsupported conversion of vertex formats"));
    const StrideIterator half = data.MakeChannelIterator(kVertexChannelTexCoord0);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(half.pointer)[0], 0u);
    EXPECT_EQ(FloatAt(data.MakeChannelIterator(kVertexChannelVertex), 0)[0], 0.0f) << "positions stay float";
}

TEST(VertexDataTest, StoredFormRoundTripsAndRecomputesTheLayout)
{
    StoredVertexData source;
    // Positions end at 36 and the second stream starts at 48, so the stored data also has a gap
    // between streams.
    source.data.Resize(3, kPositionChannelMask | kColorChannelMask | kTexCoord0ChannelMask, kSkinnedStreamLayout,
                       kFullPrecisionFormats);
    // The 84 bytes get different values, from 0 up to 249, so data that came back shifted or
    // swapped would not compare equal.
    for (uint32_t i = 0; i < source.data.GetDataSize(); ++i)
        source.data.GetDataPtr()[i] = uint8_t(i * 3);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(source, bytes, 0));

    StoredVertexData copy;
    ASSERT_TRUE(ReadObjectFromVector(copy, bytes, 0));
    EXPECT_FALSE(copy.data.IsStoredFormRefused());
    ASSERT_EQ(copy.data.GetDataSize(), source.data.GetDataSize());
    EXPECT_EQ(0, std::memcmp(copy.data.GetDataPtr(), source.data.GetDataPtr(), source.data.GetDataSize()));
    // The records are compared whole, unused ones included, so the layout worked out on reading
    // has to match the one Resize made.
    EXPECT_EQ(0, std::memcmp(copy.data.GetStreams(), source.data.GetStreams(), sizeof(StreamInfo) * 4));
    EXPECT_EQ(0, std::memcmp(copy.data.GetChannels(), source.data.GetChannels(), sizeof(ChannelInfo) * 6));

    // Streams written before they existed: the channel mask alone, full precision.
    StoredBlock old;
    // Mask and vertex count, then zero channel records and zero stream records. The layout has to
    // come from the mask: 12 bytes of position and 8 of texture coordinates give stride 20, and
    // two vertices give the 40 data bytes.
    old.U32(kPositionChannelMask | kTexCoord0ChannelMask);
    old.U32(2);
    old.U32(0);
    old.U32(0);
    old.Data(40);
    StoredVertexData fromOld;
    ASSERT_TRUE(ReadObjectFromVector(fromOld, old.bytes, 0));
    EXPECT_EQ(fromOld.data.GetStream(0).stride, 20);
    EXPECT_EQ(fromOld.data.GetChannel(kVertexChannelTexCoord0).offset, 12);
    EXPECT_EQ(fromOld.data.GetDataSize(), 40u);
}

TEST(VertexDataTest, StoredLayoutsThatCannotHoldTheirDataAreRefused)
{
    struct Case
    {
        const char* what;
        StoredBlock block;
    };
    // The first two cases carry enough data for their count, 2 * 12 and 2 * 20 bytes, so a length
    // check alone would not refuse them. The third is one byte short of 36. The last needs
    // 6442450944 bytes, which 32 bits would cut to 2147483648.
    const Case cases[] = {
        {"format code above 3", PositionsBlock(2, 4, 3, 24)},
        {"dimension above 4", PositionsBlock(2, kChannelFormatFloat, 5, 40)},
        {"data shorter than the layout", PositionsBlock(3, kChannelFormatFloat, 3, 35)},
        {"vertex count whose size wraps 32 bits", PositionsBlock(0x20000000u, kChannelFormatFloat, 3, 24)},
    };
    for (const Case& c : cases)
    {
        StoredVertexData read;
        // The result of the read is not checked, as the refusal is reported by the store itself.
        ReadObjectFromVector(read, c.block.bytes, 0);
        EXPECT_TRUE(read.data.IsStoredFormRefused()) << c.what;
        // A refused store must be left empty, so that no later reader trusts the stored count.
        EXPECT_EQ(read.data.GetVertexCount(), 0u) << c.what;
        EXPECT_EQ(read.data.GetDataPtr(), nullptr) << c.what;
    }
    // The opposite case: 40 stored bytes for a layout of 36 are accepted, and the data size comes
    // from the layout and not from the stored length.
    StoredVertexData longer;
    ASSERT_TRUE(ReadObjectFromVector(longer, PositionsBlock(3, kChannelFormatFloat, 3, 40).bytes, 0));
    EXPECT_FALSE(longer.data.IsStoredFormRefused()) << "spare stored bytes are skipped";
    EXPECT_EQ(longer.data.GetDataSize(), 36u);
}
