/*
 * Checks how a gradient is stored, repaired on loading, described as a type tree and baked into
 * one merged list of times and colours. Colour keys and alpha keys share one array of eight
 * colours but have their own times and counts, which is why the tests set the two kinds
 * separately. The two helpers form the round trip, and tests alter the bytes between them to
 * imitate bad data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "Runtime/Curves/GradientNEW.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// The buffer is handed back only after CompleteWriting, so callers can measure or patch the
// finished stream.
std::vector<uint8_t> WriteGradient(const GradientNEW& gradient)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    gradient.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

GradientNEW ReadGradient(const std::vector<uint8_t>& bytes)
{
    GradientNEW gradient;
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    gradient.TransferRead(reader);
    reader.GetCachedReader().End();
    return gradient;
}


// Byte position of the colour key count: eight colours of 4 bytes and sixteen times of 2 bytes
// come first, 32 + 32 = 64. The alpha key count follows at 65.
const size_t kCountOffset = 8 * 4 + 16 * 2;
}  // namespace

TEST(Gradient, DefaultsAndStoredRoundTrip)
{
    GradientNEW gradient;
    EXPECT_EQ(gradient.m_NumColorKeys, 2);
    EXPECT_EQ(gradient.m_Keys[1].AsUInt32(), 0xFFFFFFFFu);
    // Slots beyond the two default keys start as zero, not white.
    EXPECT_EQ(gradient.m_Keys[2].AsUInt32(), 0u);
    EXPECT_EQ(gradient.m_AlphaTimes[1], 65535);

    gradient.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    gradient.m_Keys[2] = ColorRGBA32(1, 2, 3, 4);
    gradient.m_ColorTimes[1] = 30000;
    gradient.m_ColorTimes[2] = 65535;
    gradient.m_NumColorKeys = 3;
    std::vector<uint8_t> bytes = WriteGradient(gradient);
    // The two counts take one byte each, yet four bytes follow the times: the stream is filled up
    // to 68.
    ASSERT_EQ(bytes.size(), kCountOffset + 4);
    // Colours are stored byte by byte with red first and alpha last.
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[3], 40);
    EXPECT_EQ(bytes[kCountOffset], 3);

    GradientNEW loaded = ReadGradient(bytes);
    EXPECT_EQ(loaded.m_Keys[2], gradient.m_Keys[2]);
    EXPECT_EQ(loaded.m_ColorTimes[1], 30000);
    EXPECT_EQ(loaded.m_NumColorKeys, 3);
    EXPECT_EQ(loaded.m_NumAlphaKeys, 2);
}

TEST(Gradient, ReadingRepairsKeyCounts)
{
    GradientNEW gradient;
    gradient.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    gradient.m_Keys[1] = ColorRGBA32(99, 99, 99, 99);
    gradient.m_ColorTimes[0] = 500;
    // Fewer than two keys give nothing to blend between. Loading then copies the first colour into
    // the second slot, replacing the 99s, and moves the two times to the ends, so the stored 500
    // becomes 0.
    gradient.m_NumColorKeys = 1;
    gradient.m_NumAlphaKeys = 0;
    GradientNEW loaded = ReadGradient(WriteGradient(gradient));
    EXPECT_EQ(loaded.m_NumColorKeys, 2);
    EXPECT_EQ(loaded.m_NumAlphaKeys, 2);
    EXPECT_EQ(loaded.m_Keys[1], ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(loaded.m_ColorTimes[0], 0);
    EXPECT_EQ(loaded.m_ColorTimes[1], 65535);
    EXPECT_EQ(loaded.m_AlphaTimes[1], 65535);

    // More keys than slots would index past the arrays.
    std::vector<uint8_t> bytes = WriteGradient(GradientNEW());
    // The count is changed in the stream, since the gradient in memory has only eight slots per
    // kind. Loading cuts 200 down to 8.
    bytes[kCountOffset] = 200;
    // The capture starts after the writing, so the single message counted below comes from the
    // load.
    LogMessageCapture log;
    GradientNEW clamped = ReadGradient(bytes);
    EXPECT_EQ(clamped.m_NumColorKeys, 8);
    EXPECT_EQ(log.Messages().size(), 1u);
    BakedGradient baked{};
    clamped.Bake(baked);
    // Eight colour times and eight alpha times can merge into at most 16 entries.
    EXPECT_LE(baked.count, 16u);
}

TEST(Gradient, TypeTreeNamesAndTypes)
{
    GradientNEW gradient;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &gradient, sizeof(gradient));
    transfer.BeginTransfer("gradient", "GradientNEW", &gradient, 0);
    gradient.TransferTypeTree(transfer);
    transfer.EndTransfer();
    // Eight colours, eight colour times, eight alpha times and two counts make 26 children, each a
    // named field of its own and not an array element.
    ASSERT_EQ(tree.m_Children.size(), 26u);
    const TypeTree* key7 = FindTypeTreeByPath(tree, "key7");
    ASSERT_NE(key7, nullptr);
    EXPECT_EQ(key7->m_Type, "ColorRGBA");
    EXPECT_EQ(key7->m_Version, 2);
    EXPECT_EQ(key7->m_MetaFlag & 1, 1);
    ASSERT_NE(FindTypeTreeByPath(tree, "key7.rgba"), nullptr);
    EXPECT_EQ(FindTypeTreeByPath(tree, "key7.rgba")->m_Type, "unsigned int");
    EXPECT_EQ(FindTypeTreeByPath(tree, "atime3")->m_Type, "UInt16");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_NumAlphaKeys")->m_Type, "UInt8");
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_NumAlphaKeys")->m_MetaFlag & 0x4000, 0x4000);
    // The tree's size is 66, two less than the 68 bytes written, because the filling after the
    // counts is not part of it.
    EXPECT_EQ(tree.m_ByteSize, static_cast<int>(kCountOffset + 2));
}

TEST(Gradient, BakeMergesKeyTimesOfBothKinds)
{
    BakedGradient baked{};
    GradientNEW().Bake(baked);
    // Both kinds have keys at 0 and 65535 by default. Equal times become one entry, so four keys
    // bake to two.
    EXPECT_EQ(baked.count, 2u);
    EXPECT_EQ(baked.times[1], 65535u);
    EXPECT_EQ(baked.colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(baked.colors[1], 0xFFFFFFFFu);
    EXPECT_EQ(baked.scales[1], 257u);

    GradientNEW gradient;
    gradient.m_NumColorKeys = 3;
    gradient.m_ColorTimes[1] = 32768;
    gradient.m_ColorTimes[2] = 65535;
    gradient.m_NumAlphaKeys = 3;
    gradient.m_AlphaTimes[1] = 16384;
    gradient.m_AlphaTimes[2] = 65535;
    gradient.Bake(baked);
    // Colour times 0, 32768, 65535 and alpha times 0, 16384, 65535 share their ends, which leaves
    // four distinct times in ascending order.
    ASSERT_EQ(baked.count, 4u);
    EXPECT_EQ(baked.times[0], 0u);
    EXPECT_EQ(baked.times[1], 16384u);
    EXPECT_EQ(baked.times[2], 32768u);
    EXPECT_EQ(baked.times[3], 65535u);
}

TEST(Gradient, BakedColoursInFixedPoint)
{
    // Colour: black to white; alpha: 255 at 0, 0 from 16384 on.
    GradientNEW gradient;
    gradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA32(255, 255, 255, 0);
    // Only the alpha of this slot matters: there are three alpha keys but still two colour keys,
    // so its black must not show up in the result.
    gradient.m_Keys[2] = ColorRGBA32(0, 0, 0, 0);
    gradient.m_NumAlphaKeys = 3;
    gradient.m_AlphaTimes[1] = 16384;
    gradient.m_AlphaTimes[2] = 65535;
    BakedGradient baked{};
    gradient.Bake(baked);
    ASSERT_EQ(baked.count, 3u);
    // Baked colours hold alpha in the top byte, so this is opaque black.
    EXPECT_EQ(baked.colors[0], 0xFF000000u);
    EXPECT_EQ(baked.colors[1], 0x003F3F3Fu);  // a quarter of the way: 255 * 64 / 256
    EXPECT_EQ(baked.colors[2], 0x00FFFFFFu);
    // The expected scales equal 2^24 divided by the width of the interval, rounded down, plus one:
    // 16384 wide gives 1024 + 1, and the remaining 49151 gives 341 + 1. The full width of 65535
    // gives the 257 of the default gradient.
    EXPECT_EQ(baked.scales[1], 1025u);
    EXPECT_EQ(baked.scales[2], 342u);
}
