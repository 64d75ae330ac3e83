#pragma once
// Decoders behind one entry point: bytes in, interleaved float frames out. Every size is checked
// against the data before anything is allocated; bad data gives kErrFormat and no samples.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Audio/AudioKitTypes.h"

namespace audiokit
{
// No sound may decode to more samples than this (all channels together).
constexpr size_t kMaxDecodedSamples = size_t(1) << 27;

struct DecodedAudio
{
    int type = kSoundTypeUnknown;
    int format = kFormatNone;
    int channels = 0;
    int bits = 0;
    int frequency = 0;
    std::vector<float> samples;  // interleaved

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// `suggestedType` 0 detects the type from the data. Raw data takes its format from `info`.
// The platform's hardware codec (type 24) never decodes here: the caller falls back to software.
Result DecodeAudio(int suggestedType, const uint8_t* data, size_t size, const CreateSoundInfo* info,
                   DecodedAudio& out);

// PCM of the given format to float; `count` samples. Returns false for an unknown format.
bool ConvertPCMToFloat(int format, const uint8_t* data, size_t count, float* out);
int BitsOfFormat(int format);
}  // namespace audiokit
