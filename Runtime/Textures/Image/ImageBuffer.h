#pragma once
// A view of the pixels of one image (not owning them), and an image that owns
// its pixels. Rows may be further apart than width x bytes per pixel: sub-images
// share their parent's rows. A buffer holds pixels only in the image formats
// (1 to 8, 13, 14, 17) and with a positive size; otherwise it holds none, and
// blits and flips on it do nothing.

#include <cstddef>
#include <cstdint>

#include "Runtime/Textures/Image/PixelSurface.h"

class ImageBuffer
{
public:
    ImageBuffer() = default;
    ImageBuffer(int width, int height, int rowBytes, int format, uint8_t* pixels);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    int GetFormat() const { return int(m_Format); }
    uint8_t* GetImageData() const { return m_Pixels; }
    uint8_t* GetRow(int y) const { return m_Pixels + ptrdiff_t(y) * m_RowBytes; }
    bool HasPixels() const { return m_Pixels != nullptr; }

    // The blitter's view of these pixels.
    PixelSurface GetSurface() const;

    // Copies, converts and, when the sizes differ, resamples the source into
    // this buffer (filter: kBlitNone copies the top-left overlap).
    void BlitFrom(const ImageBuffer& source, int filter);
    // The source unscaled with its first pixel at (x, y), clipped to this buffer.
    void BlitAt(int x, int y, const ImageBuffer& source);
    void FlipVertically();

    // A view of the rectangle clipped to this buffer; no pixels when empty.
    ImageBuffer GetSubImage(int x, int y, int width, int height) const;

protected:
    uint32_t m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Pixels = nullptr;
};

class OwnedImageBuffer : public ImageBuffer
{
public:
    OwnedImageBuffer() = default;
    OwnedImageBuffer(int width, int height, int format);
    ~OwnedImageBuffer();
    OwnedImageBuffer(const OwnedImageBuffer&) = delete;
    OwnedImageBuffer& operator=(const OwnedImageBuffer&) = delete;

    // A new size and format; the old pixels are not kept. The memory is reused
    // when it is large enough (exactly as large, with exactSize).
    void Reformat(int width, int height, int format, bool exactSize);
    // A new image of the given size and format holding the source blitted in
    // with the filter; the source may be this buffer.
    void ReformatFrom(const ImageBuffer& source, int width, int height, int format, int filter);
    // ReformatFrom this buffer itself, unless nothing changes.
    void ReformatInPlace(int width, int height, int format, int filter);

private:
    void Allocate(int width, int height, int format);
    void Release();
};

// Fills the image outside the used rectangle at its origin by repeating the
// used rectangle's edge pixels. Used sizes are at least 1.
void PadImageEdges(const ImageBuffer& image, int usedWidth, int usedHeight);
