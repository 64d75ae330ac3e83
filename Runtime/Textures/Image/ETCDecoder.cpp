/*
 * Turns 64-bit colour blocks, and the alpha blocks paired with them, into 4 x 4 pixels and stores
 * these in an image of 4 bytes per pixel. DecodeImage walks the blocks and hands them to
 * DecodeETCBlock, which picks the individual, differential, T, H or planar layout from the bits.
 * The layout decoders number pixels down the columns, and Put turns that into the row-major order
 * StoreBlock expects. Colours stay signed and may leave 0..255 until Put clamps them. No state is
 * kept from one block to the next.
 */
#include "Runtime/Textures/Image/ETCDecoder.h"

#include <algorithm>
#include <cstring>

namespace etc_detail
{
// A 3-bit table number picks the row; its entries are the small and the large step, and
// DecodeHalves supplies the sign.
const int kIntensityModifiers[8][2] = { { 2, 8 },   { 5, 17 },  { 9, 29 },   { 13, 42 },
                                        { 18, 60 }, { 24, 80 }, { 33, 106 }, { 47, 183 } };
const int kDistances[8] = { 3, 6, 11, 16, 23, 32, 41, 64 };
const int kAlphaModifiers[16][8] = {
    { -3, -6, -9, -15, 2, 5, 8, 14 }, { -3, -7, -10, -13, 2, 6, 9, 12 }, { -2, -5, -8, -13, 1, 4, 7, 12 },
    { -2, -4, -6, -13, 1, 3, 5, 12 }, { -3, -6, -8, -12, 2, 5, 7, 11 }, { -3, -7, -9, -11, 2, 6, 8, 10 },
    { -4, -7, -8, -11, 3, 6, 7, 10 }, { -3, -5, -8, -11, 2, 4, 7, 10 }, { -2, -6, -8, -10, 1, 5, 7, 9 },
    { -2, -5, -8, -10, 1, 4, 7, 9 },  { -2, -4, -8, -10, 1, 3, 7, 9 },  { -2, -5, -7, -10, 1, 4, 6, 9 },
    { -3, -4, -7, -10, 2, 3, 6, 9 },  { -1, -2, -3, -10, 0, 1, 2, 9 },  { -4, -6, -8, -9, 3, 5, 7, 8 },
    { -3, -5, -7, -9, 2, 4, 6, 8 },
};

// Signed and wider than a byte, so that sums such as 250 + 183 or 3 - 8 survive until they are
// clamped.
struct Rgb
{
    int r, g, b;
};

// Puts the first byte in bits 56 to 63, the numbering that the field positions below rely on.
uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

unsigned Bits(uint64_t block, int low, int count)
{
    return unsigned((block >> low) & ((uint64_t(1) << count) - 1));
}

uint8_t Clamp255(int value)
{
    return uint8_t(std::clamp(value, 0, 255));
}

// The Expand functions repeat the top bits below the value so that the largest input reaches 255:
// 15 * 17, 248 | 7, 252 | 3 and 254 | 1.
int Expand4(unsigned v) { return int(v * 17); }
int Expand5(unsigned v) { return int((v << 3) | (v >> 2)); }
int Expand6(unsigned v) { return int((v << 2) | (v >> 4)); }
int Expand7(unsigned v) { return int((v << 1) | (v >> 6)); }

// The 2-bit index of pixel i (column-major, i = x * 4 + y).
int PixelIndex(uint64_t block, int i)
{
    return int((Bits(block, 16 + i, 1) << 1) | Bits(block, i, 1));
}

// i = 6 means x = 1, y = 2 and lands at position 9. A transparent pixel is stored as black
// whatever its colour. With a null alpha the caller has to supply the alpha values.
void Put(uint8_t rgb[16 * 3], uint8_t* alpha, int i, Rgb colour, bool transparent)
{
    const int x = i / 4, y = i % 4, position = y * 4 + x;
    rgb[position * 3 + 0] = transparent ? 0 : Clamp255(colour.r);
    rgb[position * 3 + 1] = transparent ? 0 : Clamp255(colour.g);
    rgb[position * 3 + 2] = transparent ? 0 : Clamp255(colour.b);
    if (alpha != nullptr)
        alpha[position] = transparent ? 0 : 255;
}

// Individual and differential modes: two base colours, one per half block.
void DecodeHalves(uint64_t block, Rgb base1, Rgb base2, bool transparentIndexTwo, uint8_t rgb[16 * 3],
                  uint8_t* alpha)
{
    // When set, the halves are top and bottom; otherwise they are left and right.
    const bool flip = Bits(block, 32, 1) != 0;
    const unsigned tables[2] = { Bits(block, 37, 3), Bits(block, 34, 3) };
    for (int i = 0; i < 16; ++i)
    {
        const int x = i / 4, y = i % 4;
        const int half = flip ? (y >= 2) : (x >= 2);
        const Rgb base = half == 0 ? base1 : base2;
        const int index = PixelIndex(block, i);
        const int* row = kIntensityModifiers[tables[half]];
        if (transparentIndexTwo && index == 2)
        {
            Put(rgb, alpha, i, base, true);
            continue;
        }
        // The low index bit picks the size and the high bit the sign: table 0 gives 2, 8, -2 and
        // -8 for indices 0 to 3.
        int modifier = (index & 1) ? row[1] : row[0];
        if (index & 2)
            modifier = -modifier;
        // With index 2 given up to transparency, index 0 becomes the plain base colour, so table 0
        // offers 0, 8 and -8.
        if (transparentIndexTwo && index == 0)
            modifier = 0;
        Put(rgb, alpha, i, { base.r + modifier, base.g + modifier, base.b + modifier }, false);
    }
}

void DecodePaintColours(uint64_t block, const Rgb paint[4], bool transparentIndexTwo, uint8_t rgb[16 * 3],
                        uint8_t* alpha)
{
    for (int i = 0; i < 16; ++i)
    {
        const int index = PixelIndex(block, i);
        Put(rgb, alpha, i, paint[index], transparentIndexTwo && index == 2);
    }
}

void DecodeTMode(uint64_t block, bool transparentIndexTwo, uint8_t rgb[16 * 3], uint8_t* alpha)
{
    // The red field skips bit 58 and leaves out bits 61 to 63, which are thus free to force the
    // red overflow that selects this mode.
    const Rgb c1 = { Expand4((Bits(block, 59, 2) << 2) | Bits(block, 56, 2)), Expand4(Bits(block, 52, 4)),
                     Expand4(Bits(block, 48, 4)) };
    const Rgb c2 = { Expand4(Bits(block, 44, 4)), Expand4(Bits(block, 40, 4)), Expand4(Bits(block, 36, 4)) };
    // Bits 10 and 1 form index 5, a distance of 32.
    const int d = kDistances[(Bits(block, 34, 2) << 1) | Bits(block, 32, 1)];
    const Rgb paint[4] = { c1, { c2.r + d, c2.g + d, c2.b + d }, c2, { c2.r - d, c2.g - d, c2.b - d } };
    DecodePaintColours(block, paint, transparentIndexTwo, rgb, alpha);
}

void DecodeHMode(uint64_t block, bool transparentIndexTwo, uint8_t rgb[16 * 3], uint8_t* alpha)
{
    const unsigned r1 = Bits(block, 59, 4), g1 = (Bits(block, 56, 3) << 1) | Bits(block, 52, 1);
    const unsigned b1 = (Bits(block, 51, 1) << 3) | Bits(block, 47, 3);
    const unsigned r2 = Bits(block, 43, 4), g2 = Bits(block, 39, 4), b2 = Bits(block, 35, 4);
    const Rgb c1 = { Expand4(r1), Expand4(g1), Expand4(b1) };
    const Rgb c2 = { Expand4(r2), Expand4(g2), Expand4(b2) };
    const uint32_t v1 = (uint32_t(c1.r) << 16) | (uint32_t(c1.g) << 8) | uint32_t(c1.b);
    const uint32_t v2 = (uint32_t(c2.r) << 16) | (uint32_t(c2.g) << 8) | uint32_t(c2.b);
    // The order of the two colours carries the lowest index bit, so swapping them changes the
    // distance: bits 1 and 0 give index 5 (32) when v1 >= v2, otherwise index 4 (23).
    const int d = kDistances[(Bits(block, 34, 1) << 2) | (Bits(block, 32, 1) << 1) | (v1 >= v2 ? 1 : 0)];
    const Rgb paint[4] = { { c1.r + d, c1.g + d, c1.b + d }, { c1.r - d, c1.g - d, c1.b - d },
                           { c2.r + d, c2.g + d, c2.b + d }, { c2.r - d, c2.g - d, c2.b - d } };
    DecodePaintColours(block, paint, transparentIndexTwo, rgb, alpha);
}

// There are no pixel indices in this mode: the low 32 bits hold parts of the horizontal and
// vertical colours instead. Pixels therefore come out opaque even in a punch-through block.
void DecodePlanar(uint64_t block, uint8_t rgb[16 * 3], uint8_t* alpha)
{
    const Rgb origin = { Expand6(Bits(block, 57, 6)), Expand7((Bits(block, 56, 1) << 6) | Bits(block, 49, 6)),
                         Expand6((Bits(block, 48, 1) << 5) | (Bits(block, 43, 2) << 3) | Bits(block, 39, 3)) };
    const Rgb horizontal = { Expand6((Bits(block, 34, 5) << 1) | Bits(block, 32, 1)), Expand7(Bits(block, 25, 7)),
                             Expand6(Bits(block, 19, 6)) };
    const Rgb vertical = { Expand6(Bits(block, 13, 6)), Expand7(Bits(block, 6, 7)), Expand6(Bits(block, 0, 6)) };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // The weights are quarters, so h and v are reached one pixel beyond the block: o = 0
            // and h = 100 give 0, 25, 50 and 75 along a row. Adding 2 rounds to nearest. Towards
            // the far corner the sum can leave 0..255, which Put clamps.
            auto channel = [&](int o, int h, int v) { return (4 * o + x * (h - o) + y * (v - o) + 2) >> 2; };
            const Rgb colour = { channel(origin.r, horizontal.r, vertical.r), channel(origin.g, horizontal.g, vertical.g),
                                 channel(origin.b, horizontal.b, vertical.b) };
            Put(rgb, alpha, x * 4 + y, colour, false);
        }
}

// Writes one decoded 4 x 4 block, clipped to the destination.
void StoreBlock(uint8_t* destination, int destinationWidth, int destinationHeight, int blockX, int blockY,
                const uint8_t rgb[16 * 3], const uint8_t alpha[16])
{
    // Fewer than 4 can remain at the edges: a destination 10 pixels wide takes 2 columns of block
    // 2.
    const int columns = std::min(4, destinationWidth - blockX * 4);
    const int rows = std::min(4, destinationHeight - blockY * 4);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            uint8_t* out = destination + (size_t(blockY * 4 + y) * size_t(destinationWidth) + size_t(blockX * 4 + x)) * 4;
            const int p = y * 4 + x;
            out[0] = rgb[p * 3 + 0];
            out[1] = rgb[p * 3 + 1];
            out[2] = rgb[p * 3 + 2];
            out[3] = alpha[p];
        }
}

// Pixel indices run from bit 47 downwards, column by column. Base 100, multiplier 3 and table 0
// turn index 7 into 100 + 14 * 3 = 142.
void DecodeEACAlpha(uint64_t block, uint8_t alpha[16])
{
    const int base = int(Bits(block, 56, 8)), multiplier = int(Bits(block, 52, 4));
    const int* modifiers = kAlphaModifiers[Bits(block, 48, 4)];
    for (int i = 0; i < 16; ++i)
    {
        const int index = int(Bits(block, 45 - 3 * i, 3));
        const int x = i / 4, y = i % 4;
        alpha[y * 4 + x] = Clamp255(base + modifiers[index] * multiplier);
    }
}

enum ImageKind
{
    kRGB,
    kRGBA1,
    kRGBA8
};

void DecodeImage(ImageKind kind, uint8_t* destination, const uint8_t* source, int width, int height,
                 int destinationWidth, int destinationHeight)
{
    const int across = (width + 3) / 4, down = (height + 3) / 4;
    const size_t blockBytes = kind == kRGBA8 ? 16 : 8;
    for (int by = 0; by < down; ++by)
        for (int bx = 0; bx < across; ++bx)
        {
            const uint8_t* bytes = source + (size_t(by) * size_t(across) + size_t(bx)) * blockBytes;
            // Skipping is harmless to later blocks, as the source address comes from the block
            // position and not from a running pointer.
            if (bx * 4 >= destinationWidth || by * 4 >= destinationHeight)
                continue;
            uint8_t rgb[16 * 3];
            uint8_t alpha[16];
            // kRGB passes a null alpha to the decoder, so this fill is what makes its pixels
            // opaque.
            std::memset(alpha, 255, sizeof(alpha));
            if (kind == kRGBA8)
            {
                // The alpha block takes the first 8 bytes and the colour block the last 8.
                DecodeETCBlock(ReadBigEndian64(bytes + 8), rgb, nullptr, false);
                DecodeEACAlpha(ReadBigEndian64(bytes), alpha);
            }
            else
                DecodeETCBlock(ReadBigEndian64(bytes), rgb, kind == kRGBA1 ? alpha : nullptr, kind == kRGBA1);
            StoreBlock(destination, destinationWidth, destinationHeight, bx, by, rgb, alpha);
        }
}
}

using namespace etc_detail;

void DecodeETCBlock(uint64_t block, uint8_t rgb[16 * 3], uint8_t* alpha, bool punchThrough)
{
    // With punch-through, bit 33 no longer selects individual mode; when clear it makes index 2
    // transparent instead.
    const bool differential = punchThrough || Bits(block, 33, 1) != 0;
    const bool transparentIndexTwo = punchThrough && Bits(block, 33, 1) == 0;
    if (!differential)
    {
        const Rgb base1 = { Expand4(Bits(block, 60, 4)), Expand4(Bits(block, 52, 4)), Expand4(Bits(block, 44, 4)) };
        const Rgb base2 = { Expand4(Bits(block, 56, 4)), Expand4(Bits(block, 48, 4)), Expand4(Bits(block, 40, 4)) };
        DecodeHalves(block, base1, base2, false, rgb, alpha);
        return;
    }
    // Three-bit two's complement: 3 stays 3, 4 becomes -4 and 7 becomes -1.
    auto signed3 = [](unsigned v) { return int(v) - (v & 4 ? 8 : 0); };
    const int r = int(Bits(block, 59, 5)), g = int(Bits(block, 51, 5)), b = int(Bits(block, 43, 5));
    const int r2 = r + signed3(Bits(block, 56, 3));
    const int g2 = g + signed3(Bits(block, 48, 3));
    const int b2 = b + signed3(Bits(block, 40, 3));
    // A sum outside 0..31 is no colour and selects another mode. The tests must keep this order: r
    // = 30 with a delta of 3 gives 33, so T mode is taken whatever green and blue hold, and its
    // colour fields overlap theirs.
    if (r2 < 0 || r2 > 31)
        DecodeTMode(block, transparentIndexTwo, rgb, alpha);
    else if (g2 < 0 || g2 > 31)
        DecodeHMode(block, transparentIndexTwo, rgb, alpha);
    else if (b2 < 0 || b2 > 31)
        DecodePlanar(block, rgb, alpha);
    else
        DecodeHalves(block, { Expand5(unsigned(r)), Expand5(unsigned(g)), Expand5(unsigned(b)) },
                     { Expand5(unsigned(r2)), Expand5(unsigned(g2)), Expand5(unsigned(b2)) }, transparentIndexTwo,
                     rgb, alpha);
}

void DecodeETC2RGBImage(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                        int destinationHeight)
{
    DecodeImage(kRGB, destination, source, width, height, destinationWidth, destinationHeight);
}

void DecodeETC2RGBA1Image(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                          int destinationHeight)
{
    DecodeImage(kRGBA1, destination, source, width, height, destinationWidth, destinationHeight);
}

void DecodeETC2RGBA8Image(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                          int destinationHeight)
{
    DecodeImage(kRGBA8, destination, source, width, height, destinationWidth, destinationHeight);
}
