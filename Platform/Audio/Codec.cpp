#include "Platform/Audio/Codec.h"

#include "Platform/Audio/CompressedDecoders.h"

#include <cstring>

namespace audiokit
{
namespace
{
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr int kMaxChannels = 16;
constexpr int kMaxFrequency = 384000;

Result DecodePCM(int format, int channels, int frequency, const uint8_t* data, size_t bytes, DecodedAudio& out)
{
    const int bits = BitsOfFormat(format);
    if (bits == 0 || channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency)
        return kErrFormat;
    const size_t frameBytes = size_t(bits / 8) * size_t(channels);
    const size_t frames = bytes / frameBytes;
    if (frames * size_t(channels) > kMaxDecodedSamples)
        return kErrFormat;
    out.format = format;
    out.channels = channels;
    out.bits = bits;
    out.frequency = frequency;
    out.samples.resize(frames * size_t(channels));
    ConvertPCMToFloat(format, data, out.samples.size(), out.samples.data());
    return kOk;
}

bool IsTracker(int type)
{
    return type == kSoundTypeIT || type == kSoundTypeMOD || type == kSoundTypeS3M || type == kSoundTypeXM;
}

// RIFF/WAVE: the "fmt " chunk, then the "data" chunk; other chunks are skipped.
Result DecodeWav(const uint8_t* data, size_t size, DecodedAudio& out)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return kErrFormat;
    int format = kFormatNone, channels = 0, frequency = 0;
    bool haveFormat = false;
    size_t at = 12;
    while (size - at >= 8)
    {
        const uint8_t* chunk = data + at;
        const size_t chunkSize = ReadU32(chunk + 4);
        const size_t available = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16 || chunkSize > available)
                return kErrFormat;
            int tag = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            frequency = int(ReadU32(chunk + 12) & 0x7fffffff);
            const int bits = ReadU16(chunk + 22);
            if (tag == 0xFFFE && chunkSize >= 40)
                tag = ReadU16(chunk + 32);  // the sub-format's first two bytes hold the tag
            if (tag == 1)
                format = bits == 8 ? kFormatPCM8 : bits == 16 ? kFormatPCM16 : bits == 24 ? kFormatPCM24 : bits == 32 ? kFormatPCM32 : kFormatNone;
            else if (tag == 3 && bits == 32)
                format = kFormatPCMFloat;
            if (format == kFormatNone)
                return kErrFormat;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return kErrFormat;
            // A data chunk cut short plays what is there.
            const size_t bytes = chunkSize < available ? chunkSize : available;
            out.type = kSoundTypeWAV;
            return DecodePCM(format, channels, frequency, chunk + 8, bytes, out);
        }
        if (chunkSize > available)
            return kErrFormat;
        at += 8 + chunkSize + (chunkSize & 1);
        if (at > size)
            return kErrFormat;
    }
    return kErrFormat;
}
}  // namespace

Result FinishCompressedDecode(int type, int channels, int frequency, DecodedAudio& out)
{
    if (channels >= 1)
        out.samples.resize(out.samples.size() / size_t(channels) * size_t(channels));
    if (channels < 1 || frequency < 1 || out.samples.empty())
    {
        out = DecodedAudio();
        return kErrFormat;
    }
    out.type = type;
    out.format = kFormatPCM16;
    out.bits = 16;
    out.channels = channels;
    out.frequency = frequency;
    return kOk;
}

int BitsOfFormat(int format)
{
    switch (format)
    {
    case kFormatPCM8: return 8;
    case kFormatPCM16: return 16;
    case kFormatPCM24: return 24;
    case kFormatPCM32: return 32;
    case kFormatPCMFloat: return 32;
    default: return 0;
    }
}

bool ConvertPCMToFloat(int format, const uint8_t* p, size_t count, float* out)
{
    switch (format)
    {
    case kFormatPCM8:
        for (size_t i = 0; i < count; ++i)
            out[i] = (float(p[i]) - 128.0f) / 128.0f;
        return true;
    case kFormatPCM16:
        for (size_t i = 0; i < count; ++i)
            out[i] = float(int16_t(ReadU16(p + 2 * i))) / 32768.0f;
        return true;
    case kFormatPCM24:
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t* s = p + 3 * i;
            const int32_t v = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
            out[i] = float(v) / 8388608.0f;
        }
        return true;
    case kFormatPCM32:
        for (size_t i = 0; i < count; ++i)
            out[i] = float(double(int32_t(ReadU32(p + 4 * i))) / 2147483648.0);
        return true;
    case kFormatPCMFloat:
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t bitsValue = ReadU32(p + 4 * i);
            std::memcpy(&out[i], &bitsValue, 4);
        }
        return true;
    default:
        return false;
    }
}

Result DecodeAudio(int suggestedType, const uint8_t* data, size_t size, const CreateSoundInfo* info, DecodedAudio& out)
{
    out = DecodedAudio();
    if (data == nullptr && size > 0)
        return kErrInvalidParam;
    if (suggestedType == kSoundTypeHardwareCodec)
        return kErrFormat;
    if (suggestedType == kSoundTypeRaw)
    {
        if (info == nullptr)
            return kErrInvalidParam;
        out.type = kSoundTypeRaw;
        return DecodePCM(info->format, info->numChannels, info->defaultFrequency, data, size, out);
    }
    // Data that plainly starts as another type decodes as what it is.
    const int detected = DetectSoundType(data, size);
    int type = suggestedType;
    if (detected != kSoundTypeUnknown && !(IsTracker(detected) && IsTracker(suggestedType)))
        type = detected;
    switch (type)
    {
    case kSoundTypeWAV:
        return DecodeWav(data, size, out);
    case kSoundTypeMPEG:
        return DecodeMpeg(data, size, out);
    case kSoundTypeOggVorbis:
        return DecodeOggVorbis(data, size, out);
    case kSoundTypeIT:
    case kSoundTypeMOD:
    case kSoundTypeS3M:
    case kSoundTypeXM:
        return DecodeTracker(type, data, size, out);
    default:
        return kErrFormat;
    }
}
}  // namespace audiokit
