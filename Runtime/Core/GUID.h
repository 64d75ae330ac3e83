#pragma once
// 128-bit identifiers, kept as four 32-bit words read little-endian from the bytes.

#include <cstdint>
#include <string>

struct GUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    bool operator==(const GUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] &&
               data[3] == other.data[3];
    }
    bool operator!=(const GUID& other) const { return !(*this == other); }
};

GUID GUIDFromBytes(const uint8_t bytes[16]);
// Sixteen random bytes from the OS.
GUID MakeRandomGUID();
// 32 lower-case digits: per byte, its low nibble then its high nibble.
std::string GUIDToString(const GUID& guid);
