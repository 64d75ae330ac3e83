#pragma once
// The header of an ISO base media file (.mp4): a file-type box and a movie box whose movie header
// holds the duration and whose tracks are one video track of the frame size (when the size is not
// zero) and the audio tracks, each with its track header and its media's handler. The media data
// itself is a few bytes of filler, not frames.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport
{
struct VideoFileDescription
{
    // The movie header's time units a second and its duration in them.
    uint32_t timescale = 600;
    uint64_t duration = 1200;
    // Version 1 headers (64-bit times).
    bool longTimes = false;
    int width = 320;
    int height = 180;
    int audioTracks = 1;
    // The movie box after the media data, as a file not prepared for streaming has it.
    bool movieLast = false;
};

std::vector<uint8_t> WriteVideoFile(const VideoFileDescription& description);
bool WriteVideoFile(const VideoFileDescription& description, const std::string& path);
}  // namespace testsupport
