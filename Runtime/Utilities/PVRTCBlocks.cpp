/*
 * Turns block coordinates into twiddled positions, and a block's colour word into pixel colours,
 * by pure functions that share no state. Both twiddle functions go through TwiddleShare and differ
 * in the parity and in which side counts as the longer one; on a square texture that is the row.
 * Unpacked colours stay 5 bits wide (alpha 4), and Interpolate widens them to 8 bits only while
 * blending.
 */
#include "Runtime/Utilities/PVRTCBlocks.h"

namespace pvrtcblocks_detail
{
constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;
constexpr int kAlpha = 3;

// Shifts that would pass the width give 0: the coordinates are any 32-bit values.
uint64_t ShiftLeft(uint64_t value, uint32_t count) { return count >= 64 ? 0 : value << count; }
uint64_t ShiftRight(uint64_t value, uint32_t count) { return count >= 64 ? 0 : value >> count; }

// The interleaved low bits of the coordinate (at bit 2k + parity), and the count k of them.
uint64_t InterleavedBits(uint32_t blocksY, uint32_t blocksX, uint32_t coordinate, uint32_t parity, uint32_t& k)
{
    const uint64_t shorterSide = blocksY < blocksX ? blocksY : blocksX;
    uint64_t bits = 0;
    k = 0;
    // s is 64 bits wide so that it can pass a shorter side above 2^31; in 32 bits it would wrap to
    // 0 and the loop would never end.
    for (uint64_t s = 1; s < shorterSide; s <<= 1)
    {
        if ((coordinate & s) != 0)
            bits |= ShiftLeft(1, 2 * k + parity);
        ++k;
    }
    return bits;
}

uint32_t TwiddleShare(uint32_t blocksY, uint32_t blocksX, uint32_t coordinate, uint32_t parity, bool longerSide)
{
    uint32_t k = 0;
    uint64_t share = InterleavedBits(blocksY, blocksX, coordinate, parity, k);
    // Row 5 with 8 rows and 2 columns: k is 1, bit 0 gives 1, the rest (5 >> 1 = 2) moves up to 8,
    // so the share is 9.
    if (longerSide)
        share |= ShiftLeft(ShiftRight(coordinate, k), 2 * k);
    return static_cast<uint32_t>(share);
}

void UnpackColor(uint32_t v, bool isColorA, int32_t out[4])
{
    if ((v & 0x8000) != 0)
    {
        int32_t blue = static_cast<int32_t>(v & 0x1f);
        // Colour A has only four blue bits, as bit 0 was cleared by the caller; the top bit is
        // repeated in the empty low one.
        if (isColorA)
            blue |= blue >> 4;
        out[kRed] = static_cast<int32_t>((v >> 10) & 0x1f);
        out[kGreen] = static_cast<int32_t>((v >> 5) & 0x1f);
        out[kBlue] = blue;
        out[kAlpha] = 15;
        return;
    }
    int32_t blue = static_cast<int32_t>((v << 1) & 0x1e);
    // Three blue bits for A, four for B, topped up from their own high bits: A's 5 becomes 20 | 2
    // = 22.
    blue |= isColorA ? (blue >> 3) : (blue >> 4);
    out[kRed] = static_cast<int32_t>(((v >> 7) & 0x1e) | ((v >> 11) & 1));
    out[kGreen] = static_cast<int32_t>(((v >> 3) & 0x1e) | ((v >> 7) & 1));
    out[kBlue] = blue;
    // Three alpha bits land in the upper three of four, so this layout reaches 14 at most.
    out[kAlpha] = static_cast<int32_t>((v >> 11) & 0xe);
}

// weight is the blocks' weight at a block centre: 8 for 8 x 4 blocks, 4 for 4 x 4.
void Interpolate(const int32_t p[4], const int32_t dq[4], const int32_t r[4], const int32_t ds[4], int32_t x,
                 int32_t y, int32_t weight, int32_t colorShift, int32_t alphaShift, int32_t out[4])
{
    for (int n = 0; n < 4; ++n)
    {
        const int32_t top = weight * p[n] + x * dq[n];
        const int32_t bottom = weight * r[n] + x * ds[n];
        int32_t v = 4 * top + y * (bottom - top);
        if (n == kAlpha)
        {
            // For 8 x 4 blocks a full alpha is 15 * 32 = 480, shifted to 240, plus 15 gives 255.
            v >>= alphaShift;
            v += v >> 4;
        }
        else
        {
            v >>= colorShift;
            v += v >> 5;
        }
        out[n] = v;
    }
}
}  // namespace pvrtcblocks_detail

using namespace pvrtcblocks_detail;

uint32_t PVRTCTwiddleRow(uint32_t blocksY, uint32_t blocksX, uint32_t row)
{
    return TwiddleShare(blocksY, blocksX, row, 0, blocksY >= blocksX);
}

uint32_t PVRTCTwiddleColumn(uint32_t blocksY, uint32_t blocksX, uint32_t column)
{
    return TwiddleShare(blocksY, blocksX, column, 1, blocksY < blocksX);
}

void PVRTCUnpackBlockColors(const uint8_t* block, int32_t out[8])
{
    const uint32_t word = uint32_t(block[4]) | (uint32_t(block[5]) << 8) | (uint32_t(block[6]) << 16) |
                          (uint32_t(block[7]) << 24);
    UnpackColor(word & 0xfffe, true, out);
    UnpackColor(word >> 16, false, out + 4);
}

void PVRTCInterpolateColors2bpp(const int32_t p[4], const int32_t dq[4], const int32_t r[4], const int32_t ds[4],
                                int32_t x, int32_t y, int32_t out[4])
{
    Interpolate(p, dq, r, ds, x, y, 8, 2, 1, out);
}

void PVRTCInterpolateColors4bpp(const int32_t p[4], const int32_t dq[4], const int32_t r[4], const int32_t ds[4],
                                int32_t x, int32_t y, int32_t out[4])
{
    Interpolate(p, dq, r, ds, x, y, 4, 1, 0, out);
}
