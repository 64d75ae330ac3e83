/*
 * Supplies row functions that copy or convert a span of pixels, and the three lookups that hand
 * them out as function pointers. The functions are templates instantiated per layout pair or per
 * pixel size and collected in constant tables, so the choice is made once and not per pixel. A
 * dedicated routine has its shifts and masks fixed by the layout table, while a generic one reads
 * them from the converter passed along with the row. Conversions to grey also read the shared
 * table g_GreyscaleWeights, which must be filled before the first such row runs. A lookup without
 * a matching routine answers null, so its result has to be tested before the call.
 */
#include <bit>
#include <utility>

#include "Runtime/Textures/Image/BlitRoutines.h"
#include "Runtime/Textures/Image/PixelAccess.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The conversion routines: point copies, the 42 dedicated conversions between
// standard layouts (and their point-sampling twins), and the generic channel
// rule by pixel sizes. The dedicated ones compute the generic rule with
// constant shifts, except that a 1- or 4-bit alpha widening to ARGB4444 or
// BGRA32 is replicated instead of zero-filled.
namespace blitconversion_detail
{
// Size and channel masks of one layout, the masks applying to the pixel loaded as an integer. A
// zero alpha mask means the layout has no alpha, and conversions from it then fill the
// destination's alpha bits with ones.
struct StandardLayout
{
    int bytes;
    bool luminance;
    uint32_t red, green, blue, alpha;  // blue holds the grey value of a luminance layout
};

// Indexed by the kStandard constants, so the rows must stay in the order of their values; a
// swapped row would pair a layout's masks with another layout's alpha rule.
constexpr StandardLayout kLayouts[kStandardPixelFormatCount] = {
    { 1, true, 0, 0, 0xFF, 0 },                          // L8
    { 1, false, 0xE0, 0x1C, 0x03, 0 },                   // RGB332
    { 2, false, 0xF800, 0x07E0, 0x001F, 0 },             // RGB565
    { 3, false, 0xFF0000, 0x00FF00, 0x0000FF, 0 },       // BGR24
    { 2, false, 0x7C00, 0x03E0, 0x001F, 0x8000 },        // ARGB1555
    { 2, false, 0x0F00, 0x00F0, 0x000F, 0xF000 },        // ARGB4444
    { 4, false, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u },   // BGRA32
};

// Lines up the highest bits of the two masks, so the most significant bits of a channel survive.
// Red from RGB565 (0xF800, top bit 15) to BGRA32 (0xFF0000, top bit 23) gives left 8 and mask
// 0xF80000, so full red 31 becomes 0xF8. Green from BGRA32 to RGB565 goes from bit 15 to bit 10,
// which gives right 5 and mask 0x07E0.
constexpr ChannelShift MakeShift(uint32_t sourceMask, uint32_t destinationMask)
{
    ChannelShift shift;
    // An absent channel keeps the default shift. The test must come first, because a zero mask has
    // no highest bit and the subtraction below would place it at -1.
    if (sourceMask == 0 || destinationMask == 0)
        return shift;
    const int d = (31 - std::countl_zero(destinationMask)) - (31 - std::countl_zero(sourceMask));
    shift.left = d >= 1 ? d : 0;
    shift.right = d >= 1 ? 0 : -d;
    // Only destination bits that a source bit of this channel reaches stay in the mask.
    // ConvertStandardPair relies on this to keep two neighbouring pixels apart.
    shift.mask = destinationMask & ((sourceMask >> shift.right) << shift.left);
    return shift;
}

// At least one of the two shifts is zero, so this moves the channel one way and then masks off
// whatever else moved with it.
constexpr uint32_t Apply(const ChannelShift& s, uint32_t pixel)
{
    return ((pixel >> s.right) << s.left) & s.mask;
}

// The source channel that feeds a colour channel: a grey source feeds all three.
constexpr uint32_t SourceRed(const StandardLayout& s) { return s.luminance ? s.blue : s.red; }
constexpr uint32_t SourceGreen(const StandardLayout& s) { return s.luminance ? s.blue : s.green; }

enum AlphaRule { kAlphaShift, kAlphaBitTo4, kAlphaBitTo8, kAlpha4To8 };

// Picks replication for the three pairs where zero filling would leave full alpha short of its
// maximum: a set bit would give 0x8 of 0xF or 0x80 of 0xFF, and 0xF would give 0xF0. The other
// pairs shift; ARGB4444 to ARGB1555, for example, keeps just the top alpha bit.
constexpr AlphaRule GetAlphaRule(int source, int destination)
{
    if (source == kStandardARGB1555 && destination == kStandardARGB4444)
        return kAlphaBitTo4;
    if (source == kStandardARGB1555 && destination == kStandardBGRA32)
        return kAlphaBitTo8;
    if (source == kStandardARGB4444 && destination == kStandardBGRA32)
        return kAlpha4To8;
    return kAlphaShift;
}

template <int S, int D>
inline uint32_t ConvertStandardPixel(uint32_t p)
{
    constexpr StandardLayout s = kLayouts[S], d = kLayouts[D];
    if constexpr (d.luminance)
    {
        // Each colour is first scaled to 8 bits because it indexes the weight table. Blue 3 of
        // RGB332 looks up entry 0xC0, for example.
        constexpr ChannelShift r8 = MakeShift(SourceRed(s), 0xFF), g8 = MakeShift(SourceGreen(s), 0xFF),
                               b8 = MakeShift(s.blue, 0xFF);
        const GreyscaleWeight* w = g_GreyscaleWeights;
        return (uint32_t(w[Apply(r8, p)].red) + w[Apply(g8, p)].green + w[Apply(b8, p)].blue) & 0xFF;
    }
    else
    {
        constexpr ChannelShift r = MakeShift(SourceRed(s), d.red), g = MakeShift(SourceGreen(s), d.green),
                               b = MakeShift(s.blue, d.blue), a = MakeShift(s.alpha, d.alpha);
        // Makes the result opaque when the source has no alpha: RGB565 to ARGB1555 ors in 0x8000.
        // The alpha shift has an empty mask in that case, so the two never mix.
        constexpr uint32_t fill = s.alpha == 0 ? d.alpha : 0;
        // The 4-to-8 rule multiplies the nibble by 0x11 to repeat it, so 0xA becomes 0xAA and 0xF
        // becomes 0xFF.
        constexpr AlphaRule rule = GetAlphaRule(S, D);
        uint32_t alpha;
        if constexpr (rule == kAlphaBitTo4)
            alpha = (p & 0x8000) ? 0xF000 : 0;
        else if constexpr (rule == kAlphaBitTo8)
            alpha = (p & 0x8000) ? 0xFF000000u : 0;
        else if constexpr (rule == kAlpha4To8)
            alpha = ((p >> 12) & 0xF) * 0x11u << 24;
        else
            alpha = Apply(a, p);
        return Apply(r, p) | Apply(g, p) | Apply(b, p) | alpha | fill;
    }
}

// Two 16-bit pixels in one 32-bit word; each keeps its own alpha.
template <int S, int D>
inline uint32_t ConvertStandardPair(uint32_t w)
{
    constexpr StandardLayout s = kLayouts[S], d = kLayouts[D];
    constexpr ChannelShift r = MakeShift(s.red, d.red), g = MakeShift(s.green, d.green), b = MakeShift(s.blue, d.blue),
                           a = MakeShift(s.alpha, d.alpha);
    constexpr uint32_t fill = s.alpha == 0 ? d.alpha : 0;
    // One shift serves both pixels because the mask is repeated in the upper half. ARGB1555 to
    // RGB565 moves red left by 1, which also pushes the lower pixel's alpha from bit 15 to bit 16,
    // but the mask 0xF800F800 drops it.
    auto both = [](const ChannelShift& c, uint32_t v) { return ((v >> c.right) << c.left) & (c.mask | c.mask << 16); };
    uint32_t alpha;
    // The rules that widen alpha to 8 bits need a 32-bit destination, so this is the only special
    // case for a pair.
    if constexpr (GetAlphaRule(S, D) == kAlphaBitTo4)
        alpha = ((w >> 15) & 1) * 0xF000u | ((w >> 31) & 1) * 0xF0000000u;
    else
        alpha = both(a, w);
    return both(r, w) | both(g, w) | both(b, w) | alpha | (fill | fill << 16);
}

// Plain loop over adjacent pixels, also used for the leading and trailing pixels that the paired
// and SSE2 loops leave over. A count of zero writes nothing.
template <int S, int D>
void ConvertPixels(uint8_t* dst, const uint8_t* src, int count)
{
    constexpr int sb = kLayouts[S].bytes, db = kLayouts[D].bytes;
    for (int i = 0; i < count; ++i)
        StorePixel<db>(dst + i * db, ConvertStandardPixel<S, D>(LoadPixel<sb>(src + i * sb)));
}

// Between 16-bit layouts, two pixels per 32-bit load and store when both rows
// have the same alignment modulo 4 bytes.
template <int S, int D>
void ConvertPairedRow(uint8_t* dst, const uint8_t* src, int count)
{
    // The exclusive or compares the low two address bits. If they differ, no leading pixel could
    // align both rows at once, so the row goes pixel by pixel.
    if (((reinterpret_cast<uintptr_t>(dst) ^ reinterpret_cast<uintptr_t>(src)) & 3) != 0)
    {
        ConvertPixels<S, D>(dst, src, count);
        return;
    }
    int i = 0;
    // One pixel moves both pointers from 2 to 0 modulo 4. Four pixels starting there run as one
    // single, one pair and one single. The count test keeps an empty row from being written.
    if ((reinterpret_cast<uintptr_t>(src) & 3) != 0 && count > 0)
    {
        ConvertPixels<S, D>(dst, src, 1);
        i = 1;
    }
    for (; i + 1 < count; i += 2)
    {
        uint32_t pair;
        // Copying through memcpy keeps the word access within the aliasing rules and valid at odd
        // addresses too.
        std::memcpy(&pair, src + i * 2, 4);
        pair = ConvertStandardPair<S, D>(pair);
        std::memcpy(dst + i * 2, &pair, 4);
    }
    if (i < count)
        ConvertPixels<S, D>(dst + i * 2, src + i * 2, 1);
}

#if defined(__SSE2__)
// BGRA32 to RGB565, eight pixels at a time: the same shifts and masks on
// 32-bit lanes, then the lanes sign-extended from 16 bits so that the
// saturating pack keeps them exactly. Returns the pixels it converted.
int ConvertBGRA32ToRGB565Wide(uint8_t* dst, const uint8_t* src, int count)
{
    const __m128i red = _mm_set1_epi32(0xF800), green = _mm_set1_epi32(0x07E0), blue = _mm_set1_epi32(0x001F);
    auto convert = [&](__m128i p) {
        const __m128i v = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 8), red),
                                                    _mm_and_si128(_mm_srli_epi32(p, 5), green)),
                                       _mm_and_si128(_mm_srli_epi32(p, 3), blue));
        // White packs to 0xFFFF. As the positive number 65535 the signed pack would clamp it to
        // 0x7FFF; sign-extended to -1 it comes out as 0xFFFF.
        return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
    };
    int i = 0;
    // Takes whole groups of eight only, so no load or store passes the end of the row. For 21
    // pixels it returns 16 and StandardRow converts the last 5.
    for (; i + 8 <= count; i += 8)
    {
        const __m128i a = convert(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4)));
        const __m128i b = convert(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4 + 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 2), _mm_packs_epi32(a, b));
    }
    return i;
}
#endif

// Without Point, destination pixel i comes from source pixel i and the span's x start and step are
// not read. With Point they select the source column, and neither the paired nor the SSE2 path
// applies, since the source pixels need not be adjacent.
template <int S, int D, bool Point>
void StandardRow(const PixelConverter&, const BlitSpan& span)
{
#if defined(__SSE2__)
    if constexpr (S == kStandardBGRA32 && D == kStandardRGB565 && !Point)
    {
        const int done = ConvertBGRA32ToRGB565Wide(span.destination, span.source, span.count);
        ConvertPixels<S, D>(span.destination + done * 2, span.source + done * 4, span.count - done);
        return;
    }
#endif
    constexpr int sb = kLayouts[S].bytes, db = kLayouts[D].bytes;
    if constexpr (Point)
    {
        uint32_t x = span.xStart;
        for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
            StorePixel<db>(span.destination + i * db,
                           ConvertStandardPixel<S, D>(LoadPixel<sb>(span.source + (x >> 16) * sb)));
    }
    else if constexpr (sb == 2 && db == 2)
        ConvertPairedRow<S, D>(span.destination, span.source, span.count);
    else
        ConvertPixels<S, D>(span.destination, span.source, span.count);
}

template <int B>
void PointCopyRow(const PixelConverter&, const BlitSpan& span)
{
    // A 16.16 column position: start 0x8000 with step 0x20000 reads columns 0, 2, 4. Nothing is
    // checked against the row's width, so the span must keep every position inside it.
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
        StorePixel<B>(span.destination + i * B, LoadPixel<B>(span.source + (x >> 16) * B));
}

template <bool Luminance>
inline uint32_t ConvertGenericPixel(const PixelConverter& c, uint32_t p)
{
    if constexpr (Luminance)
    {
        // The three colour records must yield table indexes here, not destination bits. The grey
        // sum is then put in place by the separate luminance record.
        const GreyscaleWeight* w = g_GreyscaleWeights;
        const uint32_t lum = uint32_t(w[c.red.Apply(p)].red) + w[c.green.Apply(p)].green + w[c.blue.Apply(p)].blue;
        return c.luminance.Apply(lum) | c.alpha.Apply(p) | c.alphaFill;
    }
    else
        return c.red.Apply(p) | c.green.Apply(p) | c.blue.Apply(p) | c.alpha.Apply(p) | c.alphaFill;
}

// The converter must have been set up for the same pixel sizes and the same Luminance choice, as
// nothing here checks that its shifts fit.
template <int SB, int DB, bool Luminance, bool Point>
void GenericRow(const PixelConverter& c, const BlitSpan& span)
{
    uint32_t x = span.xStart;
    for (int i = 0; i < span.count; ++i, x += uint32_t(span.xStep))
    {
        const uint8_t* from = span.source + (Point ? (x >> 16) : uint32_t(i)) * SB;
        StorePixel<DB>(span.destination + i * DB, ConvertGenericPixel<Luminance>(c, LoadPixel<SB>(from)));
    }
}

// Tables of instantiations, built from index sequences.
template <int S, bool Point, int... D>
constexpr void FillStandardRow(BlitRowRoutine (&row)[kStandardPixelFormatCount], std::integer_sequence<int, D...>)
{
    ((row[D] = S == D ? nullptr : &StandardRow<S, D, Point>), ...);
}

// Wraps the array because a function cannot return a bare array, and MakeStandardTable returns it
// by value.
struct StandardRoutineTable
{
    BlitRowRoutine routines[kStandardPixelFormatCount][kStandardPixelFormatCount] = {};
};

template <bool Point, int... S>
constexpr StandardRoutineTable MakeStandardTable(std::integer_sequence<int, S...>)
{
    StandardRoutineTable table;
    (FillStandardRow<S, Point>(table.routines[S], std::make_integer_sequence<int, kStandardPixelFormatCount>()), ...);
    return table;
}

// The first index is the source layout, the second the destination. The diagonal is null, since
// equal layouts need no conversion.
constexpr auto kStandardRoutines = MakeStandardTable<false>(std::make_integer_sequence<int, kStandardPixelFormatCount>());
constexpr auto kStandardPointRoutines = MakeStandardTable<true>(std::make_integer_sequence<int, kStandardPixelFormatCount>());

// Rows stand for source sizes of 1 to 4 bytes and columns for destination sizes, hence the minus
// one in the lookup.
template <bool Luminance, bool Point>
constexpr BlitRowRoutine kGenericRoutines[4][4] = {
    { &GenericRow<1, 1, Luminance, Point>, &GenericRow<1, 2, Luminance, Point>, &GenericRow<1, 3, Luminance, Point>, &GenericRow<1, 4, Luminance, Point> },
    { &GenericRow<2, 1, Luminance, Point>, &GenericRow<2, 2, Luminance, Point>, &GenericRow<2, 3, Luminance, Point>, &GenericRow<2, 4, Luminance, Point> },
    { &GenericRow<3, 1, Luminance, Point>, &GenericRow<3, 2, Luminance, Point>, &GenericRow<3, 3, Luminance, Point>, &GenericRow<3, 4, Luminance, Point> },
    { &GenericRow<4, 1, Luminance, Point>, &GenericRow<4, 2, Luminance, Point>, &GenericRow<4, 3, Luminance, Point>, &GenericRow<4, 4, Luminance, Point> },
};

bool ValidBytes(int bytes)
{
    return bytes >= 1 && bytes <= 4;
}
}

using namespace blitconversion_detail;

BlitRowRoutine GetPointCopyRoutine(int bytesPerPixel)
{
    static constexpr BlitRowRoutine kRoutines[4] = { &PointCopyRow<1>, &PointCopyRow<2>, &PointCopyRow<3>, &PointCopyRow<4> };
    return ValidBytes(bytesPerPixel) ? kRoutines[bytesPerPixel - 1] : nullptr;
}

BlitRowRoutine GetStandardConversionRoutine(int sourceStandard, int destinationStandard, bool pointSample)
{
    // Checked before the table is touched, so an index such as -1 gives null, as two equal layouts
    // do.
    if (sourceStandard < 0 || sourceStandard >= kStandardPixelFormatCount || destinationStandard < 0
        || destinationStandard >= kStandardPixelFormatCount)
        return nullptr;
    return (pointSample ? kStandardPointRoutines : kStandardRoutines).routines[sourceStandard][destinationStandard];
}

BlitRowRoutine GetGenericConversionRoutine(int sourceBytes, int destinationBytes, bool luminanceDestination,
                                           bool pointSample)
{
    if (!ValidBytes(sourceBytes) || !ValidBytes(destinationBytes))
        return nullptr;
    const int s = sourceBytes - 1, d = destinationBytes - 1;
    if (luminanceDestination)
        return pointSample ? kGenericRoutines<true, true>[s][d] : kGenericRoutines<true, false>[s][d];
    return pointSample ? kGenericRoutines<false, true>[s][d] : kGenericRoutines<false, false>[s][d];
}
