// The bit stream's wire forms: right-aligned bit writes, big-endian typed values, inverted
// addresses, short reads that leave the value alone; and compressed strings with their limits.

#include <gtest/gtest.h>

#include <string>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/StringCompressor.h"
#include "Platform/Peer/SystemAddress.h"

namespace
{
using peer::BitStream;

TEST(BitStream, RightAlignedBitsTakeTheLowByteFirstThenTheLowBitsOfTheNext)
{
    // 14 bits of 0x2ABC: the low byte 0xBC, then the low six bits of 0x2A, behind a 0 and a 1 bit.
    BitStream stream;
    stream.Write0();
    stream.Write1();
    // These 14 bits fill the value exactly, 10 1010 1011 1100. WriteBits reads them from memory,
    // so the low byte comes first because the host is little-endian.
    const uint16_t value = 0x2ABC;
    stream.WriteBits(reinterpret_cast<const uint8_t*>(&value), 14);
    ASSERT_EQ(stream.GetNumberOfBitsUsed(), 16u);
    // 0 1 | 1011 1100 | 10 1010
    EXPECT_EQ(stream.GetData()[0], 0x6F);
    // The last two bits of 0xBC, 00, followed by 10 1010 give 0010 1010.
    EXPECT_EQ(stream.GetData()[1], 0x2A);

    bool first = true, second = false;
    uint16_t read = 0;
    ASSERT_TRUE(stream.ReadBit(first));
    ASSERT_TRUE(stream.ReadBit(second));
    // The target starts at zero, so its two bits above the 14 cannot upset the comparison.
    ASSERT_TRUE(stream.ReadBits(reinterpret_cast<uint8_t*>(&read), 14));
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(read, value);
    EXPECT_FALSE(stream.ReadBit(first)) << "nothing left";
}

TEST(BitStream, TypedValuesAreBigEndianAtAnyBitOffset)
{
    BitStream stream;
    stream.WriteUInt32(0x01020304);
    stream.WriteUInt16(0xA0B0);
    stream.WriteFloat(1.0f);
    // The explicit length of 10 (4 + 2 + 4 bytes) keeps the two zero bytes that end 1.0f,
    // 0x3F800000, in the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), 10),
              std::string("\x01\x02\x03\x04\xA0\xB0\x3F\x80\x00\x00", 10));

    BitStream shifted;
    // One leading bit moves all the values after it off the byte boundary.
    shifted.Write1();
    shifted.WriteInt32(-2);
    shifted.WriteUInt64(0x1122334455667788ull);
    shifted.WriteFloat(-0.5f);
    bool bit = false;
    int32_t number = 0;
    uint64_t wide = 0;
    float real = 0;
    ASSERT_TRUE(shifted.ReadBit(bit) && shifted.ReadInt32(number) && shifted.ReadUInt64(wide) && shifted.ReadFloat(real));
    EXPECT_EQ(number, -2);
    EXPECT_EQ(wide, 0x1122334455667788ull);
    EXPECT_EQ(real, -0.5f);
}

TEST(BitStream, AShortReadFailsAndLeavesTheValue)
{
    BitStream stream;
    stream.WriteUInt16(7);
    uint32_t value = 99;
    EXPECT_FALSE(stream.ReadUInt32(value));
    EXPECT_EQ(value, 99u);
    EXPECT_EQ(stream.GetReadOffset(), 0u) << "nothing was taken";
    uint64_t wide = 5;
    EXPECT_FALSE(stream.ReadUInt64(wide));
    EXPECT_EQ(wide, 5u);
    EXPECT_FALSE(stream.IgnoreBits(17));
    // Passing over exactly 16 bits works only if the failed reads and the refused 17 left the read
    // offset at 0.
    EXPECT_TRUE(stream.IgnoreBits(16));
}

TEST(BitStream, InvertedAddressesComplementTheAddressAndKeepThePort)
{
    const peer::SystemAddress address("127.0.0.1", 50005);
    BitStream stream;
    stream.WriteInvertedAddress(address);
    ASSERT_EQ(stream.GetNumberOfBytesUsed(), 6u);
    EXPECT_EQ(stream.GetData()[0], 0x80);  // ~127
    EXPECT_EQ(stream.GetData()[3], 0xFE);  // ~1
    // The port is 0xC355, so 0xC3 in fifth place shows it big-endian and not complemented.
    EXPECT_EQ(stream.GetData()[4], 50005 >> 8);
    peer::SystemAddress read;
    ASSERT_TRUE(stream.ReadInvertedAddress(read));
    EXPECT_EQ(read, address);
    EXPECT_EQ(read.ToString(), "127.0.0.1|50005");
}

TEST(CompressedString, TextsComeBackAndLongOnesAreCutAt4096Bytes)
{
    for (const std::string& text : {std::string(), std::string("Hello world, 123"), std::string("\x01\xFF\x80", 3),
                                    std::string(4096, 'x'), std::string(5000, 'q')})
    {
        BitStream stream;
        peer::WriteCompressedString(stream, text);
        // A marker straight behind the code: a reader taking one bit too many or too few would get
        // a different byte here.
        stream.WriteUInt8(0x5A);
        // Old content has to be replaced, which matters most for the empty text.
        std::string read = "old";
        ASSERT_TRUE(peer::ReadCompressedString(stream, read)) << text.size();
        EXPECT_EQ(read, text.substr(0, 4096));
        uint8_t after = 0;
        ASSERT_TRUE(stream.ReadUInt8(after));
        EXPECT_EQ(after, 0x5A) << "the code ends exactly";
    }
    BitStream common;
    peer::WriteCompressedString(common, "the rain in spain");
    // 48 bits are the header, a 16-bit byte count and a 32-bit count of code bits; 17 characters
    // at 8 bits would add 136.
    EXPECT_LT(common.GetNumberOfBitsUsed(), 48u + 17 * 8) << "text-like bytes cost less than a byte";
}

TEST(CompressedString, CountsThatTheBitsCannotHoldAreRefused)
{
    const struct
    {
        uint16_t count;
        uint32_t bits;
        const char* why;
    } cases[] = {{5000, 5000, "more bytes than the limit"},
                 {10, 100000, "more code bits than remain"},
                 {20, 10, "more bytes than code bits"},
                 {2, 2, "the code runs out before a byte is whole"}};
    for (const auto& c : cases)
    {
        BitStream stream;
        stream.WriteUInt16(c.count);
        stream.WriteUInt32(c.bits);
        // The header above is written by hand, and these 32 zero bits are all the code that
        // follows it.
        stream.WriteUInt32(0);
        std::string text = "old";
        EXPECT_FALSE(peer::ReadCompressedString(stream, text)) << c.why;
        // Unlike the typed reads, a refused text is emptied instead of keeping its old value.
        EXPECT_TRUE(text.empty()) << c.why;
    }
    BitStream truncated;
    peer::WriteCompressedString(truncated, "a longer text of many bytes");
    // Two bytes are more than the padding of at most 7 bits, so the header now promises code bits
    // that are gone.
    BitStream cut(truncated.GetData(), truncated.GetNumberOfBytesUsed() - 2);
    std::string text;
    EXPECT_FALSE(peer::ReadCompressedString(cut, text));
}
}  // namespace
