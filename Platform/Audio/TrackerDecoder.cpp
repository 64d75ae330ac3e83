#include "Platform/Audio/CompressedDecoders.h"

#include <xmp.h>

#include <cstring>

namespace audiokit
{
namespace
{
constexpr int kTrackerRate = 44100;

bool StartsWith(const uint8_t* data, size_t size, size_t at, const char* text)
{
    const size_t length = std::strlen(text);
    return size >= at + length && std::memcmp(data + at, text, length) == 0;
}

// Four-letter tags of 31-instrument modules at byte 1080.
bool HasModTag(const uint8_t* data, size_t size)
{
    if (size < 1084)
        return false;
    const char* tags[] = {"M.K.", "M!K!", "FLT4", "FLT8", "4CHN", "6CHN", "8CHN", "CD81", "OKTA"};
    for (const char* tag : tags)
        if (std::memcmp(data + 1080, tag, 4) == 0)
            return true;
    return data[1080 + 2] == 'C' && data[1080 + 3] == 'H' && data[1080] >= '0' && data[1080] <= '9';
}

bool IsMpegFrameHeader(const uint8_t* p)
{
    // Frame sync, a layer, a bit-rate index other than 15 and a known sampling rate.
    return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && (p[1] & 0x06) != 0 && (p[2] & 0xF0) != 0xF0 &&
           (p[2] & 0x0C) != 0x0C;
}
}  // namespace

int DetectSoundType(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return kSoundTypeUnknown;
    if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WAVE"))
        return kSoundTypeWAV;
    if (StartsWith(data, size, 0, "OggS"))
        return kSoundTypeOggVorbis;
    if (StartsWith(data, size, 0, "Extended Module: "))
        return kSoundTypeXM;
    if (StartsWith(data, size, 0, "IMPM"))
        return kSoundTypeIT;
    if (StartsWith(data, size, 44, "SCRM"))
        return kSoundTypeS3M;
    if (HasModTag(data, size))
        return kSoundTypeMOD;
    if (StartsWith(data, size, 0, "ID3") || (size >= 4 && IsMpegFrameHeader(data)))
        return kSoundTypeMPEG;
    return kSoundTypeUnknown;
}

Result DecodeTracker(int type, const uint8_t* data, size_t size, DecodedAudio& out)
{
    out = DecodedAudio();
    if (data == nullptr || size == 0 || size > 0x7fffffff)
        return kErrFormat;
    if (type == kSoundTypeUnknown)
        type = DetectSoundType(data, size);
    if (type != kSoundTypeIT && type != kSoundTypeMOD && type != kSoundTypeS3M && type != kSoundTypeXM)
        return kErrFormat;
    xmp_context context = xmp_create_context();
    if (context == nullptr)
        return kErrMemory;
    Result result = kErrFormat;
    if (xmp_load_module_from_memory(context, data, long(size)) == 0)
    {
        if (xmp_start_player(context, kTrackerRate, 0) == 0)
        {
            result = kOk;
            xmp_frame_info frame;
            // Until the song ends or comes back to a place it played (its first loop).
            while (xmp_play_frame(context) == 0)
            {
                xmp_get_frame_info(context, &frame);
                if (frame.loop_count > 0)
                    break;
                const size_t samples = size_t(frame.buffer_size) / sizeof(int16_t);
                if (out.samples.size() + samples > kMaxDecodedSamples)
                {
                    result = kErrFormat;
                    break;
                }
                const auto* pcm = static_cast<const int16_t*>(frame.buffer);
                const size_t at = out.samples.size();
                out.samples.resize(at + samples);
                for (size_t i = 0; i < samples; ++i)
                    out.samples[at + i] = float(pcm[i]) / 32768.0f;
            }
            xmp_end_player(context);
        }
        xmp_release_module(context);
    }
    xmp_free_context(context);
    if (result != kOk)
    {
        out = DecodedAudio();
        return result;
    }
    return FinishCompressedDecode(type, 2, kTrackerRate, out);
}
}  // namespace audiokit
