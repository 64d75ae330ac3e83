/*
 * Swaps a number in place, with the width picked at compile time, so a one-byte value costs
 * nothing and an unsupported width does not compile.
 */
#pragma once
// Reverses the bytes of stored numbers: the other byte order of the binary
// transfers and blobs (transfer flag kSerializedFileIsBigEndian).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T>
inline void SwapEndianBytes(T& value)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain values only");
    if constexpr (sizeof(T) == 2)
    {
        // The value goes through an unsigned integer by memcpy, so a float's swapped bits are not
        // handled as a float on the way. For example, 0x0102 becomes 0x0201.
        uint16_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        bits = __builtin_bswap16(bits);
        std::memcpy(&value, &bits, sizeof(bits));
    }
    else if constexpr (sizeof(T) == 4)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        bits = __builtin_bswap32(bits);
        std::memcpy(&value, &bits, sizeof(bits));
    }
    else if constexpr (sizeof(T) == 8)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        bits = __builtin_bswap64(bits);
        std::memcpy(&value, &bits, sizeof(bits));
    }
    else
    {
        static_assert(sizeof(T) == 1, "no byte order for this width");
    }
}
