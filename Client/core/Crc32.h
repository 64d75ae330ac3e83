#pragma once

#include <cstdint>
#include <string>

namespace svc {

// The CRC-32 of zlib (reflected polynomial 0xEDB88320, start and final
// complement all ones) over the bytes; 0 for the empty string.
uint32_t crc32(const std::string& bytes);

}
