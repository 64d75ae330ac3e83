#pragma once
// Compressed audio made for tests from known samples (interleaved float, -1..1).

#include <cstdint>
#include <vector>

namespace testsupport
{
// MPEG-1 layer III at 128 kbit/s per channel, with its encoder-delay tag, so a gapless decoder
// gives back exactly as many frames as went in.
std::vector<uint8_t> EncodeMp3(const std::vector<float>& samples, int channels, int frequency);
// Ogg Vorbis at quality 0.6.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int channels, int frequency);

// A four-channel module ("M.K.") of one pattern of `rows` rows (speed 6, 125 beats a minute: 0.12 s
// a row) and one instrument: a looped square wave of `waveLength` 8-bit samples (even, 2..256) at
// full volume, struck at row 0 on channel 0 with the given Amiga period (428: C-2, 8,287 Hz).
std::vector<uint8_t> WriteMinimalMod(int rows, int waveLength, int period);
}  // namespace testsupport
