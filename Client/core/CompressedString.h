#pragma once
// Byte strings compressed with LZMA in the self-describing form the cloud
// storage sends: five property bytes (lc 3, lp 0, pb 2, 16 KiB dictionary),
// the uncompressed length as 64-bit little-endian, then the stream with its
// end marker.

#include <cstdint>
#include <string>

namespace svc {

// Largest uncompressed size that lzmaDecompress accepts.
const uint64_t MaxDecompressedSize = 64u * 1024u * 1024u;

std::string lzmaCompress(const std::string& bytes);
// Throws svc::Exception (code -2) for input shorter than the header, a stated
// size above MaxDecompressedSize or above what the stream could hold, and a
// stream that does not decode to exactly the stated size. Never reads past
// the input.
std::string lzmaDecompress(const std::string& compressed);

}
