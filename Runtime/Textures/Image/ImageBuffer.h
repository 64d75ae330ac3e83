#pragma once
// A view of the pixels of one image (not owning them), and an image that owns
// its pixels. Rows may be further apart than width x bytes per pixel: sub-images
// share their parent's rows.

#include <cstddef>
#include <cstdint>

enum ImageBlitMode
{
    kImageBlitCopy = 0,
    kImageBlitBilinearScale = 2,
};

class ImageBuffer
{
public:
    ImageBuffer() = default;
    ImageBuffer(int width, int height, int rowBytes, int format, uint8_t* pixels);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    int GetFormat() const { return m_Format; }
    uint8_t* GetImageData() const { return m_Pixels; }
    uint8_t* GetRow(int y) const { return m_Pixels + size_t(y) * size_t(m_RowBytes); }
    bool HasPixels() const { return m_Pixels != nullptr && m_Width > 0 && m_Height > 0; }

    // Sets every pixel's bytes to zero.
    void ClearToZero();

    // The rectangle clipped to the image; an empty view when the image has no pixels.
    static ImageBuffer GetSubImage(const ImageBuffer& image, int x, int y, int width, int height);

    // Copies the source into the destination, converting the format (formats 1 to 5,
    // 7, 8, 13 and 14): an exact copy of
    // the overlapping size, or a bilinear scale to the destination size. Does nothing
    // when either has no pixels.
    static void BlitFrom(ImageBuffer& destination, const ImageBuffer& source, int mode);

protected:
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    int m_Format = 0;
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

    // Resizes for a new size and format; the storage is reused when it is large
    // enough, so the pixels are not cleared.
    void Reinit(int width, int height, int format);

private:
    size_t m_Capacity = 0;
};
