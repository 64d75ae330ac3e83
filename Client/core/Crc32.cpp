/*
 * Computes a string's CRC-32 with zlib, piece by piece; an empty string gives 0.
 */
#include "Client/core/Crc32.h"

#include <zlib.h>

namespace svc {

uint32_t crc32(const std::string& bytes)
{
    uLong value = ::crc32(0L, Z_NULL, 0);
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    size_t left = bytes.size();
    while (left > 0)
    {
        // zlib takes a uInt length, so longer input goes in 1 GiB pieces.
        const uInt piece = left > 0x40000000u ? 0x40000000u : static_cast<uInt>(left);
        value = ::crc32(value, data, piece);
        data += piece;
        left -= piece;
    }
    return static_cast<uint32_t>(value);
}

}
