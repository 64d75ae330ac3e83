#include "Platform/VideoWriter/BgraToI420.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace videowriter
{
namespace
{
// BT.601 in fixed point (8 fractional bits), for the video range or the full one: red's, green's
// and blue's parts of each sample.
struct Matrix
{
    int y[3], u[3], v[3];
    int yOffset;
};
constexpr Matrix kVideoRange{{66, 129, 25}, {-38, -74, 112}, {112, -94, -18}, 16};
constexpr Matrix kFullRange{{77, 150, 29}, {-43, -85, 128}, {128, -107, -21}, 0};

uint8_t Clamp(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

// Two rows that share their colour-difference row; the last row of an odd picture comes as both,
// with no luma row of its own to write.
struct RowPair
{
    const uint8_t* source[2];
    uint8_t* luma[2];
    uint8_t* u;
    uint8_t* v;
};

struct Layout
{
    const Matrix& m;
    int r, b;  // red's and blue's byte in a pixel
    int width;
};

// One block at a time from `from` (even) to the row's end; the last column of an odd width is
// repeated for its block's colour differences.
void ConvertBlocks(const Layout& l, const RowPair& rows, int from)
{
    const Matrix& m = l.m;
    const auto luma = [&m, &l](const uint8_t* p) {
        return Clamp(m.yOffset + ((m.y[0] * p[l.r] + m.y[1] * p[1] + m.y[2] * p[l.b] + 128) >> 8));
    };
    for (int x = from; x < l.width; x += 2)
    {
        const int right = std::min(x + 1, l.width - 1);
        const uint8_t* p[4] = {rows.source[0] + x * 4, rows.source[0] + right * 4, rows.source[1] + x * 4,
                               rows.source[1] + right * 4};
        for (int row = 0; row < 2; ++row)
        {
            if (rows.luma[row] == nullptr)
                continue;
            rows.luma[row][x] = luma(p[row * 2]);
            if (right != x)
                rows.luma[row][x + 1] = luma(p[row * 2 + 1]);
        }
        const int red = (p[0][l.r] + p[1][l.r] + p[2][l.r] + p[3][l.r] + 2) / 4;
        const int green = (p[0][1] + p[1][1] + p[2][1] + p[3][1] + 2) / 4;
        const int blue = (p[0][l.b] + p[1][l.b] + p[2][l.b] + p[3][l.b] + 2) / 4;
        rows.u[x / 2] = Clamp(128 + ((m.u[0] * red + m.u[1] * green + m.u[2] * blue + 128) >> 8));
        rows.v[x / 2] = Clamp(128 + ((m.v[0] * red + m.v[1] * green + m.v[2] * blue + 128) >> 8));
    }
}

#if defined(__SSE2__)
// The lanes widen each pixel to four 16-bit channels and multiply them by the coefficients in the
// pixel's own channel order (alpha's is 0), summing in 32 bits: the sums are the one-by-one path's.
struct Coefficients
{
    int16_t y[8], u[8], v[8];
};

Coefficients CoefficientsOf(const Layout& l)
{
    Coefficients c = {};
    for (int pixel = 0; pixel < 2; ++pixel)
    {
        const int at = pixel * 4;
        c.y[at + l.r] = int16_t(l.m.y[0]), c.y[at + 1] = int16_t(l.m.y[1]), c.y[at + l.b] = int16_t(l.m.y[2]);
        c.u[at + l.r] = int16_t(l.m.u[0]), c.u[at + 1] = int16_t(l.m.u[1]), c.u[at + l.b] = int16_t(l.m.u[2]);
        c.v[at + l.r] = int16_t(l.m.v[0]), c.v[at + 1] = int16_t(l.m.v[1]), c.v[at + l.b] = int16_t(l.m.v[2]);
    }
    return c;
}

// Four pixels' sums from their two halves' products: each pixel's two 32-bit partial sums added.
inline __m128i PixelSums(__m128i first, __m128i second)
{
    const __m128 a = _mm_castsi128_ps(first), b = _mm_castsi128_ps(second);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
}

// (sum + 128) >> 8 plus the offset, as the one-by-one path rounds.
inline __m128i Scaled(__m128i sums, int offset)
{
    return _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(128)), 8), _mm_set1_epi32(offset));
}

// Eight pixels of each row, four blocks, a step.
void ConvertPairSse2(const Layout& l, const Coefficients& c, const RowPair& rows, int& x)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i cy = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.y));
    const __m128i cu = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u));
    const __m128i cv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.v));
    for (; x + 8 <= l.width; x += 8)
    {
        __m128i wide[2][4];  // per row, two pixels each
        __m128i luma[2];
        for (int row = 0; row < 2; ++row)
        {
            const __m128i* at = reinterpret_cast<const __m128i*>(rows.source[row] + x * 4);
            const __m128i first = _mm_loadu_si128(at), second = _mm_loadu_si128(at + 1);
            wide[row][0] = _mm_unpacklo_epi8(first, zero);
            wide[row][1] = _mm_unpackhi_epi8(first, zero);
            wide[row][2] = _mm_unpacklo_epi8(second, zero);
            wide[row][3] = _mm_unpackhi_epi8(second, zero);
            const __m128i low = PixelSums(_mm_madd_epi16(wide[row][0], cy), _mm_madd_epi16(wide[row][1], cy));
            const __m128i high = PixelSums(_mm_madd_epi16(wide[row][2], cy), _mm_madd_epi16(wide[row][3], cy));
            luma[row] = _mm_packs_epi32(Scaled(low, l.m.yOffset), Scaled(high, l.m.yOffset));
        }
        const __m128i bytes = _mm_packus_epi16(luma[0], luma[1]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.luma[0] + x), bytes);
        if (rows.luma[1] != nullptr)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.luma[1] + x), _mm_srli_si128(bytes, 8));

        // Each block's channel sums, then their rounded averages.
        __m128i column[4];
        for (int i = 0; i < 4; ++i)
            column[i] = _mm_add_epi16(wide[0][i], wide[1][i]);
        const __m128i two = _mm_set1_epi16(2);
        const __m128i blocks01 = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(column[0], column[1]), _mm_unpackhi_epi64(column[0], column[1])), two), 2);
        const __m128i blocks23 = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(column[2], column[3]), _mm_unpackhi_epi64(column[2], column[3])), two), 2);
        const __m128i u = Scaled(PixelSums(_mm_madd_epi16(blocks01, cu), _mm_madd_epi16(blocks23, cu)), 128);
        const __m128i v = Scaled(PixelSums(_mm_madd_epi16(blocks01, cv), _mm_madd_epi16(blocks23, cv)), 128);
        const __m128i chroma = _mm_packus_epi16(_mm_packs_epi32(u, v), zero);
        const int uBytes = _mm_cvtsi128_si32(chroma), vBytes = _mm_cvtsi128_si32(_mm_srli_si128(chroma, 4));
        std::memcpy(rows.u + x / 2, &uBytes, 4);
        std::memcpy(rows.v + x / 2, &vBytes, 4);
    }
}

// The same a step of sixteen pixels where the processor has AVX2. Its unpacks, shuffles and packs
// work within each 128-bit half, so the pixels come out of order and are put back in order last.
__attribute__((target("avx2"))) inline __m256i PixelSumsAvx(__m256i first, __m256i second)
{
    const __m256 a = _mm256_castsi256_ps(first), b = _mm256_castsi256_ps(second);
    return _mm256_add_epi32(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                            _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
}

__attribute__((target("avx2"))) inline __m256i ScaledAvx(__m256i sums, int offset)
{
    return _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(128)), 8), _mm256_set1_epi32(offset));
}

__attribute__((target("avx2"))) void ConvertPairAvx2(const Layout& l, const Coefficients& c, const RowPair& rows, int& x)
{
    const __m256i cy = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.y)));
    const __m256i cu = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.u)));
    const __m256i cv = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c.v)));
    // Within each half, the luma bytes as they come (pixels 0 1 4 5 8 9 12 13 | 2 3 6 7 ...) in order.
    const __m256i lumaOrder = _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15));
    for (; x + 16 <= l.width; x += 16)
    {
        // Per row, four pixels each: pixels 4k and 4k + 1 in the low half, 4k + 2 and 4k + 3 in the high.
        __m256i wide[2][4];
        __m256i luma[2];
        for (int row = 0; row < 2; ++row)
        {
            const __m128i* at = reinterpret_cast<const __m128i*>(rows.source[row] + x * 4);
            for (int k = 0; k < 4; ++k)
                wide[row][k] = _mm256_cvtepu8_epi16(_mm_loadu_si128(at + k));
            const __m256i low = PixelSumsAvx(_mm256_madd_epi16(wide[row][0], cy), _mm256_madd_epi16(wide[row][1], cy));
            const __m256i high = PixelSumsAvx(_mm256_madd_epi16(wide[row][2], cy), _mm256_madd_epi16(wide[row][3], cy));
            luma[row] = _mm256_packs_epi32(ScaledAvx(low, l.m.yOffset), ScaledAvx(high, l.m.yOffset));
        }
        // Low half: top row's pixels 0 1 4 5 8 9 12 13, bottom row's; high half: 2 3 6 7 ... of each.
        const __m256i packed = _mm256_packus_epi16(luma[0], luma[1]);
        const __m256i byRow = _mm256_shuffle_epi8(_mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)), lumaOrder);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows.luma[0] + x), _mm256_castsi256_si128(byRow));
        if (rows.luma[1] != nullptr)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rows.luma[1] + x), _mm256_extracti128_si256(byRow, 1));

        // Block 2k in the low half, 2k + 1 in the high, then two such pairs a register.
        __m256i pairs[4];
        for (int k = 0; k < 4; ++k)
        {
            const __m256i column = _mm256_add_epi16(wide[0][k], wide[1][k]);
            pairs[k] = _mm256_add_epi16(column, _mm256_srli_si256(column, 8));
        }
        const __m256i two = _mm256_set1_epi16(2);
        const __m256i blocksA = _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(pairs[0], pairs[1]), two), 2);
        const __m256i blocksB = _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(pairs[2], pairs[3]), two), 2);
        // Low half: blocks 0 2 4 6; high half: 1 3 5 7.
        const __m256i u = ScaledAvx(PixelSumsAvx(_mm256_madd_epi16(blocksA, cu), _mm256_madd_epi16(blocksB, cu)), 128);
        const __m256i v = ScaledAvx(PixelSumsAvx(_mm256_madd_epi16(blocksA, cv), _mm256_madd_epi16(blocksB, cv)), 128);
        const __m256i chroma = _mm256_packus_epi16(_mm256_packs_epi32(u, v), _mm256_setzero_si256());
        const __m128i ordered = _mm_unpacklo_epi8(_mm256_castsi256_si128(chroma), _mm256_extracti128_si256(chroma, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.u + x / 2), ordered);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.v + x / 2), _mm_srli_si128(ordered, 8));
    }
    _mm256_zeroupper();
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif
}  // namespace

size_t I420Bytes(int width, int height)
{
    const size_t chroma = size_t((width + 1) / 2) * size_t((height + 1) / 2);
    return size_t(width) * size_t(height) + 2 * chroma;
}

void ConvertToI420(const SourcePicture& picture, int width, int height, bool fullRange, uint8_t* planes, I420Lanes lanes)
{
    const Layout layout{fullRange ? kFullRange : kVideoRange, picture.rgba ? 0 : 2, picture.rgba ? 2 : 0, width};
    const int chromaWidth = (width + 1) / 2;
    uint8_t* uPlane = planes + size_t(width) * size_t(height);
    uint8_t* vPlane = uPlane + size_t(chromaWidth) * size_t((height + 1) / 2);
#if defined(__SSE2__)
    const Coefficients coefficients = CoefficientsOf(layout);
#else
    (void)lanes;
#endif
    for (int y = 0; y < height; y += 2)
    {
        const int next = std::min(y + 1, height - 1);
        const RowPair rows{{picture.topRow + ptrdiff_t(y) * picture.rowStride, picture.topRow + ptrdiff_t(next) * picture.rowStride},
                           {planes + size_t(y) * size_t(width), next != y ? planes + size_t(next) * size_t(width) : nullptr},
                           uPlane + size_t(y / 2) * size_t(chromaWidth),
                           vPlane + size_t(y / 2) * size_t(chromaWidth)};
        int x = 0;
#if defined(__SSE2__)
        if (lanes == I420Lanes::kWidest && HasAvx2())
            ConvertPairAvx2(layout, coefficients, rows, x);
        if (lanes != I420Lanes::kOneByOne)
            ConvertPairSse2(layout, coefficients, rows, x);
#endif
        ConvertBlocks(layout, rows, x);
    }
}
}  // namespace videowriter
