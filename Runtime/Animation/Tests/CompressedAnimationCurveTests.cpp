// Rotation curves packed and back: the quaternion coding, key times in hundredths, slopes with
// and without separate out-slopes, and records whose counts disagree refused with an error.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
// Every key has the identity rotation and equal in- and out-slopes, so a curve made here packs
// without separate out-slopes unless a test changes a key.
AnimationCurveQuat CurveAt(std::initializer_list<float> times)
{
    AnimationCurveQuat curve;
    for (float time : times)
    {
        AnimationCurveQuat::KeyframeType key(time, Quaternionf(0, 0, 0, 1));
        key.inSlope = key.outSlope = Quaternionf(0.5f, -0.5f, 0.25f, 0);
        curve.AddKey(key);
    }
    return curve;
}

// Copies the bytes instead of casting the pointer, which avoids any alignment demand; the vector
// must hold at least four bytes.
uint32_t FirstWord(const PackedQuatVector& vector)
{
    uint32_t word = 0;
    std::memcpy(&word, vector.m_Data.data(), 4);
    return word;
}

TEST(CompressedAnimationCurveTest, QuaternionsDropTheirLargestComponent)
{
    PackedQuatVector packed;
    const Quaternionf values[] = {Quaternionf(0, 0, 0, 1), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f),
                                  Quaternionf(0, 0, 0, -1)};
    packed.PackQuats(values, 3);
    // Each quaternion takes one 32-bit word: 3 bits for the dropped component and its sign, 9 bits
    // for one component and 10 for each of the other two.
    ASSERT_EQ(packed.m_Data.size(), 12u);
    std::vector<Quaternionf> back;
    ASSERT_TRUE(packed.UnpackQuats(back));
    // Zero has no exact code. In 9 bits it becomes 255 of 511, which reads back as 255 / 511 * 2 -
    // 1 = -0.0019569; in 10 bits it becomes 511 of 1023, or -0.00097752. The dropped w is rebuilt
    // from unit length and so falls just short of 1.
    EXPECT_NEAR(back[0].x, -0.0019569f, 1e-6f);
    EXPECT_NEAR(back[0].y, -0.00097752f, 1e-7f);
    EXPECT_NEAR(back[0].z, -0.00097752f, 1e-7f);
    EXPECT_NEAR(back[0].w, 0.9999971f, 1e-6f);
    // Ties keep the earlier component: x is dropped, y goes in 9 bits.
    uint32_t second = 0;
    std::memcpy(&second, packed.m_Data.data() + 4, 4);
    EXPECT_EQ(second & 7u, 0u);
    // A component is moved from -1..1 to 0..1 before scaling: 0.5 becomes 0.75, and 511 * 0.75 =
    // 383.25 is cut to 383.
    EXPECT_EQ(second >> 3 & 511u, uint32_t(511 * 0.75));
    EXPECT_NEAR(back[1].x, 0.5f, 0.01f);
    uint32_t third = 0;
    std::memcpy(&third, packed.m_Data.data() + 8, 4);
    // The low two bits name the dropped component (3 is w) and the next bit is its sign, so -1 in
    // w gives 3 + 4 = 7, while the positive w of the first value gives 3.
    EXPECT_EQ(third & 7u, 7u);
    EXPECT_NEAR(back[2].w, -0.9999971f, 1e-6f);
    EXPECT_EQ(FirstWord(packed) & 7u, 3u);
}

TEST(CompressedAnimationCurveTest, KeyTimesGoInHundredthsAndEarlyKeysComeBackFromZero)
{
    struct Case
    {
        std::initializer_list<float> times;
        std::vector<uint32_t> steps;
        std::vector<float> back;
    };
    // Steps are distances from the previous key, and the first is 0, so the start time is lost. In
    // the second case -0.25, 0 and 0.333 give the steps 0, 25 and 33, which add up again to 0,
    // 0.25 and 0.58.
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, {0, 50, 50}, {0.0f, 0.5f, 1.0f}},
        {{-0.25f, 0.0f, 0.333f}, {0, 25, 33}, {0.0f, 0.25f, 0.58f}},
    };
    for (const Case& c : cases)
    {
        CompressedAnimationCurve compressed;
        compressed.CompressQuatCurve("Arm", CurveAt(c.times));
        std::vector<uint32_t> steps;
        ASSERT_TRUE(compressed.m_Times.UnpackInts(steps));
        EXPECT_EQ(steps, c.steps);
        // The largest step decides the width: both 50 and 33 need 6 bits, which reach up to 63.
        EXPECT_EQ(compressed.m_Times.m_BitSize, 6);
        AnimationCurveQuat curve;
        ASSERT_TRUE(compressed.DecompressQuatCurve(curve));
        ASSERT_EQ(curve.GetKeyCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(curve.GetKey(i).time, c.back[size_t(i)]);
    }
}

TEST(CompressedAnimationCurveTest, SlopesKeepSeparateOutSlopesOnlyWhenOneDiffers)
{
    AnimationCurveQuat curve = CurveAt({0.0f, 1.0f});
    curve.SetPreInfinityMode(1);
    curve.SetPostInfinityMode(3);
    CompressedAnimationCurve equal;
    equal.CompressQuatCurve("Arm", curve);
    // Two keys with four slope components each; the out-slopes would double that to 16.
    EXPECT_EQ(equal.m_Slopes.m_NumItems, 8u);
    AnimationCurveQuat back;
    ASSERT_TRUE(equal.DecompressQuatCurve(back));
    EXPECT_NEAR(back.GetKey(1).outSlope.x, 0.5f, 0.02f) << "out-slopes are the in-slopes";
    EXPECT_EQ(back.GetPreInfinityMode(), 1);
    EXPECT_EQ(back.GetPostInfinityMode(), 3);

    // Only key 1 gets a different out-slope, yet the out-slopes of both keys are then stored, so
    // key 0 must also come back with its own.
    AnimationCurveQuat::KeyframeType key = curve.GetKey(1);
    key.outSlope = Quaternionf(-0.5f, 0, 0, 0);
    curve.MoveKey(1, key);
    CompressedAnimationCurve differing;
    differing.CompressQuatCurve("Arm", curve);
    EXPECT_EQ(differing.m_Slopes.m_NumItems, 16u);
    ASSERT_TRUE(differing.DecompressQuatCurve(back));
    EXPECT_NEAR(back.GetKey(1).inSlope.x, 0.5f, 0.02f);
    EXPECT_NEAR(back.GetKey(1).outSlope.x, -0.5f, 0.02f);
    EXPECT_NEAR(back.GetKey(0).outSlope.x, 0.5f, 0.02f);
}

TEST(CompressedAnimationCurveTest, RecordsWhoseCountsDisagreeAreRefusedWithAnError)
{
    CompressedAnimationCurve good;
    good.CompressQuatCurve("Arm", CurveAt({0.0f, 0.5f, 1.0f}));
    // Works on a copy, so each record carries only its own damage and good stays intact.
    const auto damaged = [&](auto change) {
        CompressedAnimationCurve record = good;
        change(record);
        return record;
    };
    // The intact record has 3 values, 3 times and 12 slopes. The cases break a count, shorten or
    // empty the data, or give an impossible bit width. In the last one the two key counts agree
    // with each other but are far beyond the data, and four slopes per key would wrap to 0 in 32
    // bits.
    const CompressedAnimationCurve cases[] = {
        damaged([](CompressedAnimationCurve& r) { r.m_Values.m_NumItems = 2; }),
        damaged([](CompressedAnimationCurve& r) { r.m_Times.m_NumItems = 4; }),
        damaged([](CompressedAnimationCurve& r) { r.m_Slopes.m_NumItems = 13; }),
        damaged([](CompressedAnimationCurve& r) { r.m_Values.m_Data.resize(8); }),
        damaged([](CompressedAnimationCurve& r) { r.m_Times.m_Data.clear(); }),
        damaged([](CompressedAnimationCurve& r) { r.m_Slopes.m_BitSize = 40; }),
        damaged([](CompressedAnimationCurve& r) { r.m_Times.m_NumItems = r.m_Values.m_NumItems = 0x40000000u; }),
    };
    for (const CompressedAnimationCurve& record : cases)
    {
        LogMessageCapture log;
        // The curve starts with a key so that the count of 0 shows that a refused record empties
        // the target instead of leaving old keys in it.
        AnimationCurveQuat curve = CurveAt({5.0f});
        EXPECT_FALSE(record.DecompressQuatCurve(curve));
        EXPECT_EQ(curve.GetKeyCount(), 0);
        EXPECT_TRUE(log.Contains("The compressed rotation curve 'Arm' is damaged"));
    }
}
}  // namespace
