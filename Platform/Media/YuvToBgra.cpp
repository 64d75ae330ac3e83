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
// BT.601: luma's scale and offset, and how much of each colour difference goes into red, green
// and blue.
struct Coefficients
{
    double luma;
    int lumaOffset;
    double redFromV, greenFromU, greenFromV, blueFromU;
};
constexpr Coefficients kVideoRange{255.0 / 219.0, 16, 1.596, 0.391, 0.813, 2.018};
constexpr Coefficients kFullRange{1.0, 0, 1.402, 0.344, 0.714, 1.772};

// The same sums in whole numbers: every value has 6 fractional bits, as 16-bit lanes hold them.
struct Fixed
{
    // Luma's part is luma * 256 * luma / 65536 - lumaBias: below the offset it goes negative, as
    // the colour differences may still lift it.
    int luma, lumaBias, redFromV, greenFromU, greenFromV, blueFromU;
};

constexpr int Round(double value) { return int(value + (value < 0 ? -0.5 : 0.5)); }

constexpr Fixed FixedOf(const Coefficients& c)
{
    const int luma = Round(c.luma * 64 * 256);
    return Fixed{luma, (c.lumaOffset * 256 * luma) >> 16, Round(c.redFromV * 16384), Round(c.greenFromU * 16384),
                 Round(c.greenFromV * 16384), Round((c.blueFromU - 2.0) * 16384)};
}

inline uint8_t ToByte(int sixtyFourths) { return uint8_t(std::clamp((sixtyFourths + 32) >> 6, 0, 255)); }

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

#if defined(__SSE2__)
// Eight pixels' red, green and blue in sixty-fourths from their luma (as y << 8) and colour
// differences (as (c - 128) << 8), each a 16-bit lane.
struct Lanes
{
    __m128i blue, green, red;
};

inline Lanes Colours(const Fixed& f, __m128i luma, __m128i d, __m128i e)
{
    const __m128i y = _mm_sub_epi16(_mm_mulhi_epu16(luma, _mm_set1_epi16(short(f.luma))), _mm_set1_epi16(short(f.lumaBias)));
    Lanes lanes;
    lanes.blue = _mm_adds_epi16(_mm_adds_epi16(y, _mm_srai_epi16(d, 1)), _mm_mulhi_epi16(d, _mm_set1_epi16(short(f.blueFromU))));
    lanes.green = _mm_subs_epi16(_mm_subs_epi16(y, _mm_mulhi_epi16(d, _mm_set1_epi16(short(f.greenFromU)))),
                                 _mm_mulhi_epi16(e, _mm_set1_epi16(short(f.greenFromV))));
    lanes.red = _mm_adds_epi16(y, _mm_mulhi_epi16(e, _mm_set1_epi16(short(f.redFromV))));
    return lanes;
}

inline __m128i Bytes(__m128i low, __m128i high)
{
    const __m128i half = _mm_set1_epi16(32);
    return _mm_packus_epi16(_mm_srai_epi16(_mm_adds_epi16(low, half), 6), _mm_srai_epi16(_mm_adds_epi16(high, half), 6));
}

// Sixteen pixels a step; the pixels past the last whole step one at a time. An aligned row is
// written past the cache: the picture is read again only when it is uploaded, a frame later.
void ConvertRow(const Fixed& f, const uint8_t* luma, const uint8_t* u, const uint8_t* v, int width, uint8_t* out)
{
    const bool aligned = reinterpret_cast<uintptr_t>(out) % 16 == 0;
    const __m128i zero = _mm_setzero_si128(), middle = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi8(char(255));
    int x = 0;
    for (; x + 16 <= width; x += 16)
    {
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x));
        const __m128i u8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2));
        const __m128i v8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2));
        // Each colour difference serves two pixels across.
        const __m128i uu = _mm_unpacklo_epi8(u8, u8), vv = _mm_unpacklo_epi8(v8, v8);
        const auto difference = [&](__m128i bytes, bool high) {
            const __m128i wide = high ? _mm_unpackhi_epi8(bytes, zero) : _mm_unpacklo_epi8(bytes, zero);
            return _mm_slli_epi16(_mm_sub_epi16(wide, middle), 8);
        };
        const Lanes low = Colours(f, _mm_unpacklo_epi8(zero, y), difference(uu, false), difference(vv, false));
        const Lanes high = Colours(f, _mm_unpackhi_epi8(zero, y), difference(uu, true), difference(vv, true));
        const __m128i blue = Bytes(low.blue, high.blue), green = Bytes(low.green, high.green), red = Bytes(low.red, high.red);
        const __m128i blueGreen[2] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
        const __m128i redAlpha[2] = {_mm_unpacklo_epi8(red, opaque), _mm_unpackhi_epi8(red, opaque)};
        __m128i* pixels = reinterpret_cast<__m128i*>(out + size_t(x) * 4);
        for (int half = 0; half < 2; ++half)
        {
            const __m128i first = _mm_unpacklo_epi16(blueGreen[half], redAlpha[half]);
            const __m128i second = _mm_unpackhi_epi16(blueGreen[half], redAlpha[half]);
            if (aligned)
            {
                _mm_stream_si128(pixels + 2 * half, first);
                _mm_stream_si128(pixels + 2 * half + 1, second);
            }
            else
            {
                _mm_storeu_si128(pixels + 2 * half, first);
                _mm_storeu_si128(pixels + 2 * half + 1, second);
            }
        }
    }
    ConvertPixels(f, luma, u, v, x, width, out);
}

// The same sums 32 pixels a step on processors that have AVX2 (the integers come out the same).
struct WideLanes
{
    __m256i blue, green, red;
};

__attribute__((target("avx2"))) inline WideLanes WideColours(const Fixed& f, __m256i luma, __m256i d, __m256i e)
{
    const __m256i y = _mm256_sub_epi16(_mm256_mulhi_epu16(luma, _mm256_set1_epi16(short(f.luma))), _mm256_set1_epi16(short(f.lumaBias)));
    WideLanes lanes;
    lanes.blue = _mm256_adds_epi16(_mm256_adds_epi16(y, _mm256_srai_epi16(d, 1)),
                                   _mm256_mulhi_epi16(d, _mm256_set1_epi16(short(f.blueFromU))));
    lanes.green = _mm256_subs_epi16(_mm256_subs_epi16(y, _mm256_mulhi_epi16(d, _mm256_set1_epi16(short(f.greenFromU)))),
                                    _mm256_mulhi_epi16(e, _mm256_set1_epi16(short(f.greenFromV))));
    lanes.red = _mm256_adds_epi16(y, _mm256_mulhi_epi16(e, _mm256_set1_epi16(short(f.redFromV))));
    return lanes;
}

// Pixels 0 to 15 and 16 to 31 as 32 bytes in order.
__attribute__((target("avx2"))) inline __m256i WideBytes(__m256i first, __m256i second)
{
    const __m256i half = _mm256_set1_epi16(32);
    const __m256i packed = _mm256_packus_epi16(_mm256_srai_epi16(_mm256_adds_epi16(first, half), 6),
                                               _mm256_srai_epi16(_mm256_adds_epi16(second, half), 6));
    return _mm256_permute4x64_epi64(packed, 0xD8);
}

__attribute__((target("avx2"))) void ConvertRowWide(const Fixed& f, const uint8_t* luma, const uint8_t* u, const uint8_t* v,
                                                    int width, uint8_t* out)
{
    const __m256i middle = _mm256_set1_epi16(128), opaque = _mm256_set1_epi8(char(255));
    int x = 0;
    for (; x + 32 <= width; x += 32)
    {
        WideLanes halves[2];
        const __m128i u16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x / 2));
        const __m128i v16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x / 2));
        for (int h = 0; h < 2; ++h)
        {
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x + 16 * h));
            // Each colour difference serves two pixels across.
            const __m128i uu = h == 0 ? _mm_unpacklo_epi8(u16, u16) : _mm_unpackhi_epi8(u16, u16);
            const __m128i vv = h == 0 ? _mm_unpacklo_epi8(v16, v16) : _mm_unpackhi_epi8(v16, v16);
            const __m256i d = _mm256_slli_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(uu), middle), 8);
            const __m256i e = _mm256_slli_epi16(_mm256_sub_epi16(_mm256_cvtepu8_epi16(vv), middle), 8);
            halves[h] = WideColours(f, _mm256_slli_epi16(_mm256_cvtepu8_epi16(y), 8), d, e);
        }
        const __m256i blue = WideBytes(halves[0].blue, halves[1].blue), green = WideBytes(halves[0].green, halves[1].green);
        const __m256i red = WideBytes(halves[0].red, halves[1].red);
        // Within each 128-bit half: pixels 0 to 7 and 16 to 23 (low), 8 to 15 and 24 to 31 (high).
        const __m256i blueGreen[2] = {_mm256_unpacklo_epi8(blue, green), _mm256_unpackhi_epi8(blue, green)};
        const __m256i redAlpha[2] = {_mm256_unpacklo_epi8(red, opaque), _mm256_unpackhi_epi8(red, opaque)};
        __m256i* pixels = reinterpret_cast<__m256i*>(out + size_t(x) * 4);
        for (int part = 0; part < 2; ++part)
        {
            const __m256i first = _mm256_unpacklo_epi16(blueGreen[part], redAlpha[part]);
            const __m256i second = _mm256_unpackhi_epi16(blueGreen[part], redAlpha[part]);
            _mm256_storeu_si256(pixels + part, _mm256_permute2x128_si256(first, second, 0x20));
            _mm256_storeu_si256(pixels + 2 + part, _mm256_permute2x128_si256(first, second, 0x31));
        }
    }
    ConvertPixels(f, luma, u, v, x, width, out);
}

bool HasWideLanes()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
void ConvertRow(const Fixed& f, const uint8_t* luma, const uint8_t* u, const uint8_t* v, int width, uint8_t* out)
{
    ConvertPixels(f, luma, u, v, 0, width, out);
}

bool HasWideLanes() { return false; }
#endif
}  // namespace

void ConvertToBgra(const DecodedPicture& picture, bool fullRange, uint8_t* topRow, std::ptrdiff_t rowBytes,
                   ConversionLanes lanes)
{
    static constexpr Fixed kVideo = FixedOf(kVideoRange), kFull = FixedOf(kFullRange);
    const Fixed& f = fullRange ? kFull : kVideo;
    const bool wide = lanes == ConversionLanes::kWidest && HasWideLanes();
    for (int y = 0; y < picture.height; ++y)
    {
        const uint8_t* luma = picture.planes[0] + std::ptrdiff_t(y) * picture.strides[0];
        const std::ptrdiff_t chroma = std::ptrdiff_t(y >> 1) * picture.strides[1];
        const uint8_t* u = picture.planes[1] + chroma;
        const uint8_t* v = picture.planes[2] + chroma;
        uint8_t* out = topRow + y * rowBytes;
        if (lanes == ConversionLanes::kOneByOne)
            ConvertPixels(f, luma, u, v, 0, picture.width, out);
#if defined(__SSE2__)
        else if (wide)
            ConvertRowWide(f, luma, u, v, picture.width, out);
#endif
        else
            ConvertRow(f, luma, u, v, picture.width, out);
    }
#if defined(__SSE2__)
    // The rows written past the cache are there for whoever reads them next.
    _mm_sfence();
#endif
}
}  // namespace media
