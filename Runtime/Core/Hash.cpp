/*
 * Computes two Murmur hashes and a table-driven CRC-32 over byte ranges. Both Murmur functions
 * take whole blocks first, then the leftover bytes, and end with shifts and multiplies that spread
 * the last input over the result. Words are put together byte by byte, so neither the machine's
 * byte order nor the alignment of the input matters. The CRC functions share one table, built on
 * first use.
 */
#include "Runtime/Core/Hash.h"

#include <cstring>

namespace hashdetail
{
inline uint32_t ReadLE32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

inline uint64_t ReadLE64(const uint8_t* p)
{
    return (uint64_t)ReadLE32(p) | ((uint64_t)ReadLE32(p + 4) << 32);
}

const uint32_t kMurmur32Multiplier = 0x5bd1e995u;
const int kMurmur32Shift = 24;

inline void MurmurMix(uint32_t& h, uint32_t k)
{
    k *= kMurmur32Multiplier;
    k ^= k >> kMurmur32Shift;
    k *= kMurmur32Multiplier;
    h *= kMurmur32Multiplier;
    h ^= k;
}

struct CRC32Table
{
    uint32_t entries[256];

    CRC32Table()
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            // Works from the low bit because the polynomial is reflected. For i = 128, seven plain
            // shifts leave 1, and the eighth step gives 0xEDB88320.
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            entries[i] = c;
        }
    }
};

const CRC32Table& GetCRC32Table()
{
    static const CRC32Table table;
    return table;
}
}

uint32_t MurmurHash2A(const void* bytes, size_t length, uint32_t seed)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    uint32_t h = seed;
    size_t remaining = length;
    while (remaining >= 4)
    {
        hashdetail::MurmurMix(h, hashdetail::ReadLE32(data));
        data += 4;
        remaining -= 4;
    }

    uint32_t tail = 0;
    switch (remaining)
    {
    case 3:
        tail ^= (uint32_t)data[2] << 16;
        [[fallthrough]];
    case 2:
        tail ^= (uint32_t)data[1] << 8;
        [[fallthrough]];
    case 1:
        tail ^= data[0];
    }
    hashdetail::MurmurMix(h, tail);
    // Mixing in the length separates inputs whose tails look alike: one byte 0x41 and the bytes
    // 0x41 0x00 both give a tail of 0x41.
    hashdetail::MurmurMix(h, (uint32_t)length);

    h ^= h >> 13;
    h *= hashdetail::kMurmur32Multiplier;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* bytes, size_t length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    const int r = 47;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    // The length enters through the starting state here, not at the end as in MurmurHash2A.
    uint64_t h = seed ^ (length * m);

    size_t blocks = length / 8;
    for (size_t i = 0; i < blocks; ++i)
    {
        uint64_t k = hashdetail::ReadLE64(data + i * 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    const uint8_t* tail = data + blocks * 8;
    switch (length & 7)
    {
    case 7:
        h ^= (uint64_t)tail[6] << 48;
        [[fallthrough]];
    case 6:
        h ^= (uint64_t)tail[5] << 40;
        [[fallthrough]];
    case 5:
        h ^= (uint64_t)tail[4] << 32;
        [[fallthrough]];
    case 4:
        h ^= (uint64_t)tail[3] << 24;
        [[fallthrough]];
    case 3:
        h ^= (uint64_t)tail[2] << 16;
        [[fallthrough]];
    case 2:
        h ^= (uint64_t)tail[1] << 8;
        [[fallthrough]];
    case 1:
        h ^= (uint64_t)tail[0];
        // Reached only with leftover bytes; a length of 16 matches no case and skips this
        // multiply.
        h *= m;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length)
{
    const uint32_t* table = hashdetail::GetCRC32Table().entries;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    // No complement is applied here, so feeding range A and then range B gives the same value as
    // one call over both joined.
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t CRC32(const void* bytes, size_t length)
{
    return Crc32Update(0xFFFFFFFFu, bytes, length) ^ 0xFFFFFFFFu;
}

uint32_t CRC32(const char* text)
{
    return CRC32(text, strlen(text));
}
