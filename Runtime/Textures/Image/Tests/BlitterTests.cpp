/*
 * Checks the blitter at two levels. The exhaustive test fetches row routines from a PixelConverter
 * and runs them directly over packed pixel values, comparing each dedicated routine with the
 * generic channel rule; RunRoutine, Generic, SourceValues and ReplicatedAlpha serve that
 * comparison. The remaining tests go through whole surfaces with small hand-made images, so they
 * also cover format choice, clipping, row strides and refusals. Destinations are usually
 * pre-filled with a marker byte, which makes a pixel that was left alone distinguishable from one
 * that was written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Textures/Image/BlitRoutines.h"
#include "Runtime/Textures/Image/Blitter.h"
#include "Runtime/Textures/Image/PixelAccess.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace blittertests
{
// Assembles the low byte first, matching how the integer layouts' masks apply. A 3-byte pixel
// leaves bits 24 to 31 zero, so { 1, 2, 3 } loads as 0x030201.
uint32_t Load(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// The inverse of Load. Bits above the pixel size are dropped, so a value survives the round trip
// only if it fits in the given bytes.
void Store(uint8_t* p, int bytes, uint32_t v)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Converts the values with a routine, reading pixel i (or, point sampled, the same through 16.16 steps).
std::vector<uint32_t> RunRoutine(const PixelConverter& c, const std::vector<uint32_t>& values, bool point)
{
    // The buffers are packed with no row padding, so the byte offset of pixel i is i times the
    // pixel size on either side.
    const int sb = c.sourceFormat.BytesPerPixel(), db = c.destinationFormat.BytesPerPixel();
    std::vector<uint8_t> in(values.size() * sb), out(values.size() * db);
    for (size_t i = 0; i < values.size(); ++i)
        Store(&in[i * sb], sb, values[i]);
    // A single row is converted, so both source pointers name the same row and no vertical
    // blending can enter the result.
    BlitSpan span;
    span.source = span.nextSource = in.data();
    span.destination = out.data();
    span.count = int(values.size());
    // In 16.16 steps pixel i is read at 0x8000 + i * 0x10000, whose integer part is i. Starting at
    // half a pixel keeps both modes reading the same pixels, so their results can be checked
    // against one rule.
    span.xStart = point ? 0x8000 : 0;
    span.xStep = point ? 0x10000 : 0;
    c.routine(c, span);
    std::vector<uint32_t> result(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        result[i] = Load(&out[i * db], db);
    return result;
}

// Builds the reference converter by hand instead of through Setup, which would pick the dedicated
// routine. Both formats must be in place before the channel rule is derived, because the rule is
// computed from the converter itself.
PixelConverter Generic(int destination, int source, bool point)
{
    PixelConverter c;
    c.destinationFormat = GetStandardPixelFormat(destination);
    c.sourceFormat = GetStandardPixelFormat(source);
    SetupGenericChannelRule(c);
    c.routine = GetGenericConversionRoutine(c.sourceFormat.BytesPerPixel(), c.destinationFormat.BytesPerPixel(),
                                            c.destinationFormat.Has(kPixelFormatLuminance), point);
    return c;
}

// The alpha the dedicated routine replicates instead of zero-filling, or -1.
int64_t ReplicatedAlpha(int source, int destination, uint32_t pixel)
{
    // One alpha bit becomes four equal bits: a set bit gives 0xF000 here, where zero-filling would
    // give 0x8000.
    if (source == kStandardARGB1555 && destination == kStandardARGB4444)
        return (pixel & 0x8000) ? 0xF000 : 0;
    if (source == kStandardARGB1555 && destination == kStandardBGRA32)
        return (pixel & 0x8000) ? 0xFF000000u : 0;
    // Multiplying a nibble by 0x11 repeats it, so 0xA becomes 0xAA. Widening to 64 bits before the
    // shift keeps a high alpha positive; otherwise it could be mistaken for the -1 that means no
    // replication.
    if (source == kStandardARGB4444 && destination == kStandardBGRA32)
        return int64_t(((pixel >> 12) & 0xF) * 0x11u) << 24;
    return -1;
}

// One- and two-byte layouts are covered exhaustively, at most 65536 values. Larger pixels get
// 100000 pseudo-random values from a fixed seed, so a failure repeats on the next run, plus the
// all-ones and all-zero pixels that random picks would probably miss.
std::vector<uint32_t> SourceValues(int source)
{
    const int bytes = GetStandardPixelFormat(source).BytesPerPixel();
    std::vector<uint32_t> values;
    if (bytes <= 2)
    {
        for (uint32_t v = 0; v < (1u << (8 * bytes)); ++v)
            values.push_back(v);
        return values;
    }
    std::mt19937 random(1234);
    const uint32_t mask = bytes == 3 ? 0xFFFFFFu : 0xFFFFFFFFu;
    for (int i = 0; i < 100000; ++i)
        values.push_back(random() & mask);
    values.push_back(mask);
    values.push_back(0);
    return values;
}

TEST(Blitter, DedicatedRoutinesEqualTheGenericRuleExceptReplicatedAlpha)
{
    // The loops below call the routines without going through BlitSurface, so this empty blit has
    // to come first; conversions to greyscale depend on the weights it fills.
    PixelSurface none;
    BlitSurface(none, none, kBlitNone);  // fills the greyscale weights
    for (int s = 0; s < kStandardPixelFormatCount; ++s)
    {
        const std::vector<uint32_t> values = SourceValues(s);
        for (int d = 0; d < kStandardPixelFormatCount; ++d)
        {
            // Equal layouts need no channel conversion, so there is no dedicated conversion to
            // compare.
            if (s == d)
                continue;
            for (bool point : { false, true })
            {
                PixelConverter dedicated;
                dedicated.Setup(GetStandardPixelFormat(d), GetStandardPixelFormat(s),
                                point ? kConvertFormat | kConvertScale : kConvertFormat);
                ASSERT_NE(dedicated.routine, nullptr);
                const std::vector<uint32_t> got = RunRoutine(dedicated, values, point);
                const std::vector<uint32_t> want = RunRoutine(Generic(d, s, point), values, point);
                const uint32_t alphaMask = GetStandardPixelFormat(d).alphaMask;
                int failures = 0;
                // Stops after three mismatches for each pair and mode, so one broken routine does
                // not flood the log with thousands of lines.
                for (size_t i = 0; i < values.size() && failures < 3; ++i)
                {
                    const int64_t replicated = ReplicatedAlpha(s, d, values[i]);
                    // A negative value means the generic result stands as it is. Otherwise its
                    // colour bits are kept and just the alpha bits are replaced, so a colour
                    // difference still fails even where alpha is allowed to differ.
                    const uint32_t expected = replicated < 0 ? want[i] : ((want[i] & ~alphaMask) | uint32_t(replicated));
                    if (got[i] != expected)
                    {
                        ++failures;
                        ADD_FAILURE() << "standard " << s << " to " << d << (point ? " point" : "") << " pixel 0x"
                                      << std::hex << values[i] << ": 0x" << got[i] << " instead of 0x" << expected;
                    }
                }
            }
        }
    }
}

// One pixel between texture formats through the whole blit.
std::vector<uint8_t> BlitOne(int from, std::vector<uint8_t> source, int to, size_t destinationBytes)
{
    // The marker value lets the refusal checks tell an untouched destination from one that was
    // cleared. The row size is simply the vector size because there is a single row.
    std::vector<uint8_t> destination(destinationBytes, 0xCD);
    const PixelSurface in(1, 1, int(source.size()), GetTextureFormatPixelFormat(from), source.data());
    const PixelSurface out(1, 1, int(destination.size()), GetTextureFormatPixelFormat(to), destination.data());
    BlitSurface(out, in, kBlitNone);
    return destination;
}

// A non-zero toTextureFormat selects the destination layout and to is then ignored; zero selects
// the standard layout to. Four destination bytes hold the largest layout used here, and the result
// is cut to the real pixel size before comparing.
std::vector<uint8_t> BlitOneStandard(int from, std::vector<uint8_t> source, int to, int toTextureFormat)
{
    std::vector<uint8_t> destination(4, 0xCD);
    const PixelSurface in(1, 1, 4, GetStandardPixelFormat(from), source.data());
    const PixelSurface out(1, 1, 4, toTextureFormat ? GetTextureFormatPixelFormat(toTextureFormat) : GetStandardPixelFormat(to),
                           destination.data());
    BlitSurface(out, in, kBlitNone);
    destination.resize(size_t(out.format.BytesPerPixel()));
    return destination;
}

TEST(Blitter, ConversionExamples)
{
    // White loses one level on the way to grey. Truncating 255 x 0.299, 255 x 0.587 and 255 x
    // 0.114 separately gives 76 + 149 + 29 = 254, while the reverse direction copies grey into
    // three colours and fills alpha.
    EXPECT_EQ(BlitOneStandard(kStandardBGRA32, { 255, 255, 255, 255 }, kStandardL8, 0), std::vector<uint8_t>({ 254 }));
    EXPECT_EQ(BlitOneStandard(kStandardL8, { 200 }, kStandardBGRA32, 0), std::vector<uint8_t>({ 200, 200, 200, 255 }));
    // ARGB1555 with its alpha bit: replicated into BGRA32, zero-filled into RGBA32 (not standard).
    EXPECT_EQ(BlitOneStandard(kStandardARGB1555, { 0x00, 0x80 }, kStandardBGRA32, 0)[3], 0xFF);
    // The same source pixel gives 0x80 here and 0xFF above, because the channel order of the
    // destination decides whether a dedicated routine is used. The ARGB4444 pair below differs in
    // the same way.
    EXPECT_EQ(BlitOneStandard(kStandardARGB1555, { 0x00, 0x80 }, 0, kTexFormatRGBA32)[3], 0x80);
    EXPECT_EQ(BlitOneStandard(kStandardARGB4444, { 0x00, 0xF0 }, kStandardBGRA32, 0)[3], 0xFF);
    EXPECT_EQ(BlitOneStandard(kStandardARGB4444, { 0x00, 0xF0 }, 0, kTexFormatRGBA32)[3], 0xF0);
    // A source without alpha yields full alpha, seen in the upper nibble of the second byte.
    EXPECT_EQ(BlitOneStandard(kStandardBGR24, { 1, 2, 3 }, kStandardARGB4444, 0)[1] >> 4, 0xF);
    // ARGB4444 red 0xA widens to 0xA0 before the weights: 0xA0 x 0.299 truncated.
    EXPECT_EQ(BlitOneStandard(kStandardARGB4444, { 0x00, 0x0A }, kStandardL8, 0), std::vector<uint8_t>({ 47 }));
    // Blue 31 is shifted up to 31 << 3 = 0xF8 with its low bits left zero, and the missing alpha
    // becomes 0xFF.
    EXPECT_EQ(BlitOne(kTexFormatRGB565, { 0x1F, 0x00 }, kTexFormatBGRA32, 4), std::vector<uint8_t>({ 0xF8, 0, 0, 0xFF }));
    // Alpha8 has no colour channels, so colours come out black; its value survives only where the
    // destination has alpha, as the next check shows.
    EXPECT_EQ(BlitOne(kTexFormatAlpha8, { 0x7F }, kTexFormatRGB24, 3), std::vector<uint8_t>({ 0, 0, 0 }));
    EXPECT_EQ(BlitOne(kTexFormatAlpha8, { 0x7F }, kTexFormatBGRA32, 4), std::vector<uint8_t>({ 0, 0, 0, 0x7F }));
    // A format of no kind on either side leaves the destination as it was.
    EXPECT_EQ(BlitOne(kTexFormatDXT1, { 1, 2, 3, 4 }, kTexFormatRGBA32, 4), std::vector<uint8_t>(4, 0xCD));
    EXPECT_EQ(BlitOne(kTexFormatRGBA32, { 1, 2, 3, 4 }, 0, 4), std::vector<uint8_t>(4, 0xCD));
}

// Pairs of 16-bit pixels: every leading and trailing alignment gives each pixel its own alpha.
TEST(Blitter, PairedSixteenBitRowsKeepEachPixelsAlphaAtEveryAlignment)
{
    // These layouts are two bytes wide, so offsets of 0 and 2 bytes move a row by half a 4-byte
    // word. Trying them independently on both sides also covers rows whose source and destination
    // are misaligned relative to each other.
    const int pairs[][2] = { { kStandardARGB1555, kStandardARGB4444 }, { kStandardARGB4444, kStandardARGB1555 },
                             { kStandardRGB565, kStandardARGB1555 }, { kStandardARGB1555, kStandardRGB565 } };
    for (const auto& pair : pairs)
        for (int sourceOffset : { 0, 2 })
            for (int destinationOffset : { 0, 2 })
                for (int count : { 1, 2, 5, 8 })
                {
                    std::vector<uint32_t> values;
                    // Bit 15 alternates so that neighbours differ in their alpha or top colour
                    // bit: the first two values are 0x1234 and 0xA468. Swapping or sharing that
                    // bit within a pair would therefore show.
                    for (int i = 0; i < count; ++i)
                        values.push_back((i % 2 ? 0x8000u : 0u) | (uint32_t(0x1234 * (i + 1)) & 0x7FFF));
                    // The longest row ends at byte 2 + 8 * 2 = 18 of 36. Output and expectation
                    // start with the same marker, so comparing the whole buffers also catches
                    // writes before or after the row.
                    std::vector<uint8_t> in(32 + 4, 0), out(32 + 4, 0xAB), expected(32 + 4, 0xAB);
                    for (int i = 0; i < count; ++i)
                        Store(&in[sourceOffset + 2 * i], 2, values[i]);
                    const PixelSurface from(count, 1, 64, GetStandardPixelFormat(pair[0]), in.data() + sourceOffset);
                    const PixelSurface to(count, 1, 64, GetStandardPixelFormat(pair[1]), out.data() + destinationOffset);
                    BlitSurface(to, from, kBlitNone);
                    for (int i = 0; i < count; ++i)
                    {
                        // The expected value comes from a blit of one pixel, which has no
                        // neighbour to be paired with.
                        const std::vector<uint8_t> single =
                            BlitOneStandard(pair[0], { uint8_t(values[i]), uint8_t(values[i] >> 8), 0, 0 }, pair[1], 0);
                        expected[destinationOffset + 2 * i] = single[0];
                        expected[destinationOffset + 2 * i + 1] = single[1];
                    }
                    EXPECT_EQ(out, expected) << pair[0] << " to " << pair[1] << " offsets " << sourceOffset << ","
                                             << destinationOffset << " count " << count;
                }
}

TEST(Blitter, NoneCopiesTheOverlapAndBilinearBetweenFormatsEqualsPoint)
{
    // The source bytes run from 1 to 18 and so never equal the 0xEE marker.
    std::vector<uint8_t> source(3 * 3 * 2), destination(5 * 2 * 2, 0xEE);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i + 1);
    const PixelFormat rgb565 = GetTextureFormatPixelFormat(kTexFormatRGB565);
    BlitSurface(PixelSurface(5, 2, 10, rgb565, destination.data()), PixelSurface(3, 3, 6, rgb565, source.data()), kBlitNone);
    // Here x counts bytes, not pixels. The overlap is 3 pixels by 2 rows, so the first 6 bytes of
    // each 10-byte row come from the source and the other 4 stay marked.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(destination[y * 10 + x], x < 6 ? source[y * 6 + x] : 0xEE) << x << "," << y;

    std::vector<uint8_t> big(8 * 8 * 4);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 7);
    std::vector<uint8_t> point(3 * 5 * 2), bilinear(3 * 5 * 2);
    const PixelSurface from(8, 8, 32, GetTextureFormatPixelFormat(kTexFormatBGRA32), big.data());
    // Both calls change size and format together. Asking for bilinear filtering then gives the
    // point-sampled result, so callers wanting smooth scaling must convert in a separate step.
    BlitSurface(PixelSurface(3, 5, 6, rgb565, point.data()), from, kBlitPoint);
    BlitSurface(PixelSurface(3, 5, 6, rgb565, bilinear.data()), from, kBlitBilinear);
    EXPECT_EQ(point, bilinear);
}

TEST(Blitter, BlitAtClipsAndFlipKeepsTheMiddleRow)
{
    const PixelFormat l8 = GetTextureFormatPixelFormat(kTexFormatAlpha8);
    std::vector<uint8_t> source = { 1, 2, 3, 4, 5, 6 };  // 3 x 2
    std::vector<uint8_t> destination(4 * 3, 0);
    const PixelSurface to(4, 3, 4, l8, destination.data());
    // Placing the image at x = -1 drops its first column: 2, 3 land at the start of row 1 and 5, 6
    // at the start of row 2.
    BlitSurfaceAt(to, -1, 1, PixelSurface(3, 2, 3, l8, source.data()));
    EXPECT_EQ(destination, std::vector<uint8_t>({ 0, 0, 0, 0, 2, 3, 0, 0, 5, 6, 0, 0 }));
    const std::vector<uint8_t> before = destination;
    // The first four positions touch an edge without overlapping, for example -3 + 3 = 0. The last
    // two are the extreme ints, where adding the width or negating the offset would overflow. The
    // smallest int is spelled as a subtraction because its magnitude does not fit an int literal.
    const int misses[][2] = { { 4, 0 }, { -3, 0 }, { 0, 3 }, { 0, -2 }, { 2147483647, 0 }, { -2147483647 - 1, 0 } };
    for (const auto& miss : misses)
        BlitSurfaceAt(to, miss[0], miss[1], PixelSurface(3, 2, 3, l8, source.data()));
    EXPECT_EQ(destination, before);

    // With an odd number of rows the middle one is its own partner and must stay put.
    std::vector<uint8_t> rows = { 1, 1, 2, 2, 3, 3 };
    FlipSurfaceVertically(PixelSurface(2, 3, 2, l8, rows.data()));
    EXPECT_EQ(rows, std::vector<uint8_t>({ 3, 3, 2, 2, 1, 1 }));
    // Bytes within a row keep their order, so a flip must not reverse the channels of a 3-byte
    // pixel.
    std::vector<uint8_t> rgb = { 1, 2, 3, 4, 5, 6 };
    FlipSurfaceVertically(PixelSurface(1, 2, 3, GetTextureFormatPixelFormat(kTexFormatRGB24), rgb.data()));
    EXPECT_EQ(rgb, std::vector<uint8_t>({ 4, 5, 6, 1, 2, 3 }));
    // The all-zero layout has no pixel size, so the flip leaves the memory alone even though the
    // surface has a size and a pointer.
    std::vector<uint8_t> untouched = { 1, 2, 3, 4 };
    FlipSurfaceVertically(PixelSurface(1, 2, 2, PixelFormat(), untouched.data()));
    EXPECT_EQ(untouched, std::vector<uint8_t>({ 1, 2, 3, 4 }));
}
}
