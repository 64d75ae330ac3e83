/*
 * Paints each frame of the scene pixel by pixel from its number and hands that painter to
 * WriteDrawnVideo, which encodes the frames. No state passes from one frame to the next, so the
 * same number, count and size give the same pixels.
 */
#include "tools/Writers/Video/NumberedVideo.h"

#include <algorithm>
#include <cmath>

#include "tools/Writers/Video/DrawnVideo.h"
#include "tools/Writers/Video/FrameBarCode.h"

namespace videofiles
{
namespace
{
void Fill(uint8_t* pixel, int r, int g, int b)
{
    pixel[0] = uint8_t(b);
    pixel[1] = uint8_t(g);
    pixel[2] = uint8_t(r);
    pixel[3] = 255;
}
}  // namespace

void DrawNumberedFrame(int frame, int frameCount, int width, int height, std::vector<uint8_t>& bgra)
{
    bgra.assign(size_t(width) * size_t(height) * 4, 0);
    const int horizon = height * 3 / 4;
    // The ball rolls from the left edge to the right one over the video's length.
    const double share = frameCount > 1 ? double(frame) / (frameCount - 1) : 0.0;
    // At 320 x 240 the horizon is row 180 and the radius 30, so the ball's middle stays at y 150
    // and moves from x 30 to x 290.
    const double radius = height / 8.0;
    const double ballX = radius + share * (width - 2 * radius), ballY = horizon - radius;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = &bgra[(size_t(y) * width + x) * 4];
            if (y < horizon)
                Fill(pixel, 90 + 100 * y / horizon, 150 + 70 * y / horizon, 235);
            else
                Fill(pixel, 70, 150 - 40 * (y - horizon) / std::max(1, height - horizon), 60);
            // Half a pixel is added to measure from the pixel's middle, not its corner.
            const double dx = x + 0.5 - ballX, dy = y + 0.5 - ballY;
            if (dx * dx + dy * dy <= radius * radius)
                Fill(pixel, 220, 60, 40);
        }
    // Drawn last, or the sky would cover the strip.
    DrawFrameBarCode(frame, width, height, bgra.data());
}

namespace
{
FrameDrawer NumberedFrames(const NumberedVideo& video)
{
    // The settings are captured by value, so the drawer does not depend on the caller's object.
    return [video](int frame, std::vector<uint8_t>& bgra) {
        DrawNumberedFrame(frame, video.frameCount, video.file.video.width, video.file.video.height, bgra);
    };
}
}  // namespace

bool WriteNumberedVideo(const NumberedVideo& video, std::vector<uint8_t>& file, std::string& error)
{
    return WriteDrawnVideo(video.file, video.frameCount, NumberedFrames(video), file, error);
}

bool WriteNumberedVideo(const NumberedVideo& video, const std::string& path, std::string& error)
{
    return WriteDrawnVideo(video.file, video.frameCount, NumberedFrames(video), path, error);
}

NumberedVideo NumberedVideoOf(double seconds, int width, int height, double framesPerSecond)
{
    NumberedVideo video;
    video.file.video.width = width;
    video.file.video.height = height;
    video.file.video.framesPerSecond = framesPerSecond;
    video.file.video.keyFrameInterval = std::max(1, int(std::lround(framesPerSecond)));
    // 2 seconds at 25 frames a second give 50 frames; a length that rounds to 0 still gives 1, the
    // fewest WriteDrawnVideo accepts.
    video.frameCount = std::max(1, int(std::lround(seconds * framesPerSecond)));
    return video;
}
}  // namespace videofiles
