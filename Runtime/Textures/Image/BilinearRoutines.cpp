#include "Runtime/Textures/Image/BlitRoutines.h"
#include "Runtime/Textures/Image/PixelAccess.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bilinear resampling within one integer layout. Per output pixel the four
// samples around the source position are blended horizontally and then
// vertically, truncating after each pass. The dedicated routines weigh with p
// bits (8 for byte channels, 5 for RGB565 and ARGB1555, 4 for ARGB4444); the
// generic ones normalise every channel to 8 bits and weigh with 16 bits.
namespace bilinear_detail
{
// The four samples at column x >> 16 of the two rows; at a zero fraction the
// right neighbour is not read (its weight is 0, and it may lie past the row).
template <int B>
struct Samples
{
    uint32_t p00, p01, p10, p11;
    uint32_t fx;

    Samples(const BlitSpan& span, uint32_t x)
    {
        const uint32_t c = x >> 16;
        fx = x & 0xFFFF;
        p00 = LoadPixel<B>(span.source + c * B);
        p10 = LoadPixel<B>(span.nextSource + c * B);
        p01 = fx != 0 ? LoadPixel<B>(span.source + (c + 1) * B) : p00;
        p11 = fx != 0 ? LoadPixel<B>(span.nextSource + (c + 1) * B) : p10;
    }
};

template <int P>
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t w)
{
    return (a * ((1u << P) - w) + b * w) >> P;
}

// One channel of width bits at shift, blended with p-bit weights.
template <int P>
inline uint32_t BlendChannel(const Samples<2>& s, uint32_t wx, uint32_t wy, int shift, uint32_t bits)
{
    auto ch = [&](uint32_t p) { return (p >> shift) & bits; };
    const uint32_t top = Blend<P>(ch(s.p00), ch(s.p01), wx);
    const uint32_t bottom = Blend<P>(ch(s.p10), ch(s.p11), wx);
    return Blend<P>(top, bottom, wy) << shift;
}

void BilinearL8(const PixelConverter&, const BlitSpan& span)
{
    const uint32_t wy = span.yFraction >> 8;
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
    {
        const Samples<1> s(span, x);
        const uint32_t wx = s.fx >> 8;
        span.destination[i] = uint8_t(Blend<8>(Blend<8>(s.p00, s.p01, wx), Blend<8>(s.p10, s.p11, wx), wy));
    }
}

// Red, green and blue spread apart in one word (green above bit 21), so that
// 5-bit weights blend all three without carries between them.
inline uint32_t Spread565(uint32_t p)
{
    return (p | (p << 16)) & 0x07E0F81Fu;
}

void BilinearRGB565(const PixelConverter&, const BlitSpan& span)
{
    const uint32_t wy = span.yFraction >> 11;
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
    {
        const Samples<2> s(span, x);
        const uint32_t wx = s.fx >> 11;
        const uint32_t top = Blend<5>(Spread565(s.p00), Spread565(s.p01), wx) & 0x07E0F81Fu;
        const uint32_t bottom = Blend<5>(Spread565(s.p10), Spread565(s.p11), wx) & 0x07E0F81Fu;
        const uint32_t v = Blend<5>(top, bottom, wy) & 0x07E0F81Fu;
        StorePixel<2>(span.destination + i * 2, (v | (v >> 16)) & 0xFFFF);
    }
}

void BilinearBGR24(const PixelConverter&, const BlitSpan& span)
{
    const uint32_t wy = span.yFraction >> 8;
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
    {
        const Samples<3> s(span, x);
        const uint32_t wx = s.fx >> 8;
        auto pass = [&](uint32_t a, uint32_t b, uint32_t w) {
            const uint32_t rb = Blend<8>(a & 0x00FF00FF, b & 0x00FF00FF, w) & 0x00FF00FF;
            const uint32_t g = Blend<8>(a & 0x0000FF00, b & 0x0000FF00, w) & 0x0000FF00;
            return rb | g;
        };
        StorePixel<3>(span.destination + i * 3, pass(pass(s.p00, s.p01, wx), pass(s.p10, s.p11, wx), wy));
    }
}

void BilinearARGB1555(const PixelConverter&, const BlitSpan& span)
{
    const uint32_t wy = span.yFraction >> 11;
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
    {
        const Samples<2> s(span, x);
        const uint32_t wx = s.fx >> 11;
        const uint32_t v = BlendChannel<5>(s, wx, wy, 10, 31) | BlendChannel<5>(s, wx, wy, 5, 31)
            | BlendChannel<5>(s, wx, wy, 0, 31) | (s.p00 & 0x8000);
        StorePixel<2>(span.destination + i * 2, v);
    }
}

void BilinearARGB4444(const PixelConverter&, const BlitSpan& span)
{
    const uint32_t wy = span.yFraction >> 12;
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
    {
        const Samples<2> s(span, x);
        const uint32_t wx = s.fx >> 12;
        const uint32_t v = BlendChannel<4>(s, wx, wy, 12, 15) | BlendChannel<4>(s, wx, wy, 8, 15)
            | BlendChannel<4>(s, wx, wy, 4, 15) | BlendChannel<4>(s, wx, wy, 0, 15);
        StorePixel<2>(span.destination + i * 2, v);
    }
}

// Two byte channels per operation: 8-bit channels times weights up to 256 fit
// in 16 bits.
inline uint32_t Blend8888(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t low = Blend<8>(a & 0x00FF00FF, b & 0x00FF00FF, w) & 0x00FF00FF;
    const uint32_t high = Blend<8>((a >> 8) & 0x00FF00FF, (b >> 8) & 0x00FF00FF, w) & 0x00FF00FF;
    return low | (high << 8);
}

// Weights of one half each give the truncated average of the pair.
inline uint32_t Average8888(uint32_t a, uint32_t b)
{
    const uint32_t low = (((a & 0x00FF00FF) + (b & 0x00FF00FF)) >> 1) & 0x00FF00FF;
    const uint32_t high = ((((a >> 8) & 0x00FF00FF) + ((b >> 8) & 0x00FF00FF)) >> 1) & 0x00FF00FF;
    return low | (high << 8);
}

#if defined(__SSE2__)
// Truncated byte averages, (a AND b) + ((a XOR b) >> 1), four pixels per
// step; the even and odd pixels of each row are split apart first.
int HalveBGRA32Wide(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int count)
{
    const __m128i low7 = _mm_set1_epi8(0x7F);
    auto average = [&](__m128i a, __m128i b) {
        return _mm_add_epi8(_mm_and_si128(a, b), _mm_and_si128(_mm_srli_epi16(_mm_xor_si128(a, b), 1), low7));
    };
    auto pairs = [&](const uint8_t* row) {
        const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
        const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16)));
        const __m128i even = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        return average(even, odd);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), average(pairs(top + i * 8), pairs(bottom + i * 8)));
    return i;
}
#endif

// A 2:1 reduction samples every pixel pair's midpoint: weights 128 everywhere.
void HalveBGRA32(const BlitSpan& span)
{
    const uint8_t* top = span.source + (span.xStart >> 16) * 4;
    const uint8_t* bottom = span.nextSource + (span.xStart >> 16) * 4;
    int i = 0;
#if defined(__SSE2__)
    i = HalveBGRA32Wide(span.destination, top, bottom, span.count);
#endif
    for (; i < span.count; ++i)
    {
        const uint32_t t = Average8888(LoadPixel<4>(top + i * 8), LoadPixel<4>(top + i * 8 + 4));
        const uint32_t b = Average8888(LoadPixel<4>(bottom + i * 8), LoadPixel<4>(bottom + i * 8 + 4));
        StorePixel<4>(span.destination + i * 4, Average8888(t, b));
    }
}

void BilinearBGRA32(const PixelConverter&, const BlitSpan& span)
{
    if (span.xStep == 0x20000 && (span.xStart & 0xFFFF) == 0x8000 && span.yFraction == 0x8000)
    {
        HalveBGRA32(span);
        return;
    }
    const uint32_t wy = span.yFraction >> 8;
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
    {
        const Samples<4> s(span, x);
        const uint32_t wx = s.fx >> 8;
        StorePixel<4>(span.destination + i * 4, Blend8888(Blend8888(s.p00, s.p01, wx), Blend8888(s.p10, s.p11, wx), wy));
    }
}

// The generic routine: each channel normalised to 8 bits, 16-bit weights.
// The converter's channel records hold the normalising shifts.
template <int B, bool Luminance>
void GenericBilinearRow(const PixelConverter& c, const BlitSpan& span)
{
    const ChannelShift* channels[4] = { Luminance ? &c.luminance : &c.red, &c.green, &c.blue, &c.alpha };
    const int first = 0, last = 4;
    const uint32_t fy = span.yFraction;
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
    {
        const Samples<B> s(span, x);
        uint32_t out = 0;
        for (int k = first; k < last; ++k)
        {
            if (Luminance && (k == 1 || k == 2))
                continue;
            const ChannelShift& ch = *channels[k];
            if (ch.mask == 0)
                continue;
            auto norm = [&](uint32_t p) { return ((p >> ch.right) << ch.left) & 0xFF; };
            const uint32_t top = (norm(s.p00) * (0x10000 - s.fx) + norm(s.p01) * s.fx) >> 16;
            const uint32_t bottom = (norm(s.p10) * (0x10000 - s.fx) + norm(s.p11) * s.fx) >> 16;
            const uint32_t v = (top * (0x10000 - fy) + bottom * fy) >> 16;
            out |= ((v >> ch.left) << ch.right) & ch.mask;
        }
        StorePixel<B>(span.destination + i * B, out);
    }
}
}

using namespace bilinear_detail;

BlitRowRoutine GetStandardBilinearRoutine(int standard)
{
    switch (standard)
    {
    case kStandardL8: return &BilinearL8;
    case kStandardRGB565: return &BilinearRGB565;
    case kStandardBGR24: return &BilinearBGR24;
    case kStandardARGB1555: return &BilinearARGB1555;
    case kStandardARGB4444: return &BilinearARGB4444;
    case kStandardBGRA32: return &BilinearBGRA32;
    default: return nullptr;
    }
}

BlitRowRoutine GetGenericBilinearRoutine(int bytesPerPixel, bool luminance)
{
    static constexpr BlitRowRoutine kColour[4] = { &GenericBilinearRow<1, false>, &GenericBilinearRow<2, false>,
                                                   &GenericBilinearRow<3, false>, &GenericBilinearRow<4, false> };
    static constexpr BlitRowRoutine kLuminance[4] = { &GenericBilinearRow<1, true>, &GenericBilinearRow<2, true>,
                                                      &GenericBilinearRow<3, true>, &GenericBilinearRow<4, true> };
    if (bytesPerPixel < 1 || bytesPerPixel > 4)
        return nullptr;
    return (luminance ? kLuminance : kColour)[bytesPerPixel - 1];
}
