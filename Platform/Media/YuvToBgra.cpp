#include "Platform/Media/YuvToBgra.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace media
{
namespace
{
// Not libyuv's I420ToARGBMatrix: its 6-bit coefficients cap blue's share of U at 2.0, which puts
// its video-range colours up to 2.6 levels (BT.601) and 15 levels (BT.709) off the matrix and off
// the GPU's conversion, and it took longer on the recorder's frame (bench/ColourConversionBench).
constexpr ColourMatrix kBt601Video{255.0 / 219.0, 16, 1.596, 0.391, 0.813, 2.018};
constexpr ColourMatrix kBt601Full{1.0, 0, 1.402, 0.344, 0.714, 1.772};
constexpr ColourMatrix kBt709Video{255.0 / 219.0, 16, 1.7927, 0.2132, 0.5329, 2.1124};
constexpr ColourMatrix kBt709Full{1.0, 0, 1.5748, 0.1873, 0.4681, 1.8556};

// The same sums in whole numbers: every value has 6 fractional bits, as 16-bit lanes hold them.
struct Fixed
{
    // Luma's part is luma * 256 * luma / 65536 - lumaBias: below the offset it goes negative, as
    // the colour differences may still lift it.
    int luma, lumaBias, redFromV, greenFromU, greenFromV, blueFromU;
};

constexpr int Round(double value) { return int(value + (value < 0 ? -0.5 : 0.5)); }

constexpr Fixed FixedOf(const ColourMatrix& c)
{
    const int luma = Round(c.luma * 64 * 256);
    return Fixed{luma, (c.lumaOffset * 256 * luma) >> 16, Round(c.redFromV * 16384), Round(c.greenFromU * 16384),
                 Round(c.greenFromV * 16384), Round((c.blueFromU - 2.0) * 16384)};
}

inline uint8_t ToByte(int sixtyFourths) { return uint8_t(std::clamp((sixtyFourths + 32) >> 6, 0, 255)); }

// Two rows that share their chroma row; the last row of an odd picture comes as both.
struct RowPair
{
    const uint8_t* luma[2];
    const uint8_t* u;
    const uint8_t* v;
    uint8_t* out[2];
};

// The lanes' arithmetic, one pixel at a time: each product as the high half of a 16-bit product.
void ConvertPixels(const Fixed& f, const uint8_t* luma, const uint8_t* u, const uint8_t* v, int from, int to, uint8_t* out)
{
    for (int x = from; x < to; ++x)
    {
        const int y = ((luma[x] * 256 * f.luma) >> 16) - f.lumaBias;
        const int d = (u[x >> 1] - 128) * 256, e = (v[x >> 1] - 128) * 256;
        uint8_t* pixel = out + size_t(x) * 4;
        pixel[0] = ToByte(y + d / 2 + ((d * f.blueFromU) >> 16));
        pixel[1] = ToByte(y - ((d * f.greenFromU) >> 16) - ((e * f.greenFromV) >> 16));
        pixel[2] = ToByte(y + ((e * f.redFromV) >> 16));
        pixel[3] = 255;
    }
}

void ConvertPairPixels(const Fixed& f, const RowPair& rows, int from, int to)
{
    for (int r = 0; r < 2; ++r)
        ConvertPixels(f, rows.luma[r], rows.u, rows.v, from, to, rows.out[r]);
}

#if defined(__SSE2__)
// Sixteen pixels a step, both rows from one chroma step. Only the additions that meet the luma
// saturate: the chroma sums alone stay within 16 bits, and whatever saturates is over 255 anyway,
// so the bytes are the one-pixel path's. Rounding is folded into the luma bias.
struct Sse2Constants
{
    __m128i luma, lumaBias, redFromV, greenFromU, greenFromV, blueFromU;
};

Sse2Constants Sse2ConstantsOf(const Fixed& f)
{
    return Sse2Constants{_mm_set1_epi16(short(f.luma)),      _mm_set1_epi16(short(f.lumaBias - 32)),
                         _mm_set1_epi16(short(f.redFromV)),  _mm_set1_epi16(short(f.greenFromU)),
                         _mm_set1_epi16(short(f.greenFromV)), _mm_set1_epi16(short(f.blueFromU))};
}

// What the colour differences add to blue, take from green and add to red, each twice across.
struct Sse2Chroma
{
    __m128i blue[2], green[2], red[2];
};

inline Sse2Chroma Sse2ChromaOf(const Sse2Constants& k, const uint8_t* u, const uint8_t* v)
{
    // (c - 128) << 8 as the byte in the high half with its top bit flipped.
    const __m128i zero = _mm_setzero_si128(), flip = _mm_set1_epi16(short(0x8000));
    const __m128i d = _mm_xor_si128(_mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u))), flip);
    const __m128i e = _mm_xor_si128(_mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v))), flip);
    const __m128i blue = _mm_add_epi16(_mm_srai_epi16(d, 1), _mm_mulhi_epi16(d, k.blueFromU));
    const __m128i green = _mm_add_epi16(_mm_mulhi_epi16(d, k.greenFromU), _mm_mulhi_epi16(e, k.greenFromV));
    const __m128i red = _mm_mulhi_epi16(e, k.redFromV);
    return Sse2Chroma{{_mm_unpacklo_epi16(blue, blue), _mm_unpackhi_epi16(blue, blue)},
                      {_mm_unpacklo_epi16(green, green), _mm_unpackhi_epi16(green, green)},
                      {_mm_unpacklo_epi16(red, red), _mm_unpackhi_epi16(red, red)}};
}

inline __m128i Sse2Bytes(__m128i low, __m128i high) { return _mm_packus_epi16(_mm_srai_epi16(low, 6), _mm_srai_epi16(high, 6)); }

inline void Sse2Row(const Sse2Constants& k, const Sse2Chroma& c, const uint8_t* luma, uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi8(char(255));
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma));
    const __m128i y[2] = {_mm_sub_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, bytes), k.luma), k.lumaBias),
                          _mm_sub_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, bytes), k.luma), k.lumaBias)};
    const __m128i blue = Sse2Bytes(_mm_adds_epi16(y[0], c.blue[0]), _mm_adds_epi16(y[1], c.blue[1]));
    const __m128i green = Sse2Bytes(_mm_subs_epi16(y[0], c.green[0]), _mm_subs_epi16(y[1], c.green[1]));
    const __m128i red = Sse2Bytes(_mm_adds_epi16(y[0], c.red[0]), _mm_adds_epi16(y[1], c.red[1]));
    const __m128i blueGreen[2] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
    const __m128i redAlpha[2] = {_mm_unpacklo_epi8(red, opaque), _mm_unpackhi_epi8(red, opaque)};
    __m128i* pixels = reinterpret_cast<__m128i*>(out);
    for (int half = 0; half < 2; ++half)
    {
        _mm_storeu_si128(pixels + 2 * half, _mm_unpacklo_epi16(blueGreen[half], redAlpha[half]));
        _mm_storeu_si128(pixels + 2 * half + 1, _mm_unpackhi_epi16(blueGreen[half], redAlpha[half]));
    }
}

// From pixel `from` on: sixteen a step, the pixels past the last whole step one at a time.
void ConvertPairSse2(const Fixed& f, const RowPair& rows, int from, int width)
{
    const Sse2Constants k = Sse2ConstantsOf(f);
    int x = from;
    for (; x + 16 <= width; x += 16)
    {
        const Sse2Chroma chroma = Sse2ChromaOf(k, rows.u + x / 2, rows.v + x / 2);
        Sse2Row(k, chroma, rows.luma[0] + x, rows.out[0] + size_t(x) * 4);
        Sse2Row(k, chroma, rows.luma[1] + x, rows.out[1] + size_t(x) * 4);
    }
    ConvertPairPixels(f, rows, x, width);
}

// The same sums 32 pixels a step where the processor has AVX2. Its unpacks and packs work within
// 128-bit halves, so each half takes the luma's groups of four pixels in the order that makes every
// store a run of eight, and the chroma in the order that meets them; a 128-bit broadcast load and a
// byte shuffle do that without crossing halves. The shift to whole values is a rounding multiply,
// which leaves the shuffle units to the shuffles. Only blue can pass 16 bits, so green and red add
// without saturating.
struct AvxConstants
{
    __m256i luma, lumaBias, redFromV, greenFromU, greenFromV, blueFromU;
};

__attribute__((target("avx2"))) inline AvxConstants AvxConstantsOf(const Fixed& f)
{
    return AvxConstants{_mm256_set1_epi16(short(f.luma)),      _mm256_set1_epi16(short(f.lumaBias)),
                        _mm256_set1_epi16(short(f.redFromV)),  _mm256_set1_epi16(short(f.greenFromU)),
                        _mm256_set1_epi16(short(f.greenFromV)), _mm256_set1_epi16(short(f.blueFromU))};
}

struct AvxChroma
{
    __m256i blue[2], green[2], red[2];
};

// Sixteen bytes in both halves.
__attribute__((target("avx2"))) inline __m256i AvxBroadcast(const uint8_t* bytes)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// Sixteen chroma bytes as (c - 128) << 8: pairs 0, 2, 4, 6 in the low half, 1, 3, 5, 7 in the high.
__attribute__((target("avx2"))) inline __m256i AvxDifferences(const uint8_t* chroma)
{
    const __m256i spread = _mm256_setr_epi8(-1, 0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13,  //
                                            -1, 2, -1, 3, -1, 6, -1, 7, -1, 10, -1, 11, -1, 14, -1, 15);
    return _mm256_xor_si256(_mm256_shuffle_epi8(AvxBroadcast(chroma), spread), _mm256_set1_epi16(short(0x8000)));
}

__attribute__((target("avx2"))) inline AvxChroma AvxChromaOf(const AvxConstants& k, const uint8_t* u, const uint8_t* v)
{
    const __m256i d = AvxDifferences(u), e = AvxDifferences(v);
    const __m256i blue = _mm256_add_epi16(_mm256_srai_epi16(d, 1), _mm256_mulhi_epi16(d, k.blueFromU));
    const __m256i green = _mm256_add_epi16(_mm256_mulhi_epi16(d, k.greenFromU), _mm256_mulhi_epi16(e, k.greenFromV));
    const __m256i red = _mm256_mulhi_epi16(e, k.redFromV);
    return AvxChroma{{_mm256_unpacklo_epi16(blue, blue), _mm256_unpackhi_epi16(blue, blue)},
                     {_mm256_unpacklo_epi16(green, green), _mm256_unpackhi_epi16(green, green)},
                     {_mm256_unpacklo_epi16(red, red), _mm256_unpackhi_epi16(red, red)}};
}

// Sixteen luma bytes as y << 8: pixels 0 to 3 and 8 to 11 in the low half, 4 to 7 and 12 to 15 in
// the high, scaled and offset.
__attribute__((target("avx2"))) inline __m256i AvxLuma(const AvxConstants& k, const uint8_t* luma)
{
    const __m256i spread = _mm256_setr_epi8(-1, 0, -1, 1, -1, 2, -1, 3, -1, 8, -1, 9, -1, 10, -1, 11,  //
                                            -1, 4, -1, 5, -1, 6, -1, 7, -1, 12, -1, 13, -1, 14, -1, 15);
    return _mm256_sub_epi16(_mm256_mulhi_epu16(_mm256_shuffle_epi8(AvxBroadcast(luma), spread), k.luma), k.lumaBias);
}

// (x + 32) >> 6, as a multiply, then bytes.
__attribute__((target("avx2"))) inline __m256i AvxBytes(__m256i low, __m256i high)
{
    const __m256i scale = _mm256_set1_epi16(512);
    return _mm256_packus_epi16(_mm256_mulhrs_epi16(low, scale), _mm256_mulhrs_epi16(high, scale));
}

__attribute__((target("avx2"))) inline void AvxRow(const AvxConstants& k, const AvxChroma& c, const uint8_t* luma, uint8_t* out)
{
    const __m256i opaque = _mm256_set1_epi8(char(255));
    const __m256i y[2] = {AvxLuma(k, luma), AvxLuma(k, luma + 16)};
    const __m256i blue = AvxBytes(_mm256_adds_epi16(y[0], c.blue[0]), _mm256_adds_epi16(y[1], c.blue[1]));
    const __m256i green = AvxBytes(_mm256_sub_epi16(y[0], c.green[0]), _mm256_sub_epi16(y[1], c.green[1]));
    const __m256i red = AvxBytes(_mm256_add_epi16(y[0], c.red[0]), _mm256_add_epi16(y[1], c.red[1]));
    const __m256i blueGreen[2] = {_mm256_unpacklo_epi8(blue, green), _mm256_unpackhi_epi8(blue, green)};
    const __m256i redAlpha[2] = {_mm256_unpacklo_epi8(red, opaque), _mm256_unpackhi_epi8(red, opaque)};
    __m256i* pixels = reinterpret_cast<__m256i*>(out);
    for (int half = 0; half < 2; ++half)
    {
        _mm256_storeu_si256(pixels + 2 * half, _mm256_unpacklo_epi16(blueGreen[half], redAlpha[half]));
        _mm256_storeu_si256(pixels + 2 * half + 1, _mm256_unpackhi_epi16(blueGreen[half], redAlpha[half]));
    }
}

__attribute__((target("avx2"))) void ConvertPairAvx2(const Fixed& f, const RowPair& rows, int width)
{
    const AvxConstants k = AvxConstantsOf(f);
    int x = 0;
    for (; x + 32 <= width; x += 32)
    {
        const AvxChroma chroma = AvxChromaOf(k, rows.u + x / 2, rows.v + x / 2);
        AvxRow(k, chroma, rows.luma[0] + x, rows.out[0] + size_t(x) * 4);
        AvxRow(k, chroma, rows.luma[1] + x, rows.out[1] + size_t(x) * 4);
    }
    _mm256_zeroupper();
    ConvertPairSse2(f, rows, x, width);
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

using ConvertPair = void (*)(const Fixed&, const RowPair&, int);

void ConvertPairOneByOne(const Fixed& f, const RowPair& rows, int width) { ConvertPairPixels(f, rows, 0, width); }

ConvertPair ConverterFor(ConversionLanes lanes)
{
#if defined(__SSE2__)
    if (lanes == ConversionLanes::kWidest && HasAvx2())
        return &ConvertPairAvx2;
    if (lanes != ConversionLanes::kOneByOne)
        return [](const Fixed& f, const RowPair& rows, int width) { ConvertPairSse2(f, rows, 0, width); };
#else
    (void)lanes;
#endif
    return &ConvertPairOneByOne;
}
}  // namespace

ColourMatrix ColourMatrixOf(VideoColour colour)
{
    return colour.bt709 ? (colour.fullRange ? kBt709Full : kBt709Video) : (colour.fullRange ? kBt601Full : kBt601Video);
}

void ConvertToBgra(const DecodedPicture& picture, VideoColour colour, uint8_t* topRow, std::ptrdiff_t rowBytes,
                   ConversionLanes lanes)
{
    static constexpr Fixed k601Video = FixedOf(kBt601Video), k601Full = FixedOf(kBt601Full);
    static constexpr Fixed k709Video = FixedOf(kBt709Video), k709Full = FixedOf(kBt709Full);
    const Fixed& f = colour.bt709 ? (colour.fullRange ? k709Full : k709Video) : (colour.fullRange ? k601Full : k601Video);
    const ConvertPair convert = ConverterFor(lanes);
    for (int y = 0; y < picture.height; y += 2)
    {
        // An odd picture's last row is written twice rather than taking a path of its own.
        const int next = std::min(y + 1, picture.height - 1);
        const std::ptrdiff_t chroma = std::ptrdiff_t(y >> 1) * picture.strides[1];
        const RowPair rows{{picture.planes[0] + std::ptrdiff_t(y) * picture.strides[0],
                            picture.planes[0] + std::ptrdiff_t(next) * picture.strides[0]},
                           picture.planes[1] + chroma,
                           picture.planes[2] + chroma,
                           {topRow + y * rowBytes, topRow + next * rowBytes}};
        convert(f, rows, picture.width);
    }
}
}  // namespace media
