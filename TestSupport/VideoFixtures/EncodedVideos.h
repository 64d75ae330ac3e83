#pragma once
// The videos another encoder made (Encoded/README.md says how): what each is, where it lies, and
// ffmpeg's own decode of it, frame by frame in the order the frames are shown: each frame's time and
// the digest of its planes, and for a video of another layout than 8-bit 4:2:0 its luma scaled
// down to an eighth each way.
// Each frame carries its number in the bar code the project's writer draws (FrameBarCode.h).

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport
{
struct EncodedVideo
{
    const char* name;
    // As decoded, before the track header's turn.
    int width;
    int height;
    int frames;
    double framesPerSecond;
    // Degrees clockwise the picture is turned to be shown.
    int rotation;
    // The stream reorders its frames (B-frames).
    bool reordered;
    // Its pictures are of another layout than 8-bit 4:2:0 (High 10, 4:4:4), which the player
    // converts: ffmpeg's digests are of its own layout, and its luma is compared scaled instead.
    bool converted;
    // The name of its H.264 profile, and its samples' bits.
    const char* profile;
    int bits;
};

// A frame of ffmpeg's decode: when it is shown, and the MD5 of its planes in hex.
struct FfmpegFrame
{
    double seconds;
    std::string digest;
};

const std::vector<EncodedVideo>& EncodedVideos();
// The one of the name; fails the test (and gives the first) when there is none.
const EncodedVideo& EncodedVideoNamed(const std::string& name);
std::string EncodedVideoPath(const std::string& name);
// ffmpeg's decode, frame by frame; empty when the file does not read.
std::vector<FfmpegFrame> EncodedVideoFrames(const std::string& name);
// The digest of an I420 picture's planes as ffmpeg packs them (rows without padding, luma first).
std::string PlanesDigest(int width, int height, const uint8_t* const planes[3], const int strides[2]);

// Of a converted video: the largest difference between a decoded frame's 8-bit luma, scaled down by
// area as ffmpeg's was, and ffmpeg's scaled luma of that frame at the video's own depth, in 8-bit
// levels (a level or less when they are the same picture); a large number when the file does not
// read or has no such frame.
double ScaledLumaDifference(const std::string& name, int frame, int width, int height, const uint8_t* luma, int stride);
}  // namespace testsupport
