// Key editing of script code: smoothed keys, moved keys, smoothed tangents (also looped) and
// sorted key assignment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Curves/AnimationCurve.h"

namespace keyeditingtest
{
// Slopes default to flat, so a test names them only where they matter.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Assign does not sort, so the key lists passed here must be in ascending time.
AnimationCurve Curve(const std::vector<Keyframe>& keys)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// Lists the times in index order, so one comparison checks both the order and the number of keys.
std::vector<float> Times(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        times.push_back(curve.GetKey(i).time);
    return times;
}

TEST(AnimationCurveKeyEditingTest, SmoothTangentsWeighsTheIncomingAndOutgoingSlopes)
{
    // Slopes: 2 into key 1, -1 out of it.
    struct Case
    {
        float weight;
        float slope;
    };
    // Weight 1 keeps only the incoming slope and -1 only the outgoing one. Weight 0.5 gives 0.75 *
    // 2 + 0.25 * -1 = 1.25.
    for (Case c : {Case{1.0f, 2.0f}, Case{-1.0f, -1.0f}, Case{0.0f, 0.5f}, Case{0.5f, 1.25f}})
    {
        AnimationCurve curve = Curve({Key(0, 0), Key(1, 2), Key(3, 0)});
        curve.SmoothTangents(1, c.weight);
        EXPECT_FLOAT_EQ(curve.GetKey(1).inSlope, c.slope) << c.weight;
        EXPECT_FLOAT_EQ(curve.GetKey(1).outSlope, c.slope) << c.weight;
    }
    AnimationCurve ends = Curve({Key(0, 0), Key(1, 2), Key(3, 0)});
    // Under the inside rule, weight 1 would use only the slope into key 0, and -1 only the slope
    // out of key 2, neither of which exists. The end rule ignores the weight and gives 2 / 1 and
    // -2 / 2.
    ends.SmoothTangents(0, 1.0f);
    ends.SmoothTangents(2, -1.0f);
    EXPECT_FLOAT_EQ(ends.GetKey(0).outSlope, 2.0f) << "the end keys take their segment's slope, whatever the weight";
    EXPECT_FLOAT_EQ(ends.GetKey(2).inSlope, -1.0f);

    // A segment of 0.00001 or less counts as slope 0 inside; one key is left alone.
    AnimationCurve close = Curve({Key(0, 0), Key(1, 5), Key(1.000005f, 9), Key(2, 11)});
    // The incoming slope is 5 and the outgoing segment is only about 0.000005 long, so the result
    // is half of 5. Without the guard the outgoing slope would be about 800000.
    close.SmoothTangents(1, 0.0f);
    EXPECT_FLOAT_EQ(close.GetKey(1).outSlope, 2.5f);
    AnimationCurve single = Curve({Key(0, 1, 3, 4)});
    // Slopes 3 and 4 differ from anything smoothing would write, so an unwanted change would show.
    single.SmoothTangents(0, 0.0f);
    EXPECT_EQ(single.GetKey(0).inSlope, 3.0f);
}

TEST(AnimationCurveKeyEditingTest, LoopedTangentsWrapRoundTheEnds)
{
    // The last key repeats the first: key 0's neighbours are key 2 (before) and key 1 (after).
    AnimationCurve curve = Curve({Key(0, 0), Key(1, 4), Key(2, 1), Key(3, 0)});
    curve.SmoothTangentsLooped(0, 0.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope, 0.5f * ((0.0f - 1.0f) / (0.0f - 2.0f)) + 0.5f * 4.0f);
    curve.SmoothTangentsLooped(3, 0.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(3).inSlope, 0.5f * (-1.0f) + 0.5f * ((4.0f - 0.0f) / (1.0f - 3.0f)));

    AnimationCurveVec3 vectors;
    KeyframeVec3 a(0, Vector3f(0, 0, 0));
    KeyframeVec3 b(1, Vector3f(2, 4, 6));
    KeyframeVec3 c(2, Vector3f(0, 0, 0));
    vectors.AddKey(a);
    vectors.AddKey(b);
    vectors.AddKey(c);
    // Key 1 has real neighbours on both sides, so nothing wraps. Weight 1 leaves just the slope
    // from a to b, (2, 4, 6) over one unit of time.
    vectors.SmoothTangentsLooped(1, 1.0f);
    EXPECT_FLOAT_EQ(vectors.GetKey(1).outSlope.y, 4.0f) << "per component";
    EXPECT_FLOAT_EQ(vectors.GetKey(1).inSlope.z, 6.0f);
}

TEST(AnimationCurveKeyEditingTest, AddSmoothedKeySmoothsTheNewKeyAndItsNeighbours)
{
    // The slopes of 9 must disappear, which shows that the neighbours are recomputed and not only
    // the new key.
    AnimationCurve curve = Curve({Key(0, 0, 9, 9), Key(2, 4, 9, 9)});
    // The new key splits the segment into slopes 1 and 3; the end keys take one each and the new
    // key their mean, 2.
    EXPECT_EQ(curve.AddSmoothedKey(1, 1), 1);
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope, 1.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(1).outSlope, 0.5f * 1.0f + 0.5f * 3.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(2).inSlope, 3.0f);
    // The key is refused before any smoothing, so the count and the old value 4 must survive.
    EXPECT_EQ(curve.AddSmoothedKey(2, 7), -1) << "a key with exactly that time exists";
    EXPECT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(2).value, 4.0f);
}

TEST(AnimationCurveKeyEditingTest, MoveKeyResortsAndKeepsItsTimeNearOtherKeys)
{
    AnimationCurve curve = Curve({Key(0, 0), Key(1, 1), Key(2, 2), Key(3, 3)});
    // With key 1 taken out, 0, 2 and 3 remain, and 2.5 goes in at index 2.
    EXPECT_EQ(curve.MoveKey(1, Key(2.5f, 7)), 2);
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 2, 2.5f, 3}));
    EXPECT_EQ(curve.GetKey(2).value, 7.0f);

    // Within 0.00001 of a neighbour the key keeps its old time (and takes the rest).
    curve = Curve({Key(0, 0), Key(1, 1), Key(2, 2), Key(3, 3)});
    // The new time is about 0.000004 past the key at 2, so the moved key goes back to time 1 but
    // keeps the new value 5.
    EXPECT_EQ(curve.MoveKey(1, Key(2.000004f, 5)), 1);
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(curve.GetKey(1).value, 5.0f);

    // Onto the first or the last key's time: the key stays where it was, unchanged.
    for (float onto : {0.0f, 3.0f})
    {
        curve = Curve({Key(0, 0), Key(1, 1), Key(2, 2), Key(3, 3)});
        // A time equal to an end key is not strictly inside the range, so the tolerance check is
        // skipped and AddKey refuses the key. The whole edit is then dropped, value 9 included,
        // unlike the near miss above.
        EXPECT_EQ(curve.MoveKey(2, Key(onto, 9)), 2) << onto;
        EXPECT_EQ(Times(curve), (std::vector<float>{0, 1, 2, 3})) << onto;
        EXPECT_EQ(curve.GetKey(2).value, 2.0f) << onto;
    }

    // Beyond the ends the time is taken as it is.
    curve = Curve({Key(0, 0), Key(1, 1), Key(2, 2)});
    // The first key passes all the others and becomes the last, so the returned index differs from
    // the one given.
    EXPECT_EQ(curve.MoveKey(0, Key(5, 4)), 2);
    EXPECT_EQ(Times(curve), (std::vector<float>{1, 2, 5}));
    AnimationCurve one = Curve({Key(0, 0)});
    // Taking out the only key leaves the curve empty, so there is no range to compare the new time
    // with.
    EXPECT_EQ(one.MoveKey(0, Key(4, 1)), 0);
    EXPECT_EQ(one.GetKey(0).time, 4.0f);
}

TEST(AnimationCurveKeyEditingTest, SortedAssignmentTakesAnyTimes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Two keys share time 1. Their order after sorting is not fixed, so only times are checked
    // below, not values.
    std::vector<Keyframe> keys = {Key(3, 0), Key(nan, 1), Key(-inf, 2), Key(1, 3), Key(1, 4), Key(inf, 5), Key(nan, 6)};
    AnimationCurve curve;
    curve.SetKeysSortingThem(keys.data(), keys.data() + keys.size());
    std::vector<float> times = Times(curve);
    ASSERT_EQ(times.size(), keys.size());
    EXPECT_EQ(times[0], -inf);
    EXPECT_EQ(times[1], 1.0f);
    EXPECT_EQ(times[2], 1.0f);
    EXPECT_EQ(times[3], 3.0f);
    EXPECT_EQ(times[4], inf);
    // NaN is unequal even to itself, so EXPECT_EQ could not check these two.
    EXPECT_TRUE(std::isnan(times[5]) && std::isnan(times[6]));
    // The values are discarded; the loop checks only that evaluation returns, also for times that
    // are NaN or infinite.
    for (float time : {-1.0f, 0.0f, 2.0f, nan, inf})
        (void)curve.Evaluate(time);  // no crash, no hang
}
}  // namespace keyeditingtest
