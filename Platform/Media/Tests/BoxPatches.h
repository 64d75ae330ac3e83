#pragma once
// Patches the tests make to a movie file's bytes: a box's payload found by its type, and big-endian
// fields read and written there.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace boxpatches
{
// The payload of the first box of the type (a fixture's patches land relative to it), after the
// file type box (it names brands that look like boxes).
inline size_t PayloadOf(const std::vector<uint8_t>& bytes, const char* type)
{
    const size_t fileType = bytes.size() >= 4 ? size_t(bytes[2]) << 8 | bytes[3] : 0;
    for (size_t i = fileType + 4; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], type, 4) == 0)
            return i + 4;
    ADD_FAILURE() << "no " << type << " box";
    return 0;
}

inline uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}
}  // namespace boxpatches
