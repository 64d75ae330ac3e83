#include "Platform/ProcTex/PvrtcBlockEncoder.h"

#include <cstring>

namespace proctex
{
namespace
{
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

int Log2(int value)
{
    int bits = 0;
    while ((1 << bits) < value)
        ++bits;
    return bits;
}

int BlockCount(int side) { return side / 4 > 2 ? side / 4 : 2; }

// Blocks are stored in Morton order: y bits on the even positions, x bits on
// the odd ones, the larger coordinate's remaining bits above.
size_t BlockAddress(int bx, int by, int xBits, int yBits)
{
    const int shared = xBits < yBits ? xBits : yBits;
    uint32_t address = 0;
    for (int bit = 0; bit < shared; ++bit)
    {
        address |= uint32_t((by >> bit) & 1) << (2 * bit);
        address |= uint32_t((bx >> bit) & 1) << (2 * bit + 1);
    }
    const uint32_t rest = xBits > yBits ? uint32_t(bx >> shared) : uint32_t(by >> shared);
    return size_t(address | (rest << (2 * shared)));
}

// Mean of the block's pixels; blocks past a small level's edge repeat it.
void BlockMean(const uint8_t* rgba, int width, int height, int bx, int by, int mean[4])
{
    int sum[4] = { 0, 0, 0, 0 };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int px = (bx * 4 + x) % width;
            const int py = (by * 4 + y) % height;
            const uint8_t* p = rgba + (size_t(py) * width + px) * 4;
            for (int c = 0; c < 4; ++c)
                sum[c] += p[c];
        }
    for (int c = 0; c < 4; ++c)
        mean[c] = (sum[c] + 8) / 16;
}

// Both colour halves of the block's colour word for one mean colour.
uint32_t PackColours(const int m[4])
{
    uint32_t a, b;
    if (m[3] >= 255)
    {
        b = 0x8000u | uint32_t(m[0] >> 3) << 10 | uint32_t(m[1] >> 3) << 5 | uint32_t(m[2] >> 3);
        a = 0x8000u | uint32_t(m[0] >> 3) << 10 | uint32_t(m[1] >> 3) << 5 | uint32_t(m[2] >> 4) << 1;
    }
    else
    {
        const uint32_t alpha = uint32_t(m[3] >> 5);
        b = alpha << 12 | uint32_t(m[0] >> 4) << 8 | uint32_t(m[1] >> 4) << 4 | uint32_t(m[2] >> 4);
        a = alpha << 12 | uint32_t(m[0] >> 4) << 8 | uint32_t(m[1] >> 4) << 4 | uint32_t(m[2] >> 5) << 1;
    }
    return (b << 16) | a; // mode bit (bit 0) clear: standard modulation
}
} // namespace

size_t PvrtcLevelSize(int width, int height)
{
    return size_t(BlockCount(width)) * size_t(BlockCount(height)) * 8;
}

bool EncodePvrtc4(const uint8_t* rgba, int width, int height, uint8_t* out)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return false;
    const int blocksX = BlockCount(width);
    const int blocksY = BlockCount(height);
    const int xBits = Log2(blocksX);
    const int yBits = Log2(blocksY);
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            int mean[4];
            BlockMean(rgba, width, height, bx, by, mean);
            const uint32_t colours = PackColours(mean);
            uint8_t* block = out + BlockAddress(bx, by, xBits, yBits) * 8;
            std::memset(block, 0, 4);
            for (int i = 0; i < 4; ++i)
                block[4 + i] = uint8_t(colours >> (8 * i));
        }
    return true;
}
} // namespace proctex
