/*
 * Verifies scaling and float conversion down to exact values. It checks the 16.16 mappings from
 * destination to source positions, then drives the dedicated bilinear routines one pixel at a time
 * against a plain restatement of their formula, and finally blits whole images through
 * BlitSurface. Half-float conversion is tested over the complete 16-bit range, and the float
 * surface tests cover channel order, clamping, strides and refused combinations. Truncation and
 * weight precision belong to the expected results, so a more accurate calculation would fail here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Textures/Image/BlitRoutines.h"
#include "Runtime/Textures/Image/Blitter.h"
#include "Runtime/Textures/Image/HalfFloat.h"
#include "Runtime/Textures/Image/ImageScaling.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace imagescalingtests
{
// Scales a single greyscale row, so the outputs depend on the horizontal mapping and the filter
// alone.
std::vector<uint8_t> ScaleRow(const std::vector<uint8_t>& row, int width, int filter)
{
    std::vector<uint8_t> source = row, destination(size_t(width), 0);
    const PixelFormat l8 = GetStandardPixelFormat(kStandardL8);
    BlitSurface(PixelSurface(width, 1, width, l8, destination.data()),
                PixelSurface(int(source.size()), 1, int(source.size()), l8, source.data()), filter);
    return destination;
}

TEST(ImageScaling, MappingsAndTheirExamples)
{
    // Halving samples at 0.5 and 2.5, midway between neighbours, which gives 15 and 35.
    EXPECT_EQ(ScaleRow({ 10, 20, 30, 40 }, 2, kBlitBilinear), std::vector<uint8_t>({ 15, 35 }));
    // The step of 0x5555 gives weights 0, 85, 170 and 255 out of 256, so 255 is scaled to 0, 84,
    // 169 and 254. The end value is not quite reached because the last position is 0xFFFF, just
    // short of the second pixel.
    EXPECT_EQ(ScaleRow({ 0, 255 }, 4, kBlitBilinear), std::vector<uint8_t>({ 0, 84, 169, 254 }));
    // Point sampling starts half a step in: positions 1 and 3 hold 2 and 4, and reducing five
    // pixels to one reads position 2.5, which holds 3.
    EXPECT_EQ(ScaleRow({ 1, 2, 3, 4 }, 2, kBlitPoint), std::vector<uint8_t>({ 2, 4 }));
    EXPECT_EQ(ScaleRow({ 1, 2, 3, 4, 5 }, 1, kBlitPoint), std::vector<uint8_t>({ 3 }));
    EXPECT_EQ(ScaleRow({ 10, 20, 30, 40 }, 1, kBlitBilinear), std::vector<uint8_t>({ 25 }));

    uint32_t start;
    int32_t step;
    ComputeBilinearMapping(5, 1, start, step);
    // A single output pixel is taken from the centre: 0x28000 - 0x8000 = 0x20000, exactly the
    // third of five pixels.
    EXPECT_EQ(start, uint32_t((5 << 15) - 0x8000));
    ComputeBilinearMapping(1, 1, start, step);
    // With one pixel on both sides there is no distance to cover.
    EXPECT_EQ(step, 0);
    ComputeBilinearMapping(2, 4, start, step);
    // Enlarging spreads the first and last outputs over the source ends: one source interval over
    // three output intervals is 0x10000 / 3, truncated.
    EXPECT_EQ(step, 0x5555);
    ComputePointMapping(4, 2, start, step);
    // The step is 4 / 2 = 2 pixels and the start is half of it.
    EXPECT_EQ(start, 0x10000u);
    EXPECT_EQ(step, 0x20000);
}

// The formula at p bits of weight, per channel of the given bit widths and positions.
uint32_t Reference(const uint32_t p[4], uint32_t fx, uint32_t fy, int bits, const int (*channels)[2], int count)
{
    // The fraction keeps just its top bits. At 5 bits, 0xC000 becomes 24 of 32; the largest
    // fraction becomes 31, so the second sample can never take the full weight.
    const uint32_t wx = fx >> (16 - bits), wy = fy >> (16 - bits), w = 1u << bits;
    uint32_t out = 0;
    for (int k = 0; k < count; ++k)
    {
        const int shift = channels[k][0];
        const uint32_t mask = (1u << channels[k][1]) - 1;
        auto c = [&](uint32_t v) { return (v >> shift) & mask; };
        // Each row is blended and truncated before the rows are blended together. Delaying the
        // truncation to the end could change the lowest bit.
        const uint32_t top = (c(p[0]) * (w - wx) + c(p[1]) * wx) >> bits;
        const uint32_t bottom = (c(p[2]) * (w - wx) + c(p[3]) * wx) >> bits;
        out |= ((top * (w - wy) + bottom * wy) >> bits) << shift;
    }
    return out;
}

TEST(ImageScaling, DedicatedBilinearRoutinesFollowTheFormulaAtTheirPrecision)
{
    struct Layout
    {
        int standard, bits;
        // Each entry is a channel's lowest bit and its width.
        int channels[4][2];
        int count;
        uint32_t keep;  // bits copied from the top-left sample
    };
    // The weight precision belongs to the layout, not to the channel: RGB565 blends its 6-bit
    // green with 5-bit weights as well. ARGB1555 does not blend its alpha bit but copies it, so it
    // is left out of the channels and listed in keep.
    const Layout layouts[] = {
        { kStandardL8, 8, { { 0, 8 } }, 1, 0 },
        { kStandardRGB565, 5, { { 11, 5 }, { 5, 6 }, { 0, 5 } }, 3, 0 },
        { kStandardBGR24, 8, { { 16, 8 }, { 8, 8 }, { 0, 8 } }, 3, 0 },
        { kStandardARGB1555, 5, { { 10, 5 }, { 5, 5 }, { 0, 5 } }, 3, 0x8000 },
        { kStandardARGB4444, 4, { { 12, 4 }, { 8, 4 }, { 4, 4 }, { 0, 4 } }, 4, 0 },
        { kStandardBGRA32, 8, { { 24, 8 }, { 16, 8 }, { 8, 8 }, { 0, 8 } }, 4, 0 },
    };
    // Written as 32-bit patterns and cut to each layout's pixel size below. They include full
    // contrast between neighbours, where a carry from one channel into the next would show.
    const uint32_t rows[][4] = { { 0, 0xFFFFFFFF, 0x12345678, 0x9ABCDEF0 }, { 0x7FFF, 0x8000, 0xF0F0F0F0, 0x0F0F0F0F },
                                 { 0xFFFFFFFF, 0xFFFFFFFF, 0, 0 }, { 0x00FF00FF, 0xFF00FF00, 0x80808080, 0x7F7F7F7F } };
    // These cover no weight, a fraction too small to count at any tested precision, exactly one
    // step at 5 bits (0x0800), both sides of one half, and the maximum.
    const uint32_t fractions[] = { 0, 1, 0x0800, 0x7FFF, 0x8000, 0xC000, 0xFFFF };
    for (const Layout& layout : layouts)
    {
        const PixelFormat format = GetStandardPixelFormat(layout.standard);
        const int bytes = format.BytesPerPixel();
        // Four bytes are treated apart because shifting a 32-bit value by 32 is undefined.
        const uint32_t pixelMask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
        PixelConverter c;
        c.Setup(format, format, kConvertScale | kConvertBilinear);
        ASSERT_NE(c.routine, nullptr);
        for (const auto& row : rows)
            for (uint32_t fx : fractions)
                for (uint32_t fy : fractions)
                {
                    const uint32_t p[4] = { row[0] & pixelMask, row[1] & pixelMask, row[2] & pixelMask, row[3] & pixelMask };
                    // Eight bytes hold two neighbouring pixels of up to four bytes each, which is
                    // what one bilinear sample reads from a row.
                    uint8_t top[8] = {}, bottom[8] = {}, out[4] = {};
                    std::memcpy(top, &p[0], size_t(bytes));
                    std::memcpy(top + bytes, &p[1], size_t(bytes));
                    std::memcpy(bottom, &p[2], size_t(bytes));
                    std::memcpy(bottom + bytes, &p[3], size_t(bytes));
                    BlitSpan span;
                    span.source = top;
                    span.nextSource = bottom;
                    span.destination = out;
                    span.count = 1;
                    // With a single output pixel, the start itself is the horizontal fraction and
                    // no step is needed. The vertical fraction is constant for a row and travels
                    // with the span.
                    span.xStart = fx;
                    span.yFraction = fy;
                    c.routine(c, span);
                    uint32_t got = 0;
                    std::memcpy(&got, out, size_t(bytes));
                    const uint32_t expected = Reference(p, fx, fy, layout.bits, layout.channels, layout.count) | (p[0] & layout.keep);
                    ASSERT_EQ(got, expected) << "standard " << layout.standard << " fx " << fx << " fy " << fy;
                }
    }
}

// Halving a BGRA32 image averages each 2 x 2 square, rows first, truncating: the wide path included.
TEST(ImageScaling, HalvingBGRA32AveragesSquares)
{
    // The output is 19 pixels wide. Being prime, it cannot be split evenly into any smaller group
    // of pixels, so a routine that works in groups must also finish a remainder correctly.
    const int width = 38, height = 4;
    std::vector<uint8_t> source(size_t(width) * height * 4), halved(size_t(width / 2) * (height / 2) * 4);
    // The i >> 3 term disturbs the regular progression, so neighbouring pixels do not differ by
    // one constant amount.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t((i * 97 + (i >> 3) * 31) & 0xFF);
    const PixelFormat bgra = GetStandardPixelFormat(kStandardBGRA32);
    BlitSurface(PixelSurface(width / 2, height / 2, width * 2, bgra, halved.data()),
                PixelSurface(width, height, width * 4, bgra, source.data()), kBlitBilinear);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
            for (int k = 0; k < 4; ++k)
            {
                auto at = [&](int sx, int sy) { return int(source[(size_t(sy) * width + sx) * 4 + k]); };
                // Rows are averaged first, so for 1, 2 over 2, 2 the result is (1 + 2) >> 1 = 1,
                // then (1 + 2) >> 1 = 1, although the mean is 1.75.
                const int top = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y)) >> 1;
                const int bottom = (at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) >> 1;
                ASSERT_EQ(halved[(size_t(y) * (width / 2) + x) * 4 + k], (top + bottom) >> 1) << x << "," << y;
            }
}

TEST(HalfFloat, EveryHalfRoundTripsAndTheVectorsHold)
{
    for (uint32_t h = 0; h < 65536; ++h)
    {
        // An exponent of 31 with a non-zero mantissa is not a number, and its exact bits are not
        // required to survive. Infinities have a zero mantissa and remain in the check.
        const bool nan = ((h >> 10) & 31) == 31 && (h & 0x3FF) != 0;
        if (nan || h == 0x8000)  // negative zero comes back as positive zero
            continue;
        ASSERT_EQ(FloatToHalf(HalfToFloat(uint16_t(h))), h) << std::hex << h;
    }
    EXPECT_EQ(FloatToHalf(-0.0f), 0);
    EXPECT_EQ(FloatToHalf(1.0f), 0x3C00);
    // 65504 is the largest finite half. 65520 lies halfway to the next step, 65536, and rounds up
    // to infinity.
    EXPECT_EQ(FloatToHalf(65504.0f), 0x7BFF);
    EXPECT_EQ(FloatToHalf(65520.0f), 0x7C00);
    EXPECT_EQ(FloatToHalf(-1e30f), 0xFC00);
    // 2^-24 is the smallest positive half. 2^-26 is a quarter of it and rounds to zero, and the
    // negative case loses its sign as well.
    EXPECT_EQ(FloatToHalf(std::ldexp(1.0f, -24)), 1);
    EXPECT_EQ(FloatToHalf(std::ldexp(1.0f, -26)), 0);
    EXPECT_EQ(FloatToHalf(-std::ldexp(1.0f, -26)), 0);
    EXPECT_EQ(HalfToFloat(1), std::ldexp(1.0f, -24));
    EXPECT_TRUE(std::isinf(HalfToFloat(0xFC00)) && HalfToFloat(0xFC00) < 0);
}

// The fields follow the ARGBFloat memory order, because the tests hand the struct to the blitter
// as raw bytes. Reordering them would silently change which channel is tested.
struct FloatPixel
{
    float a, r, g, b;
};

TEST(FloatPixelFormats, IntegerAndFloatConversions)
{
    const PixelFormat argbFloat = GetTextureFormatPixelFormat(kTexFormatARGBFloat);
    uint8_t bgra[4] = { 255, 255, 255, 128 };
    FloatPixel out {};
    BlitSurface(PixelSurface(1, 1, 16, argbFloat, reinterpret_cast<uint8_t*>(&out)),
                PixelSurface(1, 1, 4, GetTextureFormatPixelFormat(kTexFormatBGRA32), bgra), kBlitNone);
    // The bit pattern of the float nearest 1/255. The expected values multiply by it as a float so
    // that they can be compared exactly; dividing by 255 may round differently.
    uint32_t oneOver255 = 0x3B808081;
    float scale;
    std::memcpy(&scale, &oneOver255, 4);
    EXPECT_EQ(out.a, 128.0f * scale);
    EXPECT_EQ(out.r, 255.0f * scale);

    // Values are clamped and then rounded: -0.5 gives 0, 0.25 x 255 = 63.75 gives 64, and 1.5
    // gives 255. Alpha has no place in RGB24 and is dropped.
    FloatPixel in = { 0.5f, -0.5f, 0.25f, 1.5f };  // alpha, red, green, blue
    uint8_t rgb[3] = {}, rgba[4] = {};
    const PixelSurface floatSource(1, 1, 16, argbFloat, reinterpret_cast<uint8_t*>(&in));
    BlitSurface(PixelSurface(1, 1, 3, GetTextureFormatPixelFormat(kTexFormatRGB24), rgb), floatSource, kBlitNone);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), std::vector<uint8_t>({ 0, 64, 255 }));
    in = { -0.5f, 0.25f, 1.5f, 0.5f };
    BlitSurface(PixelSurface(1, 1, 3, GetTextureFormatPixelFormat(kTexFormatRGB24), rgb), floatSource, kBlitNone);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), std::vector<uint8_t>({ 64, 255, 128 }));
    // The negative alpha is clamped to 0 in the same way as a colour.
    BlitSurface(PixelSurface(1, 1, 4, GetTextureFormatPixelFormat(kTexFormatRGBA32), rgba), floatSource, kBlitNone);
    EXPECT_EQ(rgba[3], 0);

    // RGBA4444 goes through BGRA32: 0xF widens to 240.
    uint8_t word[2] = { 0xFF, 0xFF };
    BlitSurface(PixelSurface(1, 1, 16, argbFloat, reinterpret_cast<uint8_t*>(&out)),
                PixelSurface(1, 1, 2, GetTextureFormatPixelFormat(kTexFormatRGBA4444), word), kBlitNone);
    EXPECT_EQ(out.g, 240.0f * scale);

    // Padded rows (or a sub-view's rows) step by the pixel size, not by row bytes / width.
    std::vector<float> padded(2 * 4 + 8, 9.0f);
    padded[4] = 1.0f;  // second pixel: alpha 1, red, green, blue 0
    padded[5] = padded[6] = padded[7] = 0.0f;
    uint8_t two[8] = {};
    // Rows are 64 bytes apart but pixels 16. Stepping by 64 / 2 = 32 bytes would read the 9.0
    // filler, which clamps to 255 in each channel instead of the expected 0, 0, 0, 255.
    BlitSurface(PixelSurface(2, 1, 8, GetTextureFormatPixelFormat(kTexFormatRGBA32), two),
                PixelSurface(2, 1, 64, argbFloat, reinterpret_cast<uint8_t*>(padded.data())), kBlitNone);
    EXPECT_EQ(std::vector<uint8_t>(two + 4, two + 8), std::vector<uint8_t>({ 0, 0, 0, 255 }));

    // Float to half reorders channels by colour.
    uint16_t halves[4] = {};
    in = { 1.0f, 0.5f, 0.25f, 2.0f };
    BlitSurface(PixelSurface(1, 1, 8, GetTextureFormatPixelFormat(kTexFormatRGBAHalf), reinterpret_cast<uint8_t*>(halves)),
                floatSource, kBlitNone);
    // The source is stored alpha first and the destination red first, so the 1.0 alpha (0x3C00)
    // moves from the front to the end.
    EXPECT_EQ(std::vector<uint16_t>(halves, halves + 4), std::vector<uint16_t>({ 0x3800, 0x3400, 0x4000, 0x3C00 }));
}

TEST(FloatPixelFormats, RescalingOnlyBetweenFloatLayouts)
{
    LogMessageCapture log;
    const PixelFormat half = GetTextureFormatPixelFormat(kTexFormatRGBAHalf);
    const PixelFormat rgba32 = GetTextureFormatPixelFormat(kTexFormatRGBA32);
    const PixelFormat argbFloat = GetTextureFormatPixelFormat(kTexFormatARGBFloat);
    std::vector<uint16_t> halves(2 * 2 * 4, 0x3C00);
    std::vector<uint8_t> bytes(4 * 4, 0x11);
    // A change of size together with a move from float to integer is refused: the message is
    // logged and the destination keeps its bytes.
    BlitSurface(PixelSurface(1, 1, 4, rgba32, bytes.data()), PixelSurface(2, 2, 16, half, reinterpret_cast<uint8_t*>(halves.data())), kBlitBilinear);
    EXPECT_EQ(bytes, std::vector<uint8_t>(16, 0x11));
    EXPECT_TRUE(log.Contains("Bilinear floating-point blitter is only supported for RGBA float formats"));
    // Cleared so that the next check cannot be met by the earlier message.
    log.Clear();
    std::vector<float> floats(4 * 4, 0.0f);
    // Two float layouts are refused as well if they differ, although the same pair converts at
    // equal size. Scaling needs identical layouts, so convert first and then scale.
    BlitSurface(PixelSurface(1, 1, 16, argbFloat, reinterpret_cast<uint8_t*>(floats.data())),
                PixelSurface(2, 2, 16, half, reinterpret_cast<uint8_t*>(halves.data())), kBlitBilinear);
    EXPECT_TRUE(log.Contains("Bilinear floating-point blitter is not supported for different pixel formats"));
    EXPECT_EQ(floats, std::vector<float>(16, 0.0f));

    // Float surfaces scale bilinearly even when point sampling is asked for.
    const std::vector<float> source = { 0, 0, 0, 0, 1, 2, 3, 4 };  // two pixels in a row
    std::vector<float> scaled(3 * 4, -1.0f);
    BlitSurface(PixelSurface(3, 1, 48, argbFloat, reinterpret_cast<uint8_t*>(scaled.data())),
                PixelSurface(2, 1, 32, argbFloat, reinterpret_cast<uint8_t*>(const_cast<float*>(source.data()))), kBlitPoint);
    // Two pixels spread over three outputs give a step of 0x8000, so the middle one is an even
    // blend. Point sampling would have copied one of the source pixels instead.
    const float middle = float(0x8000) / 65536.0f;
    EXPECT_EQ(scaled, std::vector<float>({ 0, 0, 0, 0, middle, 2 * middle, 3 * middle, 4 * middle, 1, 2, 3, 4 }));
}
}
