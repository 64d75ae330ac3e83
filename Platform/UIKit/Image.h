#pragma once
// A bitmap image: 8-bit RGBA pixels (not premultiplied, top row first), a
// scale from pixels to points and, for a stretchable image, the caps that
// keep their size when it is drawn bigger. Images by name come from PNG (or,
// named so, JPEG) files of the main bundle, decoded by Platform/ImageDecoding,
// and are cached per name. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Geometry.h"

namespace imagedecoding
{
struct DecodedImage;
}

namespace uikit
{
class Image;
typedef std::shared_ptr<const Image> ImagePtr;

class Image
{
public:
    // Decoded images wider or taller than this are refused before any memory is taken for them.
    static constexpr int kLargestSide = 8192;

    Image(int pixelWidth, int pixelHeight, std::vector<uint8_t> rgba, double scale = 1.0);

    // "name" or "folder/name", with or without ".png" (a name ending in ".jpg"
    // or ".jpeg" is that file), relative to the main bundle's folder; null when
    // it is missing or not a readable image.
    static ImagePtr Named(const std::string& name);
    static void ClearNamedCache();
    // Null, with the reason, when the bytes are not a PNG file libpng reads (or one past the sizes
    // ImageDecoding allows).
    static ImagePtr FromPNG(const std::vector<uint8_t>& bytes, std::string& error);
    static ImagePtr FromPNGFile(const std::string& path, std::string& error);
    // Null, with the reason, when the bytes are not a grey or colour JPEG file libjpeg reads
    // whole (a file cut short is refused, not filled in).
    static ImagePtr FromJPEG(const std::vector<uint8_t>& bytes, std::string& error);
    // PNG or JPEG bytes, told apart by their signature.
    static ImagePtr FromData(const std::vector<uint8_t>& bytes, std::string& error);
    bool WritePNGFile(const std::string& path) const;

    int GetPixelWidth() const { return m_Width; }
    int GetPixelHeight() const { return m_Height; }
    double GetScale() const { return m_Scale; }
    // In points.
    Size GetSize() const { return Size{m_Width / m_Scale, m_Height / m_Scale}; }
    const std::vector<uint8_t>& GetPixels() const { return m_Pixels; }
    // RGBA of a pixel, x from the left and y from the top.
    std::vector<uint8_t> Pixel(int x, int y) const;

    // The same pixels with caps: the left and right caps leftCap wide, the top
    // and bottom caps topCap high (the middle stretches).
    ImagePtr Stretchable(int leftCap, int topCap) const;
    int GetLeftCapWidth() const { return m_LeftCap; }
    int GetTopCapHeight() const { return m_TopCap; }

    // A copy filled with the colour (taken as opaque), multiplied by this
    // image, then cut to this image's alpha (destination-in): the grey look of
    // a disabled button.
    ImagePtr TintedCopy(Color fill) const;

private:
    static ImagePtr FromDecoded(imagedecoding::DecodedImage&& decoded);
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
    double m_Scale;
    int m_LeftCap = 0;
    int m_TopCap = 0;
};
}  // namespace uikit
