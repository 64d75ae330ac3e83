#pragma once
// A frame's pixels (4 bytes a pixel, BGRA or RGBA, alpha unused) as the three planes of an I420
// picture by BT.601, in the video range (16 to 235) or the full one, converted by libyuv: each
// pixel's luma, and each 2 x 2 block's colour differences from its average. A picture of odd size
// takes the last column and row alone for the colour differences of the blocks they end.

#include <cstddef>
#include <cstdint>

namespace videowriter
{
// A frame's pixels as the encoder reads them: 4 bytes a pixel, the top row at `topRow`, each next
// row `rowStride` bytes on (negative for rows stored bottom first).
struct SourcePicture
{
    const uint8_t* topRow = nullptr;
    ptrdiff_t rowStride = 0;
    // R, G, B, A; otherwise B, G, R, A.
    bool rgba = false;
};

// Luma rows `width` bytes long, then the two colour-difference planes, (width + 1) / 2 a row and
// (height + 1) / 2 rows each.
size_t I420Bytes(int width, int height);

// Writes I420Bytes(width, height) bytes to `planes`.
void ConvertToI420(const SourcePicture& picture, int width, int height, bool fullRange, uint8_t* planes);
}  // namespace videowriter
