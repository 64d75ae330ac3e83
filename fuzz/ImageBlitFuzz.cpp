// The blitter and the image operations with formats, sizes, row bytes, filters
// and rectangles from the fuzzer. Every pixel buffer is exactly as long as its
// image needs, so a read or write past one is caught.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Textures/Image/Blitter.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
// Image formats, half and float ones, and a few the blitter has no layout for.
const int kFormats[] = { 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 17, 0, 9, 10, 12, 15, 34 };

class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    uint8_t Byte() { return m_Size > 0 ? (--m_Size, *m_Data++) : 0; }
    int32_t Int32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return int32_t(v);
    }
    int Format() { return kFormats[Byte() % (sizeof(kFormats) / sizeof(kFormats[0]))]; }
    // Mostly small sizes, sometimes zero or negative.
    int Size() { const int v = Byte(); return v >= 250 ? 250 - v : v % 40; }
    // Small offsets, and now and then one near the ends of the int range.
    int Offset()
    {
        const uint8_t kind = Byte();
        if (kind < 240)
            return int(kind % 64) - 32;
        return Int32();
    }
    void Fill(std::vector<uint8_t>& bytes)
    {
        for (uint8_t& b : bytes)
            b = Byte();
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
};

struct Surface
{
    std::vector<uint8_t> bytes;
    PixelSurface view;
};

// A surface whose rows may lie further apart than they are long; the buffer
// ends at its last pixel.
void MakeSurface(Input& in, Surface& s)
{
    const int format = in.Format();
    const PixelFormat layout = GetTextureFormatPixelFormat(format);
    const int width = in.Size(), height = in.Size();
    const int bpp = layout.BytesPerPixel();
    const int rowBytes = (width > 0 ? width : 0) * bpp + in.Byte() % 8;
    const size_t bytes = width > 0 && height > 0 ? size_t(rowBytes) * size_t(height - 1) + size_t(width) * size_t(bpp) : 0;
    s.bytes.assign(bytes, 0);
    in.Fill(s.bytes);
    s.view = PixelSurface(width, height, rowBytes, layout, s.bytes.empty() ? nullptr : s.bytes.data());
}

size_t VolumeChainBytes(int width, int height, int depth, int format)
{
    const size_t bpp = size_t(GetBytesFromTextureFormat(format));
    size_t total = 0;
    for (int level = 0; level < CalculateMipMapCount3D(width, height, depth); ++level)
        total += bpp * size_t(std::max(width >> level, 1)) * size_t(std::max(height >> level, 1))
            * size_t(std::max(depth >> level, 1));
    return total;
}

void FuzzBlit(Input& in)
{
    Surface destination, source;
    MakeSurface(in, destination);
    MakeSurface(in, source);
    const int filter = in.Byte() % 4;
    if (in.Byte() % 2)
        BlitSurface(destination.view, source.view, filter);
    else
        BlitSurfaceAt(destination.view, in.Offset(), in.Offset(), source.view);
    FlipSurfaceVertically(destination.view);
}

void FuzzMipMap(Input& in)
{
    const int format = in.Format();
    const int width = in.Size(), height = in.Size(), depth = 1 + in.Byte() % 9;
    if (width <= 0 || height <= 0)
    {
        CreateMipMap(nullptr, width, height, depth, format);
        return;
    }
    std::vector<uint8_t> chain(VolumeChainBytes(width, height, depth, format));
    in.Fill(chain);
    CreateMipMap(chain.empty() ? nullptr : chain.data(), width, height, depth, format);
}

void FuzzPixelBlocks(Input& in)
{
    const int format = in.Format();
    const int width = in.Size(), height = in.Size();
    std::vector<uint8_t> image(width > 0 && height > 0 ? ComputeTextureImageSize(width, height, format) : 0);
    in.Fill(image);
    uint8_t* pixels = image.empty() ? nullptr : image.data();
    const int x = in.Offset(), y = in.Offset(), blockWidth = in.Offset(), blockHeight = in.Offset();
    std::vector<ColorRGBA> colours(in.Byte());
    for (ColorRGBA& c : colours)
        c = ColorRGBA(float(in.Byte()) / 100.0f - 0.5f, float(in.Byte()) / 200.0f, -1.0f, 2.0f);
    const int count = int(colours.size());
    ColorRGBA* out = colours.empty() ? nullptr : colours.data();
    // The reader needs room for the whole rectangle; only hand it one that fits the array.
    if (int64_t(blockWidth) * blockHeight <= count)
        GetImagePixelBlock(pixels, width, height, format, x, y, blockWidth, blockHeight, out);
    SetImagePixelBlock(pixels, width, height, format, x, y, blockWidth, blockHeight, count, out);
    GetImagePixel(pixels, width, height, format, in.Byte() % 2, x, y);
    GetImagePixelBilinear(pixels, width, height, format, in.Byte() % 2, float(x) / 7.0f, float(y) / 5.0f);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in(data, size);
    switch (in.Byte() % 3)
    {
    case 0: FuzzBlit(in); break;
    case 1: FuzzMipMap(in); break;
    default: FuzzPixelBlocks(in); break;
    }
    return 0;
}
