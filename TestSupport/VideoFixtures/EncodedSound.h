#pragma once
// ffmpeg's own decode of a fixture's sound (Encoded/<name>.sound.framemd5, README.md there says how):
// each decoded frame's first sample on the movie's timeline, its length and the MD5 of its samples
// as 16-bit PCM; and the same PCM and digest of float samples, made as ffmpeg makes them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport
{
struct SoundFrameDigest
{
    // In samples (frames of every channel) from the timeline's start.
    int64_t start = 0;
    int64_t length = 0;
    std::string md5;
};

// Empty when the file does not read.
std::vector<SoundFrameDigest> EncodedSoundDigests(const std::string& name);
// A float sample as ffmpeg's 16-bit PCM: times 32768, rounded to the nearest (ties to even), clipped.
int16_t Pcm16(float sample);
// The MD5, in hex, of the samples as 16-bit little-endian PCM.
std::string Pcm16Digest(const float* samples, size_t count);
}  // namespace testsupport
