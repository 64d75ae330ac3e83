#include "tools/Writers/Video/ArtVideo.h"

#include <algorithm>
#include <cmath>

#include "tools/Writers/Video/DrawnVideo.h"
#include "tools/Writers/Video/FrameBarCode.h"

namespace videofiles
{
namespace
{
// The picture's pixel nearest to where (x, y) of a width x height frame falls when the picture is
// stretched over the frame.
const uint8_t* StretchedPixel(const ArtPicture& picture, int x, int y, int width, int height)
{
    const int px = std::min(picture.width - 1, int(int64_t(x) * picture.width / width));
    const int py = std::min(picture.height - 1, int(int64_t(y) * picture.height / height));
    return &picture.bgra[(size_t(py) * size_t(picture.width) + size_t(px)) * 4];
}

bool IsWhole(const ArtPicture& picture)
{
    return picture.width > 0 && picture.height > 0 &&
           picture.bgra.size() == size_t(picture.width) * size_t(picture.height) * 4;
}

// A premultiplied pixel over an opaque one.
void Over(const uint8_t* top, uint8_t* pixel)
{
    for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = uint8_t(top[channel] + (pixel[channel] * (255 - top[3]) + 127) / 255);
}

void DrawSprite(const ArtSprite& sprite, double share, int width, int height, uint8_t* bgra)
{
    if (!IsWhole(sprite.picture))
        return;
    const int left = int(std::lround(sprite.fromX + share * (sprite.toX - sprite.fromX)));
    const int top = int(std::lround(sprite.fromY + share * (sprite.toY - sprite.fromY)));
    for (int y = std::max(0, top); y < std::min(height, top + sprite.picture.height); ++y)
        for (int x = std::max(0, left); x < std::min(width, left + sprite.picture.width); ++x)
            Over(&sprite.picture.bgra[(size_t(y - top) * size_t(sprite.picture.width) + size_t(x - left)) * 4],
                 bgra + (size_t(y) * size_t(width) + size_t(x)) * 4);
}
}  // namespace

void DrawArtFrame(const ArtVideo& video, int frame, std::vector<uint8_t>& bgra)
{
    const int width = video.file.video.width, height = video.file.video.height;
    bgra.assign(size_t(width) * size_t(height) * 4, 255);
    if (IsWhole(video.backdrop))
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                uint8_t* pixel = &bgra[(size_t(y) * size_t(width) + size_t(x)) * 4];
                Over(StretchedPixel(video.backdrop, x, y, width, height), pixel);
            }
    const double share = video.frameCount > 1 ? double(frame) / (video.frameCount - 1) : 0.0;
    for (const ArtSprite& sprite : video.sprites)
        DrawSprite(sprite, share, width, height, bgra.data());
    DrawFrameBarCode(frame, width, height, bgra.data());
}

bool WriteArtVideo(const ArtVideo& video, std::vector<uint8_t>& file, std::string& error)
{
    return WriteDrawnVideo(video.file, video.frameCount,
                           [&video](int frame, std::vector<uint8_t>& bgra) { DrawArtFrame(video, frame, bgra); }, file,
                           error);
}
}  // namespace videofiles
