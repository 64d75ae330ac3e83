#pragma once
// The input shaping several fuzz targets share: the first byte chooses how the rest is used. Bit 0
// set: the bytes as they are. Bit 0 clear: the bytes XORed over a sample stream (bit 1 picks one of
// two), longer inputs appended, so mutations keep most of the sample's structure.

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> OverlayOnSample(const uint8_t* data, size_t size, const std::vector<uint8_t> samples[2])
{
    if ((data[0] & 1) != 0)
        return std::vector<uint8_t>(data + 1, data + size);
    std::vector<uint8_t> bytes = samples[(data[0] >> 1) & 1];
    for (size_t i = 1; i < size && i - 1 < bytes.size(); ++i)
        bytes[i - 1] ^= data[i];
    if (size - 1 > bytes.size())
        bytes.insert(bytes.end(), data + 1 + bytes.size(), data + size);
    return bytes;
}
