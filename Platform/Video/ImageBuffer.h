#pragma once
// A picture in memory as a camera or a video reader hands it out: 4 bytes a pixel in B, G, R, A
// order, each row bytesPerRow long (at least width x 4). The rows lie in memory bottom first, as
// GL counts them, so that a tight picture goes to GL as it is; GetRow counts rows from the top.
// A video reader's picture may instead be the decoder's three planes (I420: luma, then U and V of
// half the size rounded up, rows top first and tight, in the video's colour), which the video
// sampling converts on the GPU.
// Shared by whoever holds it (the sample it came in, the video sampling that shows it). Its base
// address is locked around every access, as the platform asks; the lock count lets tests see the
// locks balanced.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Media/VideoColour.h"

namespace video
{
class ImageBuffer;
typedef std::shared_ptr<ImageBuffer> ImageBufferRef;

class ImageBuffer
{
public:
    // The largest side an image buffer takes.
    static constexpr int kMaxSide = 8192;

    // Zeroed pixels; null for a side below 1 or above kMaxSide, or a row length below width x 4
    // (0 asks for width x 4).
    static ImageBufferRef Create(int width, int height, int bytesPerRow = 0);
    // A copy of tightly packed pixels (width x height x 4 bytes, top row first); null when the byte
    // count is not that or a side is out of range.
    static ImageBufferRef FromPixels(int width, int height, const uint8_t* bgra, size_t byteCount);
    // Three zeroed planes; null for a side out of range.
    static ImageBufferRef CreateI420(int width, int height, media::VideoColour colour);

    bool IsPlanar() const { return m_Planar; }
    media::VideoColour GetColour() const { return m_Colour; }
    // Of a planar picture: plane 0 is luma, 1 and 2 the colour differences; rows top first.
    int GetPlaneWidth(int plane) const { return plane == 0 ? m_Width : (m_Width + 1) / 2; }
    int GetPlaneHeight(int plane) const { return plane == 0 ? m_Height : (m_Height + 1) / 2; }
    uint8_t* GetPlane(int plane) { return m_Bytes.data() + PlaneOffset(plane); }
    const uint8_t* GetPlane(int plane) const { return m_Bytes.data() + PlaneOffset(plane); }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetBytesPerRow() const { return m_BytesPerRow; }
    size_t GetDataSize() const { return m_Bytes.size(); }

    void LockBaseAddress() { ++m_Locks; }
    void UnlockBaseAddress() { --m_Locks; }
    int GetLockCount() const { return m_Locks; }
    // The bottom row; the rows above it follow.
    uint8_t* GetBaseAddress() { return m_Bytes.data(); }
    const uint8_t* GetBaseAddress() const { return m_Bytes.data(); }
    // Row y counted from the top.
    uint8_t* GetRow(int y) { return m_Bytes.data() + size_t(m_Height - 1 - y) * size_t(m_BytesPerRow); }
    const uint8_t* GetRow(int y) const { return m_Bytes.data() + size_t(m_Height - 1 - y) * size_t(m_BytesPerRow); }
    bool IsTight() const { return !m_Planar && m_BytesPerRow == m_Width * 4; }

private:
    ImageBuffer(int width, int height, int bytesPerRow);
    size_t PlaneOffset(int plane) const;

    int m_Width;
    int m_Height;
    int m_BytesPerRow;
    int m_Locks = 0;
    bool m_Planar = false;
    media::VideoColour m_Colour;
    std::vector<uint8_t> m_Bytes;
};
}  // namespace video
