/*
 * Load and store templates choose the access by byte count at compile time, and any count other
 * than 1 to 3 takes the four-byte branch.
 */
#pragma once
// Reading and writing an integer pixel of 1 to 4 bytes as a little-endian
// value; shared by the row routines.

#include <bit>
#include <cstdint>
#include <cstring>

// The memcpy branches use the machine's byte order, which must agree with the byte-wise three-byte
// branches.
static_assert(std::endian::native == std::endian::little, "pixel values are read as little-endian integers");

template <int Bytes>
inline uint32_t LoadPixel(const uint8_t* p)
{
    if constexpr (Bytes == 1)
        return p[0];
    else if constexpr (Bytes == 2)
    {
        // memcpy allows pixels at unaligned addresses.
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    else if constexpr (Bytes == 3)
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    else
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <int Bytes>
inline void StorePixel(uint8_t* p, uint32_t value)
{
    if constexpr (Bytes == 1)
        p[0] = uint8_t(value);
    else if constexpr (Bytes == 2)
    {
        const uint16_t v = uint16_t(value);
        std::memcpy(p, &v, 2);
    }
    else if constexpr (Bytes == 3)
    {
        // Three separate bytes are written, so the first byte of the following pixel is not
        // overwritten.
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value >> 16);
    }
    else
        std::memcpy(p, &value, 4);
}
