#pragma once
// A presented frame (RGBA, as the screen is read back) made into a recording's picture: BGRA, rows
// top first, scaled down by the average of the pixels each one covers to fit the recording's size.

#include <cstdint>
#include <vector>

namespace videorecorder
{
struct PresentedFrame
{
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    // The rows as GL reads them, bottom row first.
    bool bottomRowFirst = false;
};

struct PictureSize
{
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The frame's size scaled to fit within the largest (never up), then halved when asked, kept even
// and at least 16 a side, as the encoder takes it.
PictureSize RecordingSizeOf(int width, int height, PictureSize largest, bool halved);

// `out` becomes size.width x size.height x 4 bytes of BGRA, rows top first.
void ScaleToPicture(const PresentedFrame& frame, PictureSize size, std::vector<uint8_t>& out);
}  // namespace videorecorder
