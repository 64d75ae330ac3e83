/*
 * Pins the numeric edge cases of Mathf: ties in rounding, conversion to int, reversed bounds, NaN,
 * wrapping and damping. Results are compared exactly rather than within a tolerance, and signbit,
 * isnan or bit patterns step in where plain equality cannot tell two results apart. The tests hold
 * no common state beyond constants.
 */
#include <gtest/gtest.h>

#include "ScriptApi/Math/Tests/MathTestValues.h"

#include <bit>
#include <cmath>
#include <limits>

#include "ScriptApi/Math/Mathf.h"

using ZelvoEngine::Mathf;
using mathtest::Bits;
using mathtest::kInf;
using mathtest::kNaN;

namespace {
const int32_t kIntMax = std::numeric_limits<int32_t>::max();
const int32_t kIntMin = std::numeric_limits<int32_t>::min();
}  // namespace

TEST(MathfTest, RoundingSendsHalvesToTheEvenNeighbour) {
    struct Case { float input; float rounded; };
    // The last inputs catch rounding done by adding 0.5 and taking the floor. In single precision
    // 0.49999997 + 0.5 already rounds to 1, and 8388609 + 0.5 rounds to 8388610.
    const Case cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-1.5f, -2}, {-2.5f, -2}, {-3.5f, -4},
        {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}, {1e9f, 1e9f}, {8388609.0f, 8388609.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.input), c.rounded) << c.input;
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int32_t>(c.rounded)) << c.input;
    }
    // Plain equality would accept either zero, so the sign bit is read.
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));  // negative zero
    EXPECT_EQ(Mathf::RoundToInt(-0.5f), 0);
    EXPECT_TRUE(std::isnan(Mathf::Round(kNaN)));
}

TEST(MathfTest, ConversionsToIntSaturate) {
    // 3e9 lies above 2^31 - 1, where a bare C++ cast would be undefined; the result has to stop at
    // the limit.
    EXPECT_EQ(Mathf::CeilToInt(3e9f), kIntMax);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), kIntMin);
    EXPECT_EQ(Mathf::RoundToInt(kInf), kIntMax);
    EXPECT_EQ(Mathf::RoundToInt(-kInf), kIntMin);
    EXPECT_EQ(Mathf::CeilToInt(kNaN), 0);
    EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
    EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
    EXPECT_EQ(Mathf::FloorToInt(-1.2f), -2);
    EXPECT_EQ(Mathf::FloorToInt(2147483520.0f), 2147483520);  // the largest float below 2^31
}

TEST(MathfTest, ComparisonsAndClamps) {
    // The tolerance grows with the operands: a gap of about 1e-7 passes at 1. Near 0 a fixed floor
    // takes over, which lies between 9e-38 and 1e-37.
    EXPECT_TRUE(Mathf::Approximately(1, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(0, 1e-37f));
    EXPECT_TRUE(Mathf::Approximately(0, 0));
    EXPECT_TRUE(Mathf::Approximately(0, 9e-38f));  // below the floor
    EXPECT_FALSE(Mathf::Approximately(1000, 1000.01f));
    // With the bounds reversed the lower one is tested first: 5 is below 10 and gives 10, while 20
    // is not, but is above 0 and gives 0.
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10);
    EXPECT_EQ(Mathf::Clamp(20.0f, 10.0f, 0.0f), 0);
    EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1);
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(kNaN)));
    EXPECT_EQ(Mathf::Sign(0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(kNaN), -1);
    // A comparison with NaN is false and the second argument is then returned, so the order of the
    // arguments decides whether NaN survives.
    EXPECT_TRUE(std::isnan(Mathf::Min(1.0f, kNaN)));
    EXPECT_EQ(Mathf::Min(kNaN, 1.0f), 1);
    EXPECT_EQ(Mathf::Max(kNaN, 1.0f), 1);
    // The positive counterpart does not fit in 32 bits, so the minimum comes back unchanged.
    EXPECT_EQ(Mathf::Abs(kIntMin), kIntMin);
    EXPECT_EQ(Mathf::Abs(-7), 7);
}

TEST(MathfTest, WrappingInterpolationAndSmoothing) {
    EXPECT_EQ(Mathf::Repeat(-1, 3), 2);
    // The value runs up to 3 and back down over a period of 6: 4 is one past the top and gives 2,
    // and 7 wraps to 1.
    EXPECT_EQ(Mathf::PingPong(4, 3), 2);
    EXPECT_EQ(Mathf::PingPong(7, 3), 1);
    EXPECT_TRUE(std::isnan(Mathf::Repeat(1, 0)));
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
    // A reversed range counts from its first bound: (10 - 2.5) / 10 = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 12), 1);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, -1), 0);
    EXPECT_EQ(Mathf::InverseLerp(10, 0, 12), 0);
    EXPECT_EQ(Mathf::InverseLerp(kNaN, 0, 1), 0);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
    EXPECT_EQ(Mathf::Lerp(2, 4, 7), 4);
    EXPECT_EQ(Mathf::Log(8, 2), 3);
    // The logarithm of the base 1 is 0, and dividing by it gives infinity.
    EXPECT_TRUE(std::isinf(Mathf::Log(8, 1)));
    EXPECT_TRUE(std::isnan(Mathf::Sqrt(-1)));
    EXPECT_EQ(Mathf::Sin(0.5f), static_cast<float>(std::sin(0.5)));
}

TEST(MathfTest, DampTowardsFollowsTheConstantsAndOrderToTheBit) {
    // Expected values computed step by step in single precision outside this code.
    struct Case { float current, target, velocity, smoothTime, maxSpeed, deltaTime; uint32_t output, newVelocity; };
    const Case cases[] = {
        {0, 10, 0, 1, kInf, 0.1f, 0x3e30c700, 0x4051a685},
        {0, 10, 0, 0.3f, 2, 0.02f, 0x3b9c7180, 0x3eef0622},       // the change is clamped to maxSpeed * smoothTime
        {3, -4, 1.5f, 1e-5f, kInf, 0.016f, 0xc07ffb40, 0xc0b8fbd8},  // smoothTime raised to 1e-4
        {0, 10, 1000, 1, kInf, 0.1f, 0x41200000, 0x00000000},       // overshoot: at the target, velocity 0
    };
    for (const Case& c : cases) {
        float velocity = c.velocity;
        float output = Mathf::DampTowards(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        // Comparing bits also tells 0 from -0, which float equality would not.
        EXPECT_EQ(std::bit_cast<uint32_t>(output), c.output) << c.current << " -> " << c.target;
        EXPECT_EQ(std::bit_cast<uint32_t>(velocity), c.newVelocity) << c.current << " -> " << c.target;
    }
    EXPECT_EQ(Bits(0x41200000), 10.0f);
}

// With a frame time of 0, a velocity taken as distance over time would be 0 / 0. One NaN stored in
// velocity would spoil each later frame, hence the second call.
TEST(MathfTest, DampTowardsOfAPausedFrameAtTheTargetKeepsAZeroVelocity) {
    float velocity = 0;
    EXPECT_EQ(Mathf::DampTowards(5, 5, velocity, 0.3f, kInf, 0), 5);
    EXPECT_EQ(velocity, 0);
    EXPECT_FALSE(std::isnan(velocity));
    // The next frame goes on normally.
    EXPECT_EQ(Mathf::DampTowards(5, 5, velocity, 0.3f, kInf, 0.02f), 5);
    EXPECT_EQ(velocity, 0);
}
