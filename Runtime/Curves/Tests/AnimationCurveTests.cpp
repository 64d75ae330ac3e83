/*
 * Checks keyframe curves against values worked out by hand and checks the cached, uncached and
 * clamp-only sampling paths against each other. Most curves come from the two helpers, which set
 * slopes and wrap modes explicitly so that expected numbers do not hang on library defaults.
 * Because Evaluate leaves its last segment in the curve, several tests depend on the order of
 * their calls: one call fills the cache, and a later one reuses it or proves that it was dropped.
 * The last tests send curves through the binary and type tree transfers, including a damaged
 * stream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Log.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Serves three roles below: an infinite slope marks a stepped key, an infinite cache end means the
// value holds for good, and an infinite cache start means nothing is cached.
const float kInf = std::numeric_limits<float>::infinity();

// With both slopes left at zero a segment is a plain ease curve, 3s² - 2s³ between its two values,
// so its midpoint is the mean of the keys.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Clamping is the default on both sides, so a test that names no wrap mode gets the end values
// outside its keys.
AnimationCurve MakeCurve(const std::vector<Keyframe>& keys, int preWrap = kWrapModeValueClamp,
                         int postWrap = kWrapModeValueClamp)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(preWrap);
    curve.SetPostInfinity(postWrap);
    return curve;
}

// Keys at 0 and 2 with an asymmetric shape, so mirrored and shifted times differ.
// Hermite values by hand: f(0.5) = 0.90625, f(1.5) = 3.46875.
std::vector<Keyframe> AsymmetricKeys() { return {Key(0.0f, 0.0f, 0.0f, 1.0f), Key(2.0f, 4.0f)}; }

}  // namespace

TEST(AnimationCurve, HermiteSegmentMatchesHandValuesOnEveryPath)
{
    // At a quarter of the way 3 * 0.0625 - 2 * 0.015625 = 0.15625. The midpoint alone would not
    // do, since a straight line also gives 0.5 there.
    AnimationCurve curve = MakeCurve({Key(0.0f, 0.0f), Key(1.0f, 1.0f)});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(curve.EvaluateWithoutCache(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(curve.EvaluateClamp(0.25f), 0.15625f);

    // Slopes are per unit of time, so the slope 1 counts as 2 over this segment of length 2. At
    // time 0.5, s is 0.25: the slope adds 0.140625 * 2 = 0.28125 and the end value 0.15625 * 4 =
    // 0.625, together 0.90625.
    AnimationCurve slanted = MakeCurve(AsymmetricKeys());
    EXPECT_NEAR(slanted.Evaluate(0.5f), 0.90625f, 1e-5f);
    EXPECT_NEAR(slanted.Evaluate(1.5f), 3.46875f, 1e-5f);
    EXPECT_NEAR(slanted.EvaluateWithoutCache(1.5f), 3.46875f, 1e-5f);
}

// The end of the range is the ambiguous point: repeating treats time 2 as the start of the next
// round and gives the first key's 0, while ping-pong is just turning round there and still gives
// 4.
TEST(AnimationCurve, AtTheLastKeyEachPostModeGivesItsValue)
{
    struct Case { int wrapMode; float expected; };
    const Case cases[] = {{kWrapModeValueRepeat, 0.0f}, {kWrapModeValuePingPong, 4.0f}, {kWrapModeValueClamp, 4.0f}};
    for (const Case& c : cases)
    {
        AnimationCurve curve = MakeCurve(AsymmetricKeys(), kWrapModeValueClamp, c.wrapMode);
        EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), c.expected) << "wrap mode " << c.wrapMode;
    }
}

TEST(AnimationCurve, OutsideTheRangeTimesWrapByMode)
{
    struct Case { int wrapMode; float time; float sameAs; };
    // The range is 2 long. Repeat shifts by whole lengths, so -0.5 + 2 = 1.5 and 4.5 - 4 = 0.5.
    // Ping-pong mirrors every second round, so 2.5 becomes 4 - 2.5 = 1.5, and 4.5 is back in a
    // forward round at 0.5.
    const Case cases[] = {
        {kWrapModeValueRepeat, -0.5f, 1.5f},  {kWrapModeValueRepeat, 4.5f, 0.5f},
        {kWrapModeValuePingPong, 2.5f, 1.5f}, {kWrapModeValuePingPong, 4.5f, 0.5f},
        {kWrapModeValuePingPong, -0.5f, 0.5f}, {kWrapModeValueClamp, -7.0f, 0.0f},
        {kWrapModeValueClamp, 9.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = MakeCurve(AsymmetricKeys(), c.wrapMode, c.wrapMode);
        // The reference is sampled inside its range and without the cache, so an error in wrapping
        // or caching cannot appear on both sides of the comparison.
        AnimationCurve reference = MakeCurve(AsymmetricKeys());
        EXPECT_NEAR(curve.Evaluate(c.time), reference.EvaluateWithoutCache(c.sameAs), 1e-5f)
            << "mode " << c.wrapMode << " at " << c.time;
        EXPECT_NEAR(curve.WrapTime(c.time), c.sameAs, 1e-6f);
    }
}

// A range of length zero leaves nothing to repeat, and dividing by that length would give no
// usable time. Times at or after the shared time take the last key's 5, earlier ones the first
// key's 3.
TEST(AnimationCurve, RepeatOverKeysSharingOneTimeClamps)
{
    AnimationCurve curve = MakeCurve({Key(1.0f, 3.0f), Key(1.0f, 5.0f)}, kWrapModeValueRepeat, kWrapModeValueRepeat);
    EXPECT_FLOAT_EQ(curve.Evaluate(4.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-4.0f), 3.0f);
}

// The cache keeps a segment in the caller's unwrapped time. Time 5.5 lies in the round that starts
// at 4, so the segment 0 to 2 is stored as 4 to 6, and 4.5 can then be answered without wrapping
// again.
TEST(AnimationCurve, RepeatCachesTheShiftedInterval)
{
    AnimationCurve curve = MakeCurve(AsymmetricKeys(), kWrapModeValueRepeat, kWrapModeValueRepeat);
    EXPECT_NEAR(curve.Evaluate(5.5f), 3.46875f, 1e-5f);
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().time, 4.0f);
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().timeEnd, 6.0f);
    // Same repetition, served by the cache.
    EXPECT_NEAR(curve.Evaluate(4.5f), 0.90625f, 1e-5f);
}

TEST(AnimationCurve, ClampedTimesCacheAConstant)
{
    AnimationCurve curve = MakeCurve(AsymmetricKeys());
    // Past the last key the value stays the same, so one cache entry covers everything from time 2
    // onwards.
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 4.0f);
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().time, 2.0f);
    EXPECT_EQ(curve.GetEvaluationCache().timeEnd, kInf);
    EXPECT_FLOAT_EQ(curve.Evaluate(-3.0f), 0.0f);
    // Before the first key the cached stretch is finite: it begins 1000 below the requested time,
    // -3 - 1000 = -1003, and ends at the first key.
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().time, -1003.0f);
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().timeEnd, 0.0f);

    EXPECT_FLOAT_EQ(curve.EvaluateClamp(10.0f), 4.0f);
    EXPECT_FLOAT_EQ(curve.EvaluateClamp(-10.0f), 0.0f);
}

TEST(AnimationCurve, FewKeys)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateClamp(1.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateWithoutCache(1.0f), 0.0f);
    // The range of no keys is inverted, start above end, so it cannot be mistaken for a real
    // range, not even one of length zero.
    EXPECT_EQ(empty.GetRange(), std::make_pair(kInf, -kInf));
    EXPECT_EQ(empty.FindIndex(0.0f), -1);

    // One key gives a constant in either direction. The slopes of 3 and the differing wrap modes
    // are there to show that neither has any influence.
    AnimationCurve single = MakeCurve({Key(1.0f, 7.0f, 3.0f, 3.0f)}, kWrapModeValueRepeat, kWrapModeValuePingPong);
    for (float t : {-5.0f, 1.0f, 1.5f, 40.0f})
    {
        EXPECT_FLOAT_EQ(single.Evaluate(t), 7.0f) << t;
        EXPECT_FLOAT_EQ(single.EvaluateClamp(t), 7.0f) << t;
        EXPECT_FLOAT_EQ(single.EvaluateWithoutCache(t), 7.0f) << t;
    }
}

TEST(AnimationCurve, SteppedKeyHoldsItsValueUntilTheNextKey)
{
    // The infinite outgoing slope on the first key turns its segment into a step. The value must
    // stay at exactly 1 up to 0.999, with no blending, and change at time 1, where the next
    // segment takes over.
    AnimationCurve curve = MakeCurve({Key(0.0f, 1.0f, 0.0f, kInf), Key(1.0f, 5.0f), Key(2.0f, 6.0f)});
    for (float t : {0.0f, 0.5f, 0.999f})
    {
        EXPECT_FLOAT_EQ(curve.Evaluate(t), 1.0f) << t;
        EXPECT_FLOAT_EQ(curve.EvaluateWithoutCache(t), 1.0f) << t;
        EXPECT_FLOAT_EQ(curve.EvaluateClamp(t), 1.0f) << t;
    }
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, TinySegmentsUseAMinimumLengthOnlyWhenCached)
{
    // The keys are 1e-5 apart, and the cached path stretches the segment to 1e-4. Halfway between
    // the keys it is therefore only 0.05 of the way along, 3 * 0.0025 - 2 * 0.000125 = 0.00725,
    // whereas the uncached path uses the true length and gives 0.5.
    AnimationCurve curve = MakeCurve({Key(0.0f, 0.0f), Key(0.00001f, 1.0f)});
    // Cubic over dx = 1e-4: 2.5e-11 * (3e8 - 2e12 * 5e-6).
    EXPECT_NEAR(curve.Evaluate(0.000005f), 0.00725f, 1e-4f);
    EXPECT_NEAR(curve.EvaluateWithoutCache(0.000005f), 0.5f, 1e-3f);
}

TEST(AnimationCurve, SegmentSearchFromTheCacheHint)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 0), Key(2, 0), Key(3, 0), Key(4, 0)});
    struct Case { int hint; float time; int lhs; int rhs; };
    // The hint may speed the search up but must not change its result, even when it is stale or,
    // like 9, beyond the five keys. A time on a key belongs to the segment that starts there, so
    // 2.0 gives 2 and 3. At the last key or before the first, both indices name the same key.
    const Case cases[] = {
        {0, 0.5f, 0, 1}, {0, 2.5f, 2, 3}, {0, 3.5f, 3, 4}, {4, 0.5f, 0, 1}, {2, 2.0f, 2, 3},
        {0, 4.0f, 4, 4}, {3, 1.0f, 1, 2}, {0, -1.0f, 0, 0}, {9, 1.5f, 1, 2},
    };
    for (const Case& c : cases)
    {
        AnimationCurve::CacheType cache;
        cache.index = c.hint;
        EXPECT_EQ(curve.FindIndexForSampling(cache, c.time), std::make_pair(c.lhs, c.rhs))
            << "hint " << c.hint << " time " << c.time;
    }
}

TEST(AnimationCurve, FindIndexOnlyStrictlyInsideTheRange)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 0), Key(2, 0)});
    const std::pair<float, int> cases[] = {{0.0f, -1}, {2.0f, -1}, {-1.0f, -1}, {0.5f, 0}, {1.0f, 0}, {1.5f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(curve.FindIndex(c.first), c.second) << c.first;
}

TEST(AnimationCurve, EditingKeys)
{
    AnimationCurve curve;
    // AddKey returns the index at which the key landed, so adding out of order shows the sorting:
    // time 2 goes between 1 and 3, at index 1.
    EXPECT_EQ(curve.AddKey(Key(1.0f, 1.0f)), 0);
    EXPECT_EQ(curve.AddKey(Key(3.0f, 3.0f)), 1);
    EXPECT_EQ(curve.AddKey(Key(2.0f, 2.0f)), 1);
    EXPECT_EQ(curve.AddKey(Key(0.0f, 0.0f)), 0);
    // A second key at an existing time is refused with -1 and the old key keeps its value, as the
    // 2 read back below shows.
    EXPECT_EQ(curve.AddKey(Key(2.0f, 9.0f)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 4);
    EXPECT_FLOAT_EQ(curve.GetKey(2).value, 2.0f);
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 3.0f));

    // A cached segment must not survive an edit.
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 2.5f);
    // The end index is exclusive: this removes the keys at times 1 and 2 and leaves those at 0 and
    // 3.
    curve.RemoveKeys(1, 3);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(curve.GetKey(1).time, 3.0f);
    EXPECT_NEAR(curve.Evaluate(2.5f), curve.EvaluateWithoutCache(2.5f), 1e-5f);
    // The one remaining segment gives about 2.78 at time 2.5. A stale cache would still answer
    // 2.5, so the gap shows that the new keys were used.
    EXPECT_GT(std::fabs(curve.Evaluate(2.5f) - 2.5f), 0.1f);
}

// Stretching time by 2 must also halve the slopes, 1 to 0.5, or the curve would bulge between its
// keys.
TEST(AnimationCurve, ScaleTimeStretchesTheShape)
{
    AnimationCurve original = MakeCurve(AsymmetricKeys());
    AnimationCurve stretched = MakeCurve(AsymmetricKeys());
    stretched.ScaleTime(2.0f);
    EXPECT_FLOAT_EQ(stretched.GetKey(0).outSlope, 0.5f);
    for (float t : {0.25f, 1.0f, 1.75f})
        EXPECT_NEAR(stretched.Evaluate(2.0f * t), original.Evaluate(t), 1e-5f) << t;
}

TEST(AnimationCurve, WrapModeValuesMapToStoredModes)
{
    struct Case { int given; int stored; int readBack; };
    // Several given values collapse into the stored clamp mode, so reading back is not an exact
    // inverse: 0 and 1 both return as 8.
    const Case cases[] = {
        {0, kInfinityClamp, 8}, {1, kInfinityClamp, 8}, {8, kInfinityClamp, 8},
        {2, kInfinityRepeat, 2}, {4, kInfinityPingPong, 4},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(c.given);
        curve.SetPostInfinity(c.given);
        EXPECT_EQ(curve.GetPreInfinityMode(), c.stored) << c.given;
        EXPECT_EQ(curve.GetPreInfinity(), c.readBack) << c.given;
        EXPECT_EQ(curve.GetPostInfinity(), c.readBack) << c.given;
    }
}

TEST(AnimationCurve, VectorCurvesStepPerComponentAndRotationsAsAWhole)
{
    AnimationCurveVec3 vectors;
    KeyframeVec3 a(0.0f, Vector3f(0, 0, 0));
    // Only x is stepped, so at the midpoint x holds 0 while y and z blend from 0 to 2 and reach 1.
    a.outSlope = Vector3f(kInf, 0, 0);
    vectors.AddKey(a);
    vectors.AddKey(KeyframeVec3(1.0f, Vector3f(2, 2, 2)));
    EXPECT_EQ(vectors.EvaluateClamp(0.5f), Vector3f(0, 1, 1));
    EXPECT_EQ(vectors.EvaluateClamp(5.0f), Vector3f(2, 2, 2));

    AnimationCurveQuat rotations;
    rotations.AddKey(KeyframeQuat(0.0f, Quaternionf(0, 0, 0, 1)));
    rotations.AddKey(KeyframeQuat(1.0f, Quaternionf(0, 0, 1, 0)));
    // Not normalised.
    EXPECT_EQ(rotations.EvaluateClamp(0.5f), Quaternionf(0, 0, 0.5f, 0.5f));

    KeyframeQuat stepped(0.0f, Quaternionf(0, 0, 0, 1));
    // One infinite component is enough to hold the whole rotation. Stepping y alone would mix
    // parts of two rotations.
    stepped.outSlope = Quaternionf(0, kInf, 0, 0);
    KeyframeQuat next(1.0f, Quaternionf(1, 1, 1, 0));
    AnimationCurveQuat steppedRotations;
    steppedRotations.AddKey(stepped);
    steppedRotations.AddKey(next);
    EXPECT_EQ(steppedRotations.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));

    Quaternionf tangent(0, 0, 0, 0);
    SetSteppedTangent(stepped, next, tangent);
    EXPECT_EQ(tangent.y, kInf);
    EXPECT_EQ(tangent.x, 0.0f);
    // Starting from fives shows that all four components are overwritten with the left key's
    // value.
    Quaternionf value(5, 5, 5, 5);
    SetSteppedValue(stepped, next, value);
    EXPECT_EQ(value, Quaternionf(0, 0, 0, 1));
}

TEST(AnimationCurveTransfer, RoundTripAndTypeTree)
{
    AnimationCurve curve = MakeCurve(AsymmetricKeys(), kWrapModeValueRepeat, kWrapModeValuePingPong);
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    curve.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    // A four-byte key count, two keys of four floats each, and two four-byte wrap modes: 4 + 32 +
    // 8 = 44 bytes.
    EXPECT_EQ(bytes.size(), 4u + 2 * 16 + 8);

    AnimationCurve loaded;
    // Sampling before loading fills the cache with the empty curve's result. Loading has to
    // discard it, which the infinite cache start below confirms.
    loaded.Evaluate(0.0f);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    loaded.TransferRead(reader);
    reader.GetCachedReader().End();
    ASSERT_EQ(loaded.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(loaded.GetKey(0).outSlope, 1.0f);
    EXPECT_EQ(loaded.GetPreInfinityMode(), kInfinityRepeat);
    EXPECT_EQ(loaded.GetPostInfinityMode(), kInfinityPingPong);
    EXPECT_EQ(loaded.GetEvaluationCache().time, kInf);
    // Time -0.5 repeats to 1.5, so this passes only if keys, slopes and the mode before the range
    // all survived the round trip.
    EXPECT_NEAR(loaded.Evaluate(-0.5f), 3.46875f, 1e-5f);

    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, &curve, sizeof(curve));
    typeTree.BeginTransfer("curve", "AnimationCurve", &curve, 0);
    curve.TransferTypeTree(typeTree);
    typeTree.EndTransfer();
    EXPECT_EQ(tree.m_Version, 2);
    const TypeTree* key = FindTypeTreeByPath(tree, "m_Curve.Array.data");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_Type, "Keyframe");
    ASSERT_EQ(key->m_Children.size(), 4u);
    EXPECT_EQ(key->m_Children[2]->m_Name, "inSlope");
    EXPECT_EQ(key->m_ByteSize, 16);
    ASSERT_NE(FindTypeTreeByPath(tree, "m_PostInfinity"), nullptr);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_PostInfinity")->m_Type, "int");
}

TEST(AnimationCurveTransfer, CorruptKeyCountLoadsNoKeys)
{
    // The first four bytes read as the little-endian count 0x7FFFFFFF, about two billion keys,
    // with four bytes of data behind it. Loading must log, keep no keys and leave a curve that can
    // still be sampled.
    std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4};
    LogMessageCapture log;
    AnimationCurve loaded;
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    loaded.TransferRead(reader);
    reader.GetCachedReader().End();
    EXPECT_EQ(loaded.GetKeyCount(), 0);
    EXPECT_GT(log.Count(), 0);
    EXPECT_EQ(loaded.Evaluate(1.0f), 0.0f);
}
