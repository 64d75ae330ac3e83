#pragma once
// Incremental decoding: a decoder hands out a sound's frames a chunk at a time from data the caller
// keeps alive, so a stream never decodes whole. Whole-sound decoding (Codec.h) reads through these.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Platform/Audio/Codec.h"

namespace audiokit
{
class StreamDecoder
{
public:
    virtual ~StreamDecoder() = default;

    // Up to `frames` frames of interleaved float into `out`; 0 once the sound has ended or failed.
    virtual size_t Read(float* out, size_t frames) = 0;
    // Moves to a frame (0 for a loop or a restart); false when the decoder cannot get there.
    virtual bool Seek(uint64_t frame) = 0;

    // A read error rather than the end of the data.
    bool Failed() const { return m_Failed; }
    // Type, format, channels, bits and frequency; the samples stay empty.
    const DecodedAudio& Layout() const { return m_Layout; }
    // Frames in the whole sound, 0 when that is not known before the end.
    uint64_t LengthFrames() const { return m_Length; }

protected:
    DecodedAudio m_Layout;
    uint64_t m_Length = 0;
    bool m_Failed = false;
};

// The decoder for data of the suggested type (0 detects it; data that plainly starts as another
// type opens as what it is). Raw data takes its layout from `info`. kErrFormat for data no decoder
// reads; the hardware codec's type never opens here.
Result OpenStreamDecoder(int suggestedType, const uint8_t* data, size_t size, const CreateSoundInfo* info,
                         std::unique_ptr<StreamDecoder>& out);

// A user sound: its frames come from the PCM callback (a chunk it leaves alone stays silent), its
// moves go to the set-position callback.
std::unique_ptr<StreamDecoder> OpenUserDecoder(Sound sound, const CreateSoundInfo& info, uint64_t lengthFrames);

// The decoders of each kind; null for data they cannot read.
std::unique_ptr<StreamDecoder> OpenPcmDecoder(int type, int format, int channels, int frequency, const uint8_t* data,
                                              size_t bytes);
std::unique_ptr<StreamDecoder> OpenMpegDecoder(const uint8_t* data, size_t size);
std::unique_ptr<StreamDecoder> OpenOggVorbisDecoder(const uint8_t* data, size_t size);
// `type` is the tracker type to report (IT, MOD, S3M or XM); 0 detects it from the data.
std::unique_ptr<StreamDecoder> OpenTrackerDecoder(int type, const uint8_t* data, size_t size);

// Decodes and drops this many frames, for decoders that cannot jump; false when the sound ends first.
bool SkipFrames(StreamDecoder& decoder, uint64_t frames);
}  // namespace audiokit
