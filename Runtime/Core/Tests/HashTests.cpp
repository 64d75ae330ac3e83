/*
 * Checks the engine's hash, checksum and clock functions. The Murmur tests compare the engine's
 * results with slow reference versions that build each word from single bytes, so block reads,
 * tail bytes and length handling are all exercised. CRC32 is held against known check values, and
 * the clock test looks at ordering and unit conversion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Hash.h"

namespace hashtests
{
// Straight transcriptions of the published algorithms, byte by byte, to
// check the block and tail handling of the engine's versions.
uint32_t ReferenceMurmur2A(const std::string& data, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995u;
    auto mix = [&](uint32_t& h, uint32_t k) {
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
    };
    uint32_t h = seed;
    size_t i = 0;
    for (; i + 4 <= data.size(); i += 4)
    {
        uint32_t k = 0;
        // Builds the word with the lowest address in the lowest byte whatever the host's byte
        // order: bytes 01 02 03 04 give 0x04030201.
        for (int b = 3; b >= 0; --b)
            k = (k << 8) | (uint8_t)data[i + b];
        mix(h, k);
    }
    // The tail is mixed even when no bytes are left over, as zero. For 6 bytes, i stops at 4 and
    // tail becomes data[5] << 8 | data[4].
    uint32_t tail = 0;
    for (size_t b = data.size(); b > i; --b)
        tail = (tail << 8) | (uint8_t)data[b - 1];
    mix(h, tail);
    mix(h, (uint32_t)data.size());
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint64_t ReferenceMurmur64A(const std::string& data, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    uint64_t h = seed ^ (data.size() * m);
    size_t i = 0;
    for (; i + 8 <= data.size(); i += 8)
    {
        uint64_t k = 0;
        for (int b = 7; b >= 0; --b)
            k = (k << 8) | (uint8_t)data[i + b];
        k *= m;
        k ^= k >> 47;
        k *= m;
        h ^= k;
        h *= m;
    }
    // Unlike the 32-bit version, a length that is a multiple of 8 skips this step entirely. For 11
    // bytes, i is 8 and bytes 8, 9 and 10 are shifted by 0, 8 and 16 bits.
    if (i < data.size())
    {
        for (size_t b = i; b < data.size(); ++b)
            h ^= (uint64_t)(uint8_t)data[b] << (8 * (b - i));
        h *= m;
    }
    h ^= h >> 47;
    h *= m;
    h ^= h >> 47;
    return h;
}
}

TEST(HashTest, MurmurHashesMatchReferenceForEveryTailLength)
{
    std::string data;
    for (int length = 0; length <= 19; ++length)
    {
        for (uint32_t seed : {0u, 0x9747b28cu, 0xd00dd00du})
        {
            EXPECT_EQ(MurmurHash2A(data.data(), data.size(), seed), hashtests::ReferenceMurmur2A(data, seed))
                << length;
            EXPECT_EQ(MurmurHash64A(data.data(), data.size(), seed), hashtests::ReferenceMurmur64A(data, seed))
                << length;
        }
        // Grows the input by one byte per round, so lengths 0 to 19 reach two whole 8-byte blocks
        // plus every tail length. The first bytes are 0x80 and up, which would expose a sign
        // extension where char is signed.
        data.push_back((char)(0x80 + length * 37));
    }
}

TEST(HashTest, MurmurHashesDependOnEveryInput)
{
    const char a[] = "Update";
    const char b[] = "Updatf";
    EXPECT_NE(MurmurHash2A(a, 6, 1), MurmurHash2A(b, 6, 1));
    EXPECT_NE(MurmurHash2A(a, 6, 1), MurmurHash2A(a, 6, 2));
    EXPECT_NE(MurmurHash2A(a, 5, 1), MurmurHash2A(a, 6, 1));
    // An empty input still mixes the seed.
    EXPECT_NE(MurmurHash2A(a, 0, 1), MurmurHash2A(a, 0, 2));
    EXPECT_NE(MurmurHash64A(a, 6, 1), MurmurHash64A(b, 6, 1));
    EXPECT_NE(MurmurHash64A(a, 6, 1), MurmurHash64A(a, 6, 2));
}

TEST(HashTest, CRC32CheckValues)
{
    EXPECT_EQ(CRC32("123456789"), 0xCBF43926u);
    EXPECT_EQ(CRC32(""), 0u);
    EXPECT_EQ(CRC32("a", 1), 0xE8B7BE43u);
    // Split over ranges, the steps give the same check value.
    uint32_t crc = Crc32Update(0xFFFFFFFFu, "1234", 4);
    // Crc32Update works on the raw state: the caller starts with all ones, passes each result on
    // to the next range and inverts only once at the end.
    crc = Crc32Update(crc, "56789", 5);
    EXPECT_EQ(~crc, 0xCBF43926u);
}

TEST(ClockTest, IsMonotonicInNanoseconds)
{
    uint64_t first = PlatformClock::GetTicks();
    uint64_t second = GetClockTicks();
    // Two readings may fall on the same tick, so equality is allowed.
    EXPECT_GE(second, first);
    EXPECT_EQ(MachTicksToNanoseconds(1500), 1500u);
    EXPECT_DOUBLE_EQ(ClockTicksToSeconds(2500000000ull), 2.5);
}
