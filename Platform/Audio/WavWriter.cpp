/*
 * Builds a WAV file in memory. WavHeader lays out the 44 bytes before the samples, and EncodeWav
 * appends the samples to it in the chosen format. Numbers are split by shifts, so the output is
 * little-endian on any host.
 */
#include "Platform/Audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Audio/Codec.h"

namespace audiokit
{
namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (; *tag != 0; ++tag)
        out.push_back(uint8_t(*tag));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// Works in double because a float cannot hold 2147483647 exactly. Clamping comes before the cast:
// 1.0 at scale 32768 gives 32768, which is cut to 32767.
int32_t Quantise(float v, double scale, double low, double high)
{
    return int32_t(std::clamp(std::nearbyint(double(v) * scale), low, high));
}
}  // namespace

std::vector<uint8_t> WavHeader(int format, int channels, int frequency, uint32_t dataBytes)
{
    const int bits = BitsOfFormat(format);
    std::vector<uint8_t> out;
    out.reserve(44);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 bytes: 100 data bytes give
    // 136.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVEfmt ");
    PutU32(out, 16);
    // The format tag: 3 is IEEE float, 1 is integer PCM.
    PutU16(out, format == kFormatPCMFloat ? 3 : 1);
    PutU16(out, uint16_t(channels));
    PutU32(out, uint32_t(frequency));
    PutU32(out, uint32_t(frequency * channels * bits / 8));
    PutU16(out, uint16_t(channels * bits / 8));
    PutU16(out, uint16_t(bits));
    PutTag(out, "data");
    PutU32(out, dataBytes);
    return out;
}

std::vector<uint8_t> EncodeWav(int format, int channels, int frequency, const float* samples, size_t count)
{
    const int bytesPerSample = BitsOfFormat(format) / 8;
    // count is in single samples over all channels, not in frames.
    std::vector<uint8_t> out = WavHeader(format, channels, frequency, uint32_t(count * size_t(bytesPerSample)));
    for (size_t i = 0; i < count; ++i)
    {
        const float v = samples[i];
        switch (format)
        {
        // 8-bit WAV is unsigned with silence at 128: -1 becomes 0, and 1 becomes 255 after the
        // clamp.
        case kFormatPCM8: out.push_back(uint8_t(Quantise(v, 128.0, -128, 127) + 128)); break;
        case kFormatPCM16: PutU16(out, uint16_t(int16_t(Quantise(v, 32768.0, -32768, 32767)))); break;
        case kFormatPCM24:
        {
            const int32_t s = Quantise(v, 8388608.0, -8388608, 8388607);
            out.push_back(uint8_t(s));
            out.push_back(uint8_t(s >> 8));
            out.push_back(uint8_t(s >> 16));
            break;
        }
        case kFormatPCM32: PutU32(out, uint32_t(Quantise(v, 2147483648.0, -2147483648.0, 2147483647.0))); break;
        // Every other format is written as the float's own bits, without clipping.
        default:
        {
            uint32_t bitsValue;
            std::memcpy(&bitsValue, &v, 4);
            PutU32(out, bitsValue);
        }
        }
    }
    return out;
}
}  // namespace audiokit
