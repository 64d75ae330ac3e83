/*
 * Draws a number as a strip of black and white cells and reads it back from brightness samples.
 * Both sides divide the width into the same number of cells, so the strip survives scaling.
 * Reading compares each cell with two thresholds and gives -1 when one is neither clearly dark nor
 * clearly light.
 */
#include "tools/Writers/Video/FrameBarCode.h"

#include <algorithm>
#include <cmath>

namespace videofiles
{
namespace
{
constexpr int kBits = kFrameBarCodeCells - 2;

bool CellIsWhite(int cell, int number)
{
    if (cell == 0)
        return true;
    if (cell == 1)
        return false;
    // Cell 2 holds bit 9 and cell 11 bit 0: the number 5 (binary 101) makes cells 9 and 11 white.
    return (number >> (kBits - 1 - (cell - 2))) & 1;
}
}  // namespace

int FrameBarCodeCell(int width) { return std::max(1, width / kFrameBarCodeCells); }

void DrawFrameBarCode(int number, int width, int height, uint8_t* bgra)
{
    const int rows = std::min(FrameBarCodeCell(width), height);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Cells of a twelfth of the width each, so a scaled picture keeps them in proportion.
            const int cell = int(int64_t(x) * kFrameBarCodeCells / width);
            const uint8_t level = CellIsWhite(cell, number & kFrameBarCodeLargest) ? 255 : 0;
            uint8_t* pixel = bgra + (size_t(y) * width + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = level;
            pixel[3] = 255;
        }
}

int ReadFrameBarCode(const LumaAt& luma, double left, double top, double width, double height)
{
    // Each cell read at its middle, averaged over a small square against the blur of compression
    // and scaling.
    const double side = width / kFrameBarCodeCells;
    // Below 3 pixels a cell is smaller than the 3 by 3 square sampled in it, so its neighbours
    // would mix into the level.
    if (side < 3 || height < side)
        return -1;
    auto level = [&](int cell) {
        const int cx = int(std::floor(left + (cell + 0.5) * side)), cy = int(std::floor(top + 0.5 * side));
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += luma(cx + dx, cy + dy);
        return sum / 9;
    };
    if (level(0) < 192 || level(1) > 64)
        return -1;
    int number = 0;
    for (int cell = 2; cell < kFrameBarCodeCells; ++cell)
    {
        const int seen = level(cell);
        // A level from 65 to 191 could be either bit, so the whole read fails instead of returning
        // a guessed number.
        if (seen > 64 && seen < 192)
            return -1;
        number = number << 1 | (seen >= 192 ? 1 : 0);
    }
    return number;
}

int ReadPictureBarCode(const uint8_t* bgra, int width, int height)
{
    return ReadFrameBarCode(
        [bgra, width](int x, int y) {
            const uint8_t* p = bgra + (size_t(y) * size_t(width) + size_t(x)) * 4;
            return (p[0] + p[1] + p[2]) / 3;
        },
        0, 0, width, height);
}
}  // namespace videofiles
