/*
 * Lays out, widens and decodes images stored as blocks of 4 x 4 pixels. Sizes arrive in pixels and
 * are rounded up to block counts, from which row sizes and offsets follow. The padded copy and the
 * DXT1 expansion move blocks without decoding them, while the DXT decoder unpacks a block into 16
 * texels on the stack and clips them to the image. Buffer sizes are not checked, so block buffers
 * must hold the rounded-up grid.
 */
#include "Runtime/Textures/Image/CompressedBlocks.h"

#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace blocks_detail
{
// Rounds up so that a partly used block counts: 5 pixels need 2 blocks, 0 need none.
int BlocksAcross(int pixels)
{
    return (pixels + 3) / 4;
}

// CopyCompressedBlocksPadded takes a format missing from this list as 16 bytes per block, so an
// 8-byte format left out would be copied at twice its size.
bool IsEightByteBlockFormat(int format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1: return true;
    default: return false;
    }
}

// Repeats the high bits below the value so that the full range is reached: 31 becomes 248 | 7 =
// 255.
void Expand565(unsigned v, uint8_t rgb[3])
{
    const unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    rgb[0] = uint8_t((r << 3) | (r >> 2));
    rgb[1] = uint8_t((g << 2) | (g >> 4));
    rgb[2] = uint8_t((b << 3) | (b >> 2));
}

// Writes the 16 pixels of one colour block; a DXT1 block with c0 <= c1 has a
// transparent fourth colour unless forceFourColours (blocks inside DXT5).
void DecodeColourBlock(const uint8_t* block, bool forceFourColours, uint8_t out[16][4])
{
    const unsigned c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    // With 255 and 0 in a channel, four colours put 170 and 85 in between; three colours give 127
    // and a transparent black.
    const bool fourColours = forceFourColours || c0 > c1;
    for (int k = 0; k < 3; ++k)
    {
        const int a = palette[0][k], b = palette[1][k];
        palette[2][k] = uint8_t(fourColours ? (2 * a + b) / 3 : (a + b) / 2);
        palette[3][k] = uint8_t(fourColours ? (a + 2 * b) / 3 : 0);
    }
    palette[2][3] = 255;
    palette[3][3] = fourColours ? 255 : 0;
    const uint32_t indices = uint32_t(block[4]) | (uint32_t(block[5]) << 8) | (uint32_t(block[6]) << 16) | (uint32_t(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
        std::memcpy(out[i], palette[(indices >> (2 * i)) & 3], 4);
}

// Must run after DecodeColourBlock, which overwrites the alpha byte too. Ends of 200 and 60 give
// (6 * 200 + 60) / 7 = 180 as the first step; 60 and 200 give (4 * 60 + 200) / 5 = 88.
void DecodeAlphaBlock(const uint8_t* block, uint8_t out[16][4])
{
    const int a0 = block[0], a1 = block[1];
    int alphas[8] = { a0, a1 };
    if (a0 > a1)
        for (int i = 1; i <= 6; ++i)
            alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    else
    {
        for (int i = 1; i <= 4; ++i)
            alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        out[i][3] = uint8_t(alphas[(indices >> (3 * i)) & 7]);
}
}

// The destination must be at least as wide and high in blocks as the source, or the copies run
// past its rows. A DXT1 source 5 pixels wide fills 16 of the 32 bytes in a row 16 pixels wide.
void CopyCompressedBlocksPadded(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                                uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill)
{
    using namespace blocks_detail;
    const size_t blockBytes = IsEightByteBlockFormat(format) ? 8 : 16;
    const size_t sourceRow = blockBytes * size_t(BlocksAcross(sourceWidth));
    const size_t destinationRow = blockBytes * size_t(BlocksAcross(destinationWidth));
    const int sourceRows = BlocksAcross(sourceHeight), destinationRows = BlocksAcross(destinationHeight);
    for (int row = 0; row < sourceRows; ++row)
    {
        uint8_t* to = destination + size_t(row) * destinationRow;
        std::memcpy(to, source + size_t(row) * sourceRow, sourceRow);
        if (zeroFill && destinationRow > sourceRow)
            std::memset(to + sourceRow, 0, destinationRow - sourceRow);
    }
    if (zeroFill && destinationRows > sourceRows)
        std::memset(destination + size_t(sourceRows) * destinationRow, 0,
                    size_t(destinationRows - sourceRows) * destinationRow);
}

void ExpandDXT1Blocks(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth)
{
    using namespace blocks_detail;
    const int across = BlocksAcross(width), down = BlocksAcross(height);
    const size_t destinationRow = size_t(BlocksAcross(destinationWidth)) * 16;
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column)
        {
            uint8_t* to = destination + size_t(row) * destinationRow + size_t(column) * 16;
            std::memset(to, 0xFF, 8);
            std::memcpy(to + 8, source, 8);
            source += 8;
        }
}

// A format other than DXT5 is read as DXT1.
void DecodeDXTImage(int format, const uint8_t* blocks, int width, int height, uint8_t* rgba)
{
    using namespace blocks_detail;
    const bool dxt5 = format == kTexFormatDXT5;
    const size_t blockBytes = dxt5 ? 16 : 8;
    const int across = BlocksAcross(width), down = BlocksAcross(height);
    for (int by = 0; by < down; ++by)
        for (int bx = 0; bx < across; ++bx)
        {
            const uint8_t* block = blocks + (size_t(by) * across + bx) * blockBytes;
            uint8_t texels[16][4];
            DecodeColourBlock(dxt5 ? block + 8 : block, dxt5, texels);
            if (dxt5)
                DecodeAlphaBlock(block, texels);
            for (int i = 0; i < 16; ++i)
            {
                const int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // In an image 5 pixels wide the second block supplies just its first column;
                // without this test the rest would spill into the next row.
                if (x < width && y < height)
                    std::memcpy(rgba + (size_t(y) * width + x) * 4, texels[i], 4);
            }
        }
}
