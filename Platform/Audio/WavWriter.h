#pragma once
// Writes RIFF/WAVE data: PCM 8, 16, 24, 32-bit or 32-bit float, from float samples.

#include <cstdint>
#include <string>
#include <vector>

namespace audiokit
{
// The whole file: header and samples (interleaved, -1..1, clipped for PCM).
std::vector<uint8_t> EncodeWav(int format, int channels, int frequency, const float* samples, size_t count);
// The 44-byte header of a float file holding `dataBytes` of samples.
std::vector<uint8_t> WavHeader(int format, int channels, int frequency, uint32_t dataBytes);
}  // namespace audiokit
