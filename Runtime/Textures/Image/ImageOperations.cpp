/*
 * Reads, writes and downsamples raw images whose uncompressed rows follow each other without
 * padding. Reads go through one of two paths: DXT formats are decoded by blocks into a small
 * scratch buffer, while other formats are addressed by pixel and translated by ReadChannels. The
 * bilinear sampler is built on the single-pixel and rectangle readers, and mip generation wraps
 * each level in an ImageBuffer and lets the blitter halve it. The rectangle functions check sizes,
 * bounds and pointers before they touch pixels, and the inner helpers rely on that.
 */
#include "Runtime/Textures/Image/ImageOperations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace imageoperations_detail
{
const char* const kUnsupportedRead = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char* const kUnsupportedWrite = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
const char* const kNotPositive = "Width and height must be positive";
const size_t kStackScratchBytes = 2000;

const ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

// A range test on the format numbers, so it depends on the DXT formats staying next to each other.
bool IsDXT(int format)
{
    return format >= kTexFormatDXT1 && format <= kTexFormatDXT5;
}

// Brings a coordinate into 0 to size - 1. When repeating, the remainder of a negative value is
// negative in C++ and needs size added: -1 with size 4 gives -1, then 3.
int Wrap(int value, int size, bool clamp)
{
    if (clamp)
        return size < 1 ? 0 : std::clamp(value, 0, size - 1);
    if (size == 0)
        return 0;
    const int r = value % size;
    return r < 0 ? r + size : r;
}

// Builds the 16-bit value low byte first whatever the byte order of the processor. WritePixel
// stores RGB565 in the same order.
uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

// Repeats the top bits at the bottom so that the full range is reached: 31 gives 248 | 7 = 255,
// and 16 gives 128 | 4 = 132.
uint8_t Widen5(uint32_t v)
{
    return uint8_t((v << 3) | (v >> 2));
}

// The same for six bits: 63 gives 252 | 3 = 255.
uint8_t Widen6(uint32_t v)
{
    return uint8_t((v << 2) | (v >> 4));
}

// The channel table; false for formats without one.
bool ReadChannels(const uint8_t* p, int format, ColorRGBA32& c)
{
    switch (format)
    {
    case kTexFormatAlpha8: c = ColorRGBA32(255, 255, 255, p[0]); return true;
    case kTexFormatARGB4444:
    {
        const uint32_t v = Word(p);
        c = ColorRGBA32(uint8_t(((v >> 8) & 15) * 17), uint8_t(v & 0xF0), uint8_t((v & 15) * 17), uint8_t((v >> 8) & 0xF0));
        return true;
    }
    case kTexFormatRGB24: c = ColorRGBA32(p[0], p[1], p[2], 255); return true;
    case kTexFormatRGBA32: c = ColorRGBA32(p[0], p[1], p[2], p[3]); return true;
    case kTexFormatARGB32: c = ColorRGBA32(p[1], p[2], p[3], p[0]); return true;
    case kTexFormatRGB565:
    {
        const uint32_t v = Word(p);
        c = ColorRGBA32(Widen5(v >> 11), Widen6((v >> 5) & 63), Widen5(v & 31), 255);
        return true;
    }
    case kTexFormatRGBA4444:
    {
        const uint32_t v = Word(p);
        c = ColorRGBA32(uint8_t((v >> 8) & 0xF0), uint8_t(((v >> 8) & 15) * 17), uint8_t(v & 0xF0), uint8_t((v & 15) * 17));
        return true;
    }
    case kTexFormatBGRA32: c = ColorRGBA32(p[2], p[1], p[0], p[3]); return true;
    default: return false;
    }
}

ColorRGBA ToFloat(const ColorRGBA32& c)
{
    return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Valid for uncompressed formats with coordinates already inside the image. The arithmetic is done
// in size_t so that a large image does not overflow int.
const uint8_t* PixelAddress(const uint8_t* pixels, int width, int format, int x, int y)
{
    const size_t bpp = size_t(GetBytesFromTextureFormat(format));
    return pixels + (size_t(y) * size_t(width) + size_t(x)) * bpp;
}

// One DXT pixel through the block decoder; false when the decoder cannot.
bool ReadDXTPixel(const uint8_t* pixels, int width, int format, int x, int y, ColorRGBA32& c)
{
    // A level narrower than a block still stores one whole block, so a width of 2 counts as 1
    // block and not 0.
    const int blocksAcross = std::max(width / 4, 1);
    const size_t blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    // Finds the block, then the pixel in it. In a DXT1 image 16 wide, pixel (9, 5) is in block 2 +
    // 1 * 4 = 6, at byte 48, and within the decoded block it is pixel 1 * 4 + 1 = 5.
    const uint8_t* block = pixels + (size_t(x / 4) + size_t(y / 4) * size_t(blocksAcross)) * blockBytes;
    uint8_t scratch[16 * 4];
    if (!DecompressTextureBlocks(format, 4, 4, block, 4, 4, scratch))
        return false;
    const uint8_t* p = scratch + ((y % 4) * 4 + (x % 4)) * 4;
    c = ColorRGBA32(p[0], p[1], p[2], p[3]);
    return true;
}

// Inside the image, with the edges in 64 bits so that sizes near the largest int do not wrap.
bool RectangleInside(int width, int height, int x, int y, int blockWidth, int blockHeight)
{
    // Block sizes must already be known to be positive; a negative one could pass this test.
    return x >= 0 && y >= 0 && int64_t(x) + blockWidth <= width && int64_t(y) + blockHeight <= height;
}

void LogOutOfBounds(int width, int height, int x, int y, int blockWidth, int blockHeight)
{
    std::string message;
    auto below = [](int v) { return "Texture rectangle is out of bounds (" + std::to_string(v) + " < 0)"; };
    auto beyond = [](int v, int size, int limit) {
        return "Texture rectangle is out of bounds (" + std::to_string(v) + " + " + std::to_string(size) + " > "
            + std::to_string(limit) + ")";
    };
    // Each later test replaces the message of an earlier one, so a rectangle wrong in several ways
    // logs one line, about the last failing edge.
    if (x < 0)
        message = below(x);
    if (y < 0)
        message = below(y);
    if (int64_t(x) + blockWidth > width)
        message = beyond(x, blockWidth, width);
    if (int64_t(y) + blockHeight > height)
        message = beyond(y, blockHeight, height);
    ErrorString(message);
}

// The DXT region covering the rectangle, decoded a strip of block rows at a time.
bool ReadDXTBlock(const uint8_t* pixels, int width, int format, int x, int y, int blockWidth, int blockHeight,
                  ColorRGBA* colours)
{
    // Widens the rectangle to whole blocks: x = 5 with width 6 covers columns 4 to 11, so left is
    // 4, right is 12 and the region is 8 wide.
    const int left = x & ~3, right = int((int64_t(x) + blockWidth + 3) & ~int64_t(3));
    const int regionWidth = right - left;
    const int blocksAcross = std::max(width / 4, 1);
    const size_t blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    const size_t scratchBytes = size_t(regionWidth) * 4 * 4;
    uint8_t stackScratch[kStackScratchBytes];
    // A strip is four rows of four-byte pixels. Regions up to 124 wide need 1984 bytes and fit on
    // the stack; 128 wide needs 2048 and is allocated.
    uint8_t* scratch = scratchBytes < kStackScratchBytes
        ? stackScratch
        : static_cast<uint8_t*>(AllocateWithLabel(scratchBytes, kDefaultMemoryAlignment, kMemTexture));
    bool ok = scratch != nullptr;
    // Starts at the block row holding y. The bounds check made by the caller keeps y + blockHeight
    // within the image height, so the sum cannot overflow.
    for (int stripY = y & ~3; ok && stripY < y + blockHeight; stripY += 4)
    {
        const uint8_t* strip = pixels + (size_t(stripY / 4) * size_t(blocksAcross) + size_t(left / 4)) * blockBytes;
        ok = DecompressTextureBlocks(format, regionWidth, 4, strip, regionWidth, 4, scratch);
        // Takes only the wanted rows of the strip. For y = 5 and height 2, the strip begins at row
        // 4 and rows 5 and 6 are copied.
        for (int row = std::max(stripY, y); ok && row < std::min(stripY + 4, y + blockHeight); ++row)
            for (int column = 0; column < blockWidth; ++column)
            {
                const uint8_t* p = scratch + (size_t(row - stripY) * size_t(regionWidth) + size_t(x - left + column)) * 4;
                colours[size_t(row - y) * size_t(blockWidth) + size_t(column)] = ToFloat(ColorRGBA32(p[0], p[1], p[2], p[3]));
            }
    }
    // Reached on failure too, so an allocated strip is not leaked. The stack buffer must not go to
    // the allocator.
    if (scratch != stackScratch)
        FreeWithLabel(scratch, kMemTexture);
    // A failure in a later strip leaves the colours of the earlier strips in the output, so the
    // caller should use them only when the result is true.
    if (!ok)
        ErrorString(kUnsupportedRead);
    return ok;
}

// Clamps to 0..1 and rounds half up to a whole number from 0 to top: 0.5 with top 31 gives 16. NaN
// fails the first comparison and becomes 0.
uint8_t ToByte(float value, float top)
{
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    return uint8_t(clamped * top + 0.5f);
}

void WritePixel(uint8_t* p, int format, const ColorRGBA& c)
{
    switch (format)
    {
    case kTexFormatAlpha8: p[0] = ToByte(c.a, 255); break;
    case kTexFormatRGB24: p[0] = ToByte(c.r, 255); p[1] = ToByte(c.g, 255); p[2] = ToByte(c.b, 255); break;
    case kTexFormatRGBA32:
        p[0] = ToByte(c.r, 255); p[1] = ToByte(c.g, 255); p[2] = ToByte(c.b, 255); p[3] = ToByte(c.a, 255);
        break;
    case kTexFormatARGB32:
        p[0] = ToByte(c.a, 255); p[1] = ToByte(c.r, 255); p[2] = ToByte(c.g, 255); p[3] = ToByte(c.b, 255);
        break;
    case kTexFormatRGB565:
    {
        // Each channel is scaled straight to its own bit width, so white becomes 31, 63 and 31,
        // which pack to 0xFFFF.
        const uint32_t v = (uint32_t(ToByte(c.r, 31)) << 11) | (uint32_t(ToByte(c.g, 63)) << 5) | ToByte(c.b, 31);
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        break;
    }
    default: break;
    }
}

// Must list the same formats as the cases in WritePixel, whose default writes nothing: a format
// added only here would report success without changing the image.
bool IsWritable(int format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32
        || format == kTexFormatARGB32 || format == kTexFormatRGB565;
}

// One mip level, or a slice of one, as an image buffer.
ImageBuffer Level(uint8_t* pixels, int width, int height, int format)
{
    return ImageBuffer(width, height, width * GetBytesFromTextureFormat(format), format, pixels);
}
}

using namespace imageoperations_detail;

void CreateMipMap(uint8_t* pixels, int width, int height, int depth, int format)
{
    const size_t bpp = size_t(GetBytesFromTextureFormat(format));
    // Bad arguments and formats the blitter's buffers cannot hold end the call before any level is
    // written.
    if (pixels == nullptr || width <= 0 || height <= 0 || depth <= 0 || bpp == 0 || !IsImageTextureFormat(format))
        return;
    const int levels = CalculateMipMapCount3D(width, height, depth);
    uint8_t* scratch = nullptr;
    for (int level = 0; level + 1 < levels; ++level)
    {
        const size_t sliceBytes = bpp * size_t(width) * size_t(height);
        // The next level starts right after all slices of this one. For a 4 x 4 image with depth 1
        // and 4 bytes a pixel, level 1 is at byte 64 and level 2 at byte 80.
        uint8_t* next = pixels + sliceBytes * size_t(depth);
        const int w = std::max(width / 2, 1), h = std::max(height / 2, 1), d = std::max(depth / 2, 1);
        const size_t nextSliceBytes = bpp * size_t(w) * size_t(h);
        if (depth < 2)
            Level(next, w, h, format).BlitFrom(Level(pixels, width, height, format), kBlitBilinear);
        else
        {
            // Allocated at the first step that has depth to halve, and reused from then on. Slices
            // never grow from one level to the next, so the first size is enough.
            if (scratch == nullptr)
                scratch = static_cast<uint8_t*>(AllocateWithLabel(nextSliceBytes + bpp, kDefaultMemoryAlignment, kMemTexture));
            // Each target slice is the mean of two source slices, both halved in width and height
            // first. Depth is at least 2 here, so slice 2 * j + 1 exists; with an odd depth such
            // as 5, d is 2 and the last source slice is not used.
            for (int j = 0; j < d; ++j)
            {
                uint8_t* target = next + nextSliceBytes * size_t(j);
                Level(target, w, h, format).BlitFrom(Level(pixels + sliceBytes * size_t(2 * j), width, height, format), kBlitBilinear);
                Level(scratch, w, h, format).BlitFrom(Level(pixels + sliceBytes * size_t(2 * j + 1), width, height, format), kBlitBilinear);
                for (size_t i = 0; i < nextSliceBytes; ++i)
                    target[i] = uint8_t((uint32_t(scratch[i]) + target[i]) >> 1);
            }
        }
        // The level just written becomes the source of the next one, so pointer and sizes have to
        // move on together.
        pixels = next;
        width = w;
        height = h;
        depth = d;
    }
    FreeWithLabel(scratch, kMemTexture);
}

ColorRGBA32 GetImagePixel(const uint8_t* pixels, int width, int height, int format, bool clamp, int x, int y)
{
    // An absent image reads as white without a log entry.
    if (pixels == nullptr || width <= 0 || height <= 0)
        return kOpaqueWhite;
    // Both coordinates are wrapped when either is outside; one that is already inside comes back
    // unchanged.
    if (x < 0 || x >= width || y < 0 || y >= height)
    {
        x = Wrap(x, width, clamp);
        y = Wrap(y, height, clamp);
    }
    ColorRGBA32 c;
    if (IsDXT(format))
        return ReadDXTPixel(pixels, width, format, x, y, c) ? c : kOpaqueWhite;
    // The compressed test has to come first, since PixelAddress works only where each pixel has
    // its own bytes.
    if (IsCompressedTextureFormat(format) || !ReadChannels(PixelAddress(pixels, width, format, x, y), format, c))
    {
        ErrorString(kUnsupportedRead);
        return kOpaqueWhite;
    }
    return c;
}

ColorRGBA GetImagePixelBilinear(const uint8_t* pixels, int width, int height, int format, bool clamp, float u, float v)
{
    const ColorRGBA white(1.0f, 1.0f, 1.0f, 1.0f);
    // Shorter than the list ReadChannels knows: the 16-bit formats are refused here.
    const bool readable = format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32
        || format == kTexFormatARGB32 || format == kTexFormatBGRA32;
    if (!IsDXT(format) && !readable)
    {
        ErrorString(kUnsupportedRead);
        return white;
    }
    if (pixels == nullptr || width <= 0 || height <= 0)
        return white;
    const float fxFull = float(width) * u, fyFull = float(height) * v;
    // Keeps the conversions to int below defined, and leaves room for x0 + 1 and y0 + 1. NaN and
    // infinity also end here.
    if (!std::isfinite(fxFull) || !std::isfinite(fyFull) || std::fabs(fxFull) > 1e9f || std::fabs(fyFull) > 1e9f)
        return white;
    // floor, not truncation, keeps the weights in 0..1 for negative positions: -0.25 gives pixel
    // -1 with weight 0.75. No half pixel is subtracted, so u = 0.5 on a width of 4 lands exactly
    // on pixel 2.
    const float x0f = std::floor(fxFull), y0f = std::floor(fyFull);
    const float fx = fxFull - x0f, fy = fyFull - y0f;
    const int x0 = int(x0f), y0 = int(y0f);
    ColorRGBA s[4];  // (x0, y0), (x0 + 1, y0), (x0, y0 + 1), (x0 + 1, y0 + 1)
    // When all four neighbours are inside a DXT image they are read in one call. At the edges
    // GetImagePixelBlock would refuse the rectangle, so the other branch reads pixel by pixel with
    // clamping or repeating.
    if (IsDXT(format) && x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height)
    {
        ColorRGBA block[4];
        if (!GetImagePixelBlock(pixels, width, height, format, x0, y0, 2, 2, block))
            return white;
        s[0] = block[0];
        s[1] = block[1];
        s[2] = block[2];
        s[3] = block[3];
    }
    else
    {
        const int xs[4] = { x0, x0 + 1, x0, x0 + 1 }, ys[4] = { y0, y0, y0 + 1, y0 + 1 };
        for (int k = 0; k < 4; ++k)
            s[k] = ToFloat(GetImagePixel(pixels, width, height, format, clamp, xs[k], ys[k]));
    }
    ColorRGBA result;
    // Blends left to right in both rows with fx, then the two rows with fy.
    for (int k = 0; k < 4; ++k)
        result[k] = (s[0][k] * (1.0f - fx) + s[1][k] * fx) * (1.0f - fy) + (s[2][k] * (1.0f - fx) + s[3][k] * fx) * fy;
    return result;
}

bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBA* colours)
{
    // Checked before the bounds, because RectangleInside needs positive sizes.
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString(kNotPositive);
        return false;
    }
    if (!RectangleInside(width, height, x, y, blockWidth, blockHeight))
    {
        LogOutOfBounds(width, height, x, y, blockWidth, blockHeight);
        return false;
    }
    if (pixels == nullptr || colours == nullptr)
        return false;
    if (IsDXT(format))
        return ReadDXTBlock(pixels, width, format, x, y, blockWidth, blockHeight, colours);
    // All formats in this list have a case in ReadChannels, which is why its result is not tested
    // in the loop below.
    const bool readable = format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32
        || format == kTexFormatARGB32 || format == kTexFormatRGB565 || format == kTexFormatBGRA32;
    if (!readable)
    {
        ErrorString(kUnsupportedRead);
        return false;
    }
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i)
        {
            ColorRGBA32 c;
            ReadChannels(PixelAddress(pixels, width, format, x + i, y + j), format, c);
            colours[size_t(j) * size_t(blockWidth) + size_t(i)] = ToFloat(c);
        }
    return true;
}

bool SetImagePixelBlock(uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, int colourCount, const ColorRGBA* colours)
{
    // All checks come before the first write, so a refused call changes no pixel.
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedWrite);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString(kNotPositive);
        return false;
    }
    // The product is taken in 64 bits; 65536 x 65536 would wrap to 0 in 32 bits and let any array
    // pass.
    if (int64_t(colourCount) < int64_t(blockWidth) * int64_t(blockHeight))
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (!RectangleInside(width, height, x, y, blockWidth, blockHeight))
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    if (!IsWritable(format))
    {
        ErrorString(kUnsupportedWrite);
        return false;
    }
    if (pixels == nullptr || colours == nullptr)
        return false;
    const size_t bpp = size_t(GetBytesFromTextureFormat(format));
    // Colours are packed by the block's width while the image is stepped by its own. In an RGB24
    // image 8 wide, a block at (2, 1) puts its first colour at byte (8 + 2) * 3 = 30.
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i)
            WritePixel(pixels + (size_t(y + j) * size_t(width) + size_t(x + i)) * bpp, format,
                       colours[size_t(j) * size_t(blockWidth) + size_t(i)]);
    return true;
}
