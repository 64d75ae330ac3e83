#pragma once
// Decoders over Debian's libraries, each from bytes in memory to interleaved float: MPEG audio
// (libmpg123), Ogg Vorbis (libvorbisfile) and tracker modules (libxmp, rendered at 44,100 Hz
// stereo until the song ends or first loops). Each stops with kErrFormat once the output would pass
// kMaxDecodedSamples, and gives kErrFormat with no samples for data it cannot read.

#include <cstddef>
#include <cstdint>

#include "Platform/Audio/Codec.h"

namespace audiokit
{
Result DecodeMpeg(const uint8_t* data, size_t size, DecodedAudio& out);
Result DecodeOggVorbis(const uint8_t* data, size_t size, DecodedAudio& out);
// `type` is the tracker type to report (IT, MOD, S3M or XM); 0 detects it from the data.
Result DecodeTracker(int type, const uint8_t* data, size_t size, DecodedAudio& out);

// Completes a decoder's output: the interleaved samples cut to whole frames and the layout recorded,
// with PCM 16 as the format of compressed sounds. Without samples the output is emptied and the
// result is kErrFormat.
Result FinishCompressedDecode(int type, int channels, int frequency, DecodedAudio& out);

// The sound type the data starts like, or 0: WAV, Ogg, the tracker formats, then an MPEG frame or tag.
int DetectSoundType(const uint8_t* data, size_t size);
}  // namespace audiokit
