#pragma once
// A frame's number drawn into its picture, where a test reads it back from the pixels of a
// decoded frame or of a screen that shows the video, scaled. A strip of 12 square cells across
// the top of the picture: a white cell and a black cell that mark the strip, then the number's
// 10 bits, most significant first, white for 1.

#include <cstdint>
#include <functional>

namespace videofiles
{
constexpr int kFrameBarCodeCells = 12;
constexpr int kFrameBarCodeLargest = 1023;

// The strip's height in pixels for a picture this wide (each cell is a twelfth of the width).
int FrameBarCodeCell(int width);
// Into BGRA pixels, rows top first; numbers above the largest are cut to their low bits.
void DrawFrameBarCode(int number, int width, int height, uint8_t* bgra);

// The brightness (0 to 255) of the pixel at (x, y) of an image.
using LumaAt = std::function<int(int x, int y)>;
// The number of the picture shown in the image's rectangle (left, top, width, height in the
// image's pixels); -1 when the marks are not there.
int ReadFrameBarCode(const LumaAt& luma, double left, double top, double width, double height);
// The number of a whole picture of BGRA pixels, rows top first (a decoded frame).
int ReadPictureBarCode(const uint8_t* bgra, int width, int height);
}  // namespace videofiles
