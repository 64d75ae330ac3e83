#pragma once
// Strings in a bit stream, Huffman-coded with one fixed table of byte frequencies (text-like: letters
// and blanks cheap, other bytes dear). On the wire: the byte count (uint16), the code's bit count
// (uint32), then the code. At most 4096 bytes travel; longer texts are cut.
#include <cstdint>
#include <string>

namespace peer
{
class BitStream;

constexpr uint32_t kMaxCompressedStringBytes = 4096;

void WriteCompressedString(BitStream& stream, const std::string& text, uint32_t maxBytes = kMaxCompressedStringBytes);
// False when the stream runs short, a count exceeds maxBytes or the bits remaining, or the code does
// not decode to exactly the given bytes; the text is then left empty.
bool ReadCompressedString(BitStream& stream, std::string& text, uint32_t maxBytes = kMaxCompressedStringBytes);
}  // namespace peer
