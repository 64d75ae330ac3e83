#pragma once
// The demo's own short video: a ball rolling over the ground under a sky, each frame with its
// number in the bar code along its top (FrameBarCode.h), written as an MP4 file. The cloud fake
// serves such files; tests and benchmarks make their own.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/Writers/Video/Mp4Writer.h"

namespace videofiles
{
struct NumberedVideo
{
    Mp4Settings file;
    int frameCount = 50;
};

// Frame `frame` of `frameCount` as width x height BGRA pixels, rows top first.
void DrawNumberedFrame(int frame, int frameCount, int width, int height, std::vector<uint8_t>& bgra);
bool WriteNumberedVideo(const NumberedVideo& video, std::vector<uint8_t>& file, std::string& error);
bool WriteNumberedVideo(const NumberedVideo& video, const std::string& path, std::string& error);
// The usual settings for so many seconds of the scene at a size and frame rate.
NumberedVideo NumberedVideoOf(double seconds, int width, int height, double framesPerSecond = 25.0);
}  // namespace videofiles
