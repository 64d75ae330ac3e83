#pragma once
// A clip of the demo's own pictures: a backdrop, and sprites over it that each move in a straight
// line from where they start to where they end over the clip, each frame's number in the bar code
// along the top (FrameBarCode.h), written as an MP4 file. The cloud fake's channel videos are such
// clips; the pictures come rasterised (the writer draws no vector art).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/Writers/Video/Mp4Writer.h"

namespace videofiles
{
// Premultiplied BGRA, rows top first.
struct ArtPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

struct ArtSprite
{
    ArtPicture picture;
    // Its top left corner in the clip's pixels at the first frame and at the last.
    double fromX = 0.0, fromY = 0.0;
    double toX = 0.0, toY = 0.0;
};

struct ArtVideo
{
    Mp4Settings file;
    int frameCount = 50;
    // Stretched over the whole frame.
    ArtPicture backdrop;
    // Drawn in order, the last on top.
    std::vector<ArtSprite> sprites;
};

// Frame `frame` as the settings' width x height BGRA pixels, rows top first.
void DrawArtFrame(const ArtVideo& video, int frame, std::vector<uint8_t>& bgra);
bool WriteArtVideo(const ArtVideo& video, std::vector<uint8_t>& file, std::string& error);
}  // namespace videofiles
