/*
 * Checks curve and gradient evaluation against values worked out by hand. Curves are built
 * directly from keys, and where the fast two-segment form matters they first go through a write
 * and a read, because assigning members does not decide that form. The tests then follow a curve
 * through its evaluation paths: keys, fast form, multi-segment form, and the integrals and ranges
 * taken from them. The cubic solver and the packed colour blend are tested on their own with plain
 * numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/MultiSegmentCurve.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
// A curve as read from a file, so that its fast forms are decided as loading decides them.
MinMaxCurve ReadBack(const MinMaxCurve& curve)
{
    std::vector<uint8_t> bytes;
    {
        // CompleteWriting has to run before the bytes are read, so that bytes.size() below covers
        // all the data; the inner scope then ends the writer and its sink.
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().Init(sink);
        curve.TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
    MinMaxCurve result;
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    result.TransferRead(reader);
    reader.GetCachedReader().End();
    return result;
}

// Slopes default to 0, so two keys of equal value give a flat line, while two different values
// ease in and out. A straight line needs its slope passed in.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Fills the members directly and builds no segments, so the result has no fast form until it goes
// through ReadBack.
MinMaxCurve CurveOf(std::vector<Keyframe> keys, float scalar, int state = kMinMaxCurve)
{
    MinMaxCurve curve;
    curve.maxCurve.Assign(keys.data(), keys.data() + keys.size());
    curve.scalar = scalar;
    curve.minMaxState = static_cast<int16_t>(state);
    return curve;
}
}  // namespace

TEST(MinMaxCurve, FreshValueIsOneAndHasNoFastFormWhateverSettersRun)
{
    MinMaxCurve curve;
    EXPECT_EQ(curve.Evaluate(0.5f, 0.5f), 1.0f);
    EXPECT_FALSE(curve.hasFastForm);
    curve.SetScalar(3.0f);
    // Changing the state builds no segments, so the flag has to stay false. The 3 below is the
    // scalar times the 1 that the untouched maxCurve gives.
    curve.minMaxState = kMinMaxCurve;
    EXPECT_FALSE(curve.hasFastForm);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.0f), 3.0f);
}

TEST(MinMaxCurve, TwoFlatKeysGiveOneSegmentWithSplitAtOne)
{
    MinMaxCurve curve = ReadBack(CurveOf({Key(0, 4), Key(1, 4)}, 0.5f));
    ASSERT_TRUE(curve.hasFastForm);
    EXPECT_EQ(curve.fastMax.splitTime, 1.0f);
    // The scalar is already folded into the segment: 0.5 * 4 = 2 sits in the constant term, so
    // evaluating the fast form must not multiply by it again.
    EXPECT_FLOAT_EQ(curve.fastMax.segments[0][3], 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.7f, 0.3f), 2.0f);
}

TEST(MinMaxCurve, MiddleKeySplitsTheFastForm)
{
    // Linear 0 -> 3 over [0, 0.3], then 3 -> 1 over [0.3, 1].
    const float up = 3.0f / 0.3f, down = -2.0f / 0.7f;
    // The slope at the middle key jumps from 10 to about -2.86, which a single cubic cannot
    // follow, so the key's time has to become the split.
    MinMaxCurve curve = ReadBack(CurveOf({Key(0, 0, up, up), Key(0.3f, 3, up, down), Key(1, 1, down, down)}, 1.0f));
    ASSERT_TRUE(curve.hasFastForm);
    EXPECT_FLOAT_EQ(curve.fastMax.splitTime, 0.3f);
    EXPECT_NEAR(curve.fastMax.Evaluate(0.3f), 3.0f, 1e-4f);
    // t 0.31 is x 0.01 of segment 1.
    EXPECT_FLOAT_EQ(curve.fastMax.Evaluate(0.31f), EvaluateCubic(curve.fastMax.segments[1], 0.01f));
    EXPECT_NEAR(curve.fastMax.Evaluate(0.31f), 3.0f + down * 0.01f, 1e-4f);
}

TEST(MinMaxCurve, CurvesOutsideTheFastFormEvaluateThroughTheKeys)
{
    // The first case has three spans between its keys, the second starts after time 0. Both stay
    // close to value = time, so time 0.75 with scalar 2 gives about 1.5.
    const std::vector<std::vector<Keyframe>> cases = {
        {Key(0, 0, 1, 1), Key(0.25f, 0.25f, 1, 1), Key(0.5f, 0.5f, 1, 1), Key(1, 1, 1, 1)},
        {Key(0.001f, 0, 1, 1), Key(1, 1, 1, 1)},
    };
    for (const auto& keys : cases)
    {
        MinMaxCurve curve = ReadBack(CurveOf(keys, 2.0f));
        EXPECT_FALSE(curve.hasFastForm);
        EXPECT_NEAR(curve.Evaluate(0.75f, 0.0f), 2.0f * curve.maxCurve.Evaluate(0.75f), 1e-6f);
        EXPECT_NEAR(curve.Evaluate(0.75f, 0.0f), 1.5f, 1e-3f);
    }
}

TEST(MinMaxCurve, RandomBetweenConstantsReadsTheFirstKeys)
{
    // The values 99, -50 and 70 sit in later keys and would show up if time 0.9 had any influence.
    // Only the first keys count: 2 * 2 = 4 and 10 * 2 = 20, blended by 0.25 to 8.
    MinMaxCurve curve = CurveOf({Key(0, 10), Key(0.5f, 99), Key(1, -50)}, 2.0f, kMinMaxRandomBetweenConstants);
    const Keyframe minKeys[] = {Key(0, 2), Key(1, 70)};
    curve.minCurve.Assign(minKeys, minKeys + 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.9f, 0.25f), 0.75f * 4.0f + 0.25f * 20.0f);
}

TEST(MinMaxCurve, MultiSegmentFormAddsConstantLeadInAndLeadOut)
{
    // Slope 5 is (4 - 1) / 0.6, a straight line between the keys. The factor 2 passed to the build
    // scales it, so the lead-in holds 2, the lead-out 8, and the middle is 2 * 2.5 = 5.
    MinMaxCurve curve = CurveOf({Key(0.2f, 1, 5, 5), Key(0.8f, 4, 5, 5)}, 1.0f);
    MultiSegmentCurve max, min;
    ASSERT_TRUE(curve.CanUseMultiSegment());
    curve.BuildMultiSegmentPair(max, min, 2.0f);
    ASSERT_EQ(max.segmentCount, 3);
    EXPECT_FLOAT_EQ(max.endTime[0], 0.2f);
    EXPECT_FLOAT_EQ(max.endTime[1], 0.8f);
    EXPECT_FLOAT_EQ(max.endTime[2], 1.01f);
    EXPECT_FLOAT_EQ(max.Evaluate(0.1f), 2.0f);
    EXPECT_FLOAT_EQ(max.Evaluate(0.9f), 8.0f);
    EXPECT_NEAR(max.Evaluate(0.5f), 5.0f, 1e-4f);
}

TEST(MinMaxCurve, IntegralsMatchHandValues)
{
    // Constant 2: integral 2t, double integral t².
    MinMaxCurve constant = ReadBack(CurveOf({Key(0, 2), Key(1, 2)}, 1.0f));
    // Integrating rewrites the segments in place, so each integral starts from its own copy of the
    // plain form.
    TwoSegmentCurve integrated = constant.fastMax;
    integrated.Integrate();
    EXPECT_FLOAT_EQ(integrated.EvaluateIntegrated(0.5f), 1.0f);
    TwoSegmentCurve twice = constant.fastMax;
    twice.DoubleIntegrate();
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegrated(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegrated(0.5f), 0.25f);

    // The same through the multi-segment form, and past its end the integrals read 1.
    MultiSegmentCurve multi;
    multi.Build(constant.maxCurve, 1.0f);
    multi.DoubleIntegrate();
    EXPECT_FLOAT_EQ(multi.EvaluateDoubleIntegrated(0.5f), 0.25f);
    EXPECT_EQ(multi.EvaluateDoubleIntegrated(2.0f), 1.0f);

    // A split form: 1 on [0, 0.5), 3 after; double integral at 1 = 0.125 + 0.5*0.5 + 3*0.125.
    MinMaxCurve stepped = ReadBack(CurveOf({Key(0, 1), Key(0.5f, 3, 0, 0), Key(1, 3)}, 1.0f));
    // Keys 1 and 3 with zero slopes would ease between the values. Clearing the three higher
    // coefficients and setting the constant term makes the first segment a true step.
    stepped.fastMax.segments[0][0] = stepped.fastMax.segments[0][1] = stepped.fastMax.segments[0][2] = 0.0f;
    stepped.fastMax.segments[0][3] = 1.0f;
    TwoSegmentCurve steppedTwice = stepped.fastMax;
    steppedTwice.DoubleIntegrate();
    // The first half adds 0.5² / 2 = 0.125, its integral 0.5 carried over the second half adds
    // 0.25, and the second half itself adds 3 * 0.5² / 2 = 0.375.
    EXPECT_FLOAT_EQ(steppedTwice.EvaluateDoubleIntegrated(1.0f), 0.125f + 0.25f + 0.375f);
}

TEST(MinMaxCurve, RangesHoldZeroAndTheCurvesExtremes)
{
    MinMaxCurve negative = ReadBack(CurveOf({Key(0, -3), Key(1, -3)}, 1.0f));
    // The integral starts at 0 and falls to -3 at time 1, so 0 is the highest value although the
    // curve is never above -3.
    ValueRange integrated = negative.GetIntegratedRange();
    EXPECT_FLOAT_EQ(integrated.lowest, -3.0f);
    EXPECT_EQ(integrated.highest, 0.0f);
    ValueRange slow = CurveOf({Key(0, -3), Key(0.5f, -3), Key(0.7f, -3), Key(1, -3)}, 1.0f).GetIntegratedRange();
    // The multi-segment form's last segment ends at 1.01.
    EXPECT_NEAR(slow.lowest, -3.03f, 1e-5f);
    EXPECT_EQ(slow.highest, 0.0f);

    // A hump -2x² + 2x peaks at 0.5 with 0.5.
    ValueRange hump = CurveOf({Key(0, 0, 2, 2), Key(1, 0, -2, -2)}, 2.0f).GetValueRange();
    EXPECT_FLOAT_EQ(hump.lowest, 0.0f);
    EXPECT_FLOAT_EQ(hump.highest, 1.0f);
}

TEST(MinMaxCurve, SolveCubicInDouble)
{
    double roots[3];
    // (x - 1)(x - 2)(x - 3)
    ASSERT_EQ(SolveCubic(1, -6, 11, -6, roots), 3);
    std::vector<double> found(roots, roots + 3);
    std::sort(found.begin(), found.end());
    EXPECT_NEAR(found[0], 1.0, 1e-9);
    EXPECT_NEAR(found[1], 2.0, 1e-9);
    EXPECT_NEAR(found[2], 3.0, 1e-9);
    // x³ - 8: one real root.
    ASSERT_EQ(SolveCubic(1, 0, 0, -8, roots), 1);
    EXPECT_NEAR(roots[0], 2.0, 1e-12);
    // Below the cubic threshold: a quadratic, a line, nothing.
    EXPECT_EQ(SolveCubic(1e-5, 1, 0, -4, roots), 2);
    EXPECT_NEAR(std::max(roots[0], roots[1]), 2.0, 1e-12);
    ASSERT_EQ(SolveCubic(0, 0, 2, -1, roots), 1);
    EXPECT_EQ(roots[0], 0.5);
    EXPECT_EQ(SolveCubic(0, 0, 0, 1, roots), 0);
    EXPECT_EQ(SolveCubic(0, 1, 0, 1, roots), 0);
}

TEST(MinMaxGradient, ColourBlendNeverReachesTheMaxColour)
{
    const ColorRGBA32 black(0, 0, 0, 0), white(255, 255, 255, 255);
    // The weight is divided by 256, so 255 * 255 / 256 gives 254. Results round down: below, blue
    // 63.75 becomes 63 and alpha 191.25 becomes 191.
    EXPECT_EQ(LerpPackedColor(black, white, 255), ColorRGBA32(254, 254, 254, 254));
    EXPECT_EQ(LerpPackedColor(black, white, 0), black);
    EXPECT_EQ(LerpPackedColor(white, black, 128), ColorRGBA32(127, 127, 127, 127));
    EXPECT_EQ(LerpPackedColor(ColorRGBA32(10, 200, 0, 255), ColorRGBA32(20, 100, 255, 0), 64),
              ColorRGBA32(12, 175, 63, 191));

    MinMaxGradient gradient;
    gradient.minMaxState = kMinMaxGradientRandomBetweenColors;
    gradient.minColor = black;
    gradient.maxColor = white;
    EXPECT_EQ(gradient.Evaluate(0.3f, 255), ColorRGBA32(254, 254, 254, 254));
    gradient.minMaxState = kMinMaxGradientColor;
    EXPECT_EQ(gradient.Evaluate(0.3f, 0), white);
    gradient.minMaxState = kMinMaxGradientGradient;
    // Only the first key is changed; the default gradient supplies the white end, which is also
    // held for times past 1.
    gradient.maxGradient.m_Keys[0] = black;
    EXPECT_EQ(gradient.Evaluate(0.0f, 0), black);
    EXPECT_EQ(gradient.Evaluate(1.0f, 0), white);
    EXPECT_EQ(gradient.Evaluate(2.0f, 0), white);
}
