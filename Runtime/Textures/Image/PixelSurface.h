#pragma once
// An image view for the blitter: size, distance between row starts, layout and
// the first byte of the top row. A surface never owns its pixels; an
// OwnedPixelSurface allocates them (contents undefined, one spare pixel).

#include <cstdint>

#include "Runtime/Textures/Image/PixelFormat.h"

enum BlitFilter
{
    kBlitNone = 0,  // no resampling: the top-left overlap of the two sizes
    kBlitPoint = 1,
    kBlitBilinear = 2,
};

struct PixelSurface
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    PixelFormat format;
    uint8_t* pixels = nullptr;

    PixelSurface() = default;
    PixelSurface(int32_t width_, int32_t height_, int32_t rowBytes_, const PixelFormat& format_, uint8_t* pixels_)
        : width(width_), height(height_), rowBytes(rowBytes_), format(format_), pixels(pixels_)
    {
    }

    bool IsEmpty() const { return width <= 0 || height <= 0 || pixels == nullptr; }
};

class OwnedPixelSurface : public PixelSurface
{
public:
    OwnedPixelSurface(int32_t width, int32_t height, const PixelFormat& format);
    ~OwnedPixelSurface();
    OwnedPixelSurface(const OwnedPixelSurface&) = delete;
    OwnedPixelSurface& operator=(const OwnedPixelSurface&) = delete;
};
