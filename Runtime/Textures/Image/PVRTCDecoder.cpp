/*
 * Decodes an image pixel by pixel in DecodePVRTCImage. For each pixel, Neighbourhood supplies the
 * A and B colours of four blocks, Blend interpolates each set to 8 bits per channel, and a weight
 * from 0 to 8 mixes the two results. Image finds blocks in the source and unpacks their weights; a
 * weight of -1 marks a pixel the block does not store, which NeighbourWeight then fills in.
 * Neighbourhood and the current block's weights are cached between pixels, so the scan order
 * affects speed but not the result.
 */
#include "Runtime/Textures/Image/PVRTCDecoder.h"

#include <cstring>

namespace pvrtc_detail
{
struct Colour
{
    int r, g, b, a; // 5 bits per colour channel, 4 bits of alpha
};

struct Block
{
    uint32_t modulation;
    uint32_t colours;
};

// Widening repeats the top bits at the bottom, so full scale stays full: 15 becomes 31 and 8
// becomes 17. The 3-bit version likewise turns 7 into 31.
int Widen4To5(unsigned v) { return int((v << 1) | (v >> 3)); }
int Widen3To5(unsigned v) { return int((v << 2) | (v >> 1)); }

// Colour B is the upper half of the word. Its top bit selects opaque 5:5:5; otherwise it has 3
// bits of alpha and 4:4:4 colour. The alpha is doubled, so its largest value is 14 and only the
// opaque form reaches 15.
Colour UnpackColourB(uint32_t word)
{
    const unsigned half = word >> 16;
    if (half & 0x8000)
        return { int((half >> 10) & 31), int((half >> 5) & 31), int(half & 31), 15 };
    return { Widen4To5((half >> 8) & 15), Widen4To5((half >> 4) & 15), Widen4To5(half & 15), int(((half >> 12) & 7) << 1) };
}

// Colour A is the lower half, whose bit 0 is the block's mode bit. Blue therefore has one bit less
// than in colour B: 4 bits when opaque, 3 otherwise.
Colour UnpackColourA(uint32_t word)
{
    const unsigned half = word & 0xFFFF;
    if (half & 0x8000)
        return { int((half >> 10) & 31), int((half >> 5) & 31), Widen4To5((half >> 1) & 15), 15 };
    return { Widen4To5((half >> 8) & 15), Widen4To5((half >> 4) & 15), Widen3To5((half >> 1) & 7), int(((half >> 12) & 7) << 1) };
}

// Smallest bit count whose power of two reaches value; exact for powers of two, so 8 gives 3.
int Log2(int value)
{
    int bits = 0;
    while ((1 << bits) < value)
        ++bits;
    return bits;
}

// A view of the compressed blocks: the source is not copied and must outlive it. Wrapping is done
// with size - 1 masks, which work only for powers of two.
class Image
{
public:
    Image(const uint8_t* source, int width, int height, bool twoBits)
        : m_Source(source), m_Width(width), m_Height(height), m_TwoBits(twoBits)
    {
        m_BlockWidth = twoBits ? 8 : 4;
        // At least two blocks are stored each way, so a 4 x 4 image at four bits per pixel still
        // takes four blocks, 32 bytes.
        m_BlocksX = width / m_BlockWidth > 2 ? width / m_BlockWidth : 2;
        m_BlocksY = height / 4 > 2 ? height / 4 : 2;
        m_XBits = Log2(m_BlocksX);
        m_YBits = Log2(m_BlocksY);
    }

    int BlockWidth() const { return m_BlockWidth; }
    int BlocksX() const { return m_BlocksX; }
    int BlocksY() const { return m_BlocksY; }

    // Morton order: y bits on the even positions, x bits on the odd ones, the
    // larger coordinate's remaining bits above.
    Block Read(int bx, int by) const
    {
        // In a grid of 8 x 2 blocks, block (5, 1) shares one bit per axis: y gives 1, x gives 2,
        // and the remaining x bits, 5 >> 1 = 2, are placed above as 8. The address is 11, at byte
        // 88.
        const int shared = m_XBits < m_YBits ? m_XBits : m_YBits;
        uint32_t address = 0;
        for (int bit = 0; bit < shared; ++bit)
        {
            address |= uint32_t((by >> bit) & 1) << (2 * bit);
            address |= uint32_t((bx >> bit) & 1) << (2 * bit + 1);
        }
        const uint32_t rest = m_XBits > m_YBits ? uint32_t(bx >> shared) : uint32_t(by >> shared);
        address |= rest << (2 * shared);
        const uint8_t* bytes = m_Source + size_t(address) * 8;
        Block block;
        // The words are assembled byte by byte, so the source needs no alignment.
        block.modulation = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
        block.colours = uint32_t(bytes[4]) | (uint32_t(bytes[5]) << 8) | (uint32_t(bytes[6]) << 16) | (uint32_t(bytes[7]) << 24);
        return block;
    }

    // Weights 0 to 8 of every pixel of a block, and whether a weight-2 index is punch-through.
    void Modulation(int bx, int by, int weights[4][8], bool punchThrough[4][8]) const
    {
        const Block block = Read(bx, by);
        const bool modeBit = (block.colours & 1) != 0;
        // Only the four-bit mode sets punch-through flags, so all 32 are cleared first for the
        // two-bit paths that return without touching them.
        std::memset(punchThrough, 0, sizeof(bool) * 32);
        if (!m_TwoBits)
        {
            static const int kStandard[4] = { 0, 3, 5, 8 };
            static const int kPunchThrough[4] = { 0, 4, 4, 8 };
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    // Pixels run row by row from the lowest bits: pixel x = 1, y = 2 is number 9
                    // and uses bits 18 and 19. Columns 4 to 7 of the array stay unset in this
                    // mode.
                    const int index = int((block.modulation >> (2 * (y * 4 + x))) & 3);
                    weights[y][x] = modeBit ? kPunchThrough[index] : kStandard[index];
                    punchThrough[y][x] = modeBit && index == 2;
                }
            return;
        }
        if (!modeBit)
        {
            // One bit per pixel selects pure colour A (0) or pure colour B (8).
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                    weights[y][x] = ((block.modulation >> (y * 8 + x)) & 1) ? 8 : 0;
            return;
        }
        static const int kStandard[4] = { 0, 3, 5, 8 };
        uint32_t bits = block.modulation;
        // Bit 0 doubles as the interpolation flag, and when it is set bit 20 selects the
        // direction. Each is overwritten with the high bit of its own index, so that pixel decodes
        // to 0 or 8. With bit 0 clear, bit 20 is ordinary index data and stays. The test must come
        // before bit 0 is overwritten below.
        if (bits & 1)
            bits = (bits & ~(1u << 20)) | (((bits >> 21) & 1) << 20);
        bits = (bits & ~1u) | ((bits >> 1) & 1);
        for (int n = 0; n < 16; ++n)
        {
            // The 16 stored indices form a checkerboard, with odd rows shifted by one pixel: n = 5
            // lands on y = 1, x = 3.
            const int y = n / 4, x = (n % 4) * 2 + (y & 1);
            weights[y][x] = kStandard[(bits >> (2 * n)) & 3];
        }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                if (((x ^ y) & 1) != 0)
                    weights[y][x] = -1; // filled by the neighbour rule
    }

    // How the unstored pixels of a two-bit interpolated block are filled: 0 all
    // four neighbours, 1 the vertical pair, 2 the horizontal pair.
    int InterpolationKind(int bx, int by) const
    {
        // Reads the flags from the block itself, because Modulation replaces them in its own copy.
        const uint32_t modulation = Read(bx, by).modulation;
        if ((modulation & 1) == 0)
            return 0;
        return (modulation >> 20) & 1 ? 1 : 2;
    }

    bool IsInterpolated(int bx, int by) const { return (Read(bx, by).colours & 1) != 0; }

    // The weight of a stored pixel at image coordinates (wrapping).
    int StoredWeight(int x, int y) const
    {
        // Masking also wraps negative coordinates: in an image 8 wide, x = -1 becomes 7. The pixel
        // may lie in another block, whose own mode then decides its weight.
        x &= m_Width - 1;
        y &= m_Height - 1;
        int weights[4][8];
        bool punch[4][8];
        Modulation(x / m_BlockWidth, y / 4, weights, punch);
        // Only images narrower than a block wrap onto an unstored pixel.
        const int weight = weights[y % 4][x % m_BlockWidth];
        return weight < 0 ? 0 : weight;
    }

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

private:
    const uint8_t* m_Source;
    int m_Width, m_Height;
    bool m_TwoBits;
    int m_BlockWidth = 4, m_BlocksX = 2, m_BlocksY = 2, m_XBits = 1, m_YBits = 1;
};

// The colours A and B of the four blocks around a neighbourhood, kept while it stays the same.
struct Neighbourhood
{
    // No block has index -1, so the first Load always reads.
    int bx0 = -1, by0 = -1;
    Colour a[4], b[4]; // P, Q, R, S

    void Load(const Image& image, int x0, int y0)
    {
        if (x0 == bx0 && y0 == by0)
            return;
        bx0 = x0;
        by0 = y0;
        // The next block wraps to the opposite edge: with 4 blocks across, x0 = 3 gives x1 = 0. P,
        // Q, R and S are thus top left, top right, bottom left and bottom right.
        const int x1 = (x0 + 1) & (image.BlocksX() - 1), y1 = (y0 + 1) & (image.BlocksY() - 1);
        const int xs[4] = { x0, x1, x0, x1 }, ys[4] = { y0, y0, y1, y1 };
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t word = image.Read(xs[i], ys[i]).colours;
            a[i] = UnpackColourA(word);
            b[i] = UnpackColourB(word);
        }
    }
};

// Bilinear mix without division: the result is scaled by 4 * k, that is 16 in four-bit mode and 32
// in two-bit mode, and Blend removes the scale. u runs from 0 to k - 1 and v from 0 to 3.
int Interpolate(int p, int q, int r, int s, int u, int v, int k)
{
    const int top = p * k + u * (q - p);
    const int bottom = r * k + u * (s - r);
    return top * 4 + v * (bottom - top);
}

// The pixel's colour from the four blocks' colours, brought to 8 bits per channel.
void Blend(const Colour c[4], int u, int v, bool twoBits, int out[4])
{
    const int k = twoBits ? 8 : 4;
    const int channels[4][4] = { { c[0].r, c[1].r, c[2].r, c[3].r },
                                 { c[0].g, c[1].g, c[2].g, c[3].g },
                                 { c[0].b, c[1].b, c[2].b, c[3].b },
                                 { c[0].a, c[1].a, c[2].a, c[3].a } };
    for (int i = 0; i < 4; ++i)
    {
        int value = Interpolate(channels[i][0], channels[i][1], channels[i][2], channels[i][3], u, v, k);
        if (i < 3)
        {
            // Both modes reach the same range here: 31 * 16 >> 1 and 31 * 32 >> 2 are 248, and
            // adding 248 >> 5 = 7 gives 255.
            value >>= twoBits ? 2 : 1;
            out[i] = value + (value >> 5);
        }
        else
        {
            // Alpha has 4 bits, so the full value 15 becomes 240, and adding 240 >> 4 = 15 gives
            // 255.
            value >>= twoBits ? 1 : 0;
            out[i] = value + (value >> 4);
        }
    }
}

// The weight of an unstored pixel of a two-bit interpolated block: the average of its neighbours.
int NeighbourWeight(const Image& image, int x, int y, int kind)
{
    // For an unstored pixel, the direct neighbours fall on the other colour of the checkerboard.
    // The averages round halves up: 3 and 8 give 6.
    const int left = image.StoredWeight(x - 1, y), right = image.StoredWeight(x + 1, y);
    const int above = image.StoredWeight(x, y - 1), below = image.StoredWeight(x, y + 1);
    if (kind == 1)
        return (above + below + 1) / 2;
    if (kind == 2)
        return (left + right + 1) / 2;
    return (left + right + above + below + 2) / 4;
}
}

using namespace pvrtc_detail;

void DecodePVRTCImage(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                      bool twoBitsPerPixel)
{
    const Image image(source, width, height, twoBitsPerPixel);
    const int blockWidth = image.BlockWidth();
    Neighbourhood around;
    int weights[4][8];
    bool punch[4][8];
    // The weights are unpacked again when the scan enters another block, so each block is unpacked
    // on every pixel row it covers, not once per image.
    int loadedX = -1, loadedY = -1;
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = destination + size_t(y) * size_t(destinationWidth) * 4;
        for (int x = 0; x < width; ++x)
        {
            // Block colours apply at the block's centre, so positions shift back by half a block
            // before the upper left block is found. At four bits per pixel and width 16, x = 0
            // becomes 14: block 3 with u = 2, halfway between the last block and the first.
            const int bx0 = twoBitsPerPixel ? ((x - 4) & (width - 1)) / 8 : ((x - 2) & (width - 1)) / 4;
            const int by0 = ((y - 2) & (height - 1)) / 4;
            around.Load(image, bx0, by0);
            const int u = twoBitsPerPixel ? (x - 4) & 7 : (x - 2) & 3;
            const int v = (y - 2) & 3;
            int a[4], b[4];
            Blend(around.a, u, v, twoBitsPerPixel, a);
            Blend(around.b, u, v, twoBitsPerPixel, b);

            const int bx = x / blockWidth, by = y / 4;
            if (bx != loadedX || by != loadedY)
            {
                image.Modulation(bx, by, weights, punch);
                loadedX = bx;
                loadedY = by;
            }
            const int px = x % blockWidth, py = y % 4;
            int w = weights[py][px];
            // Only two-bit interpolated blocks contain negative weights.
            if (w < 0)
                w = NeighbourWeight(image, x, y, image.InterpolationKind(bx, by));
            uint8_t* out = row + size_t(x) * 4;
            // Weight 0 gives A and 8 gives B; A = 100, B = 200 and weight 3 give 1100 >> 3 = 137.
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((a[c] * 8 + (b[c] - a[c]) * w) >> 3);
            // Punch-through clears alpha only; the colour channels keep their mix.
            if (punch[py][px])
                out[3] = 0;
        }
    }
}
