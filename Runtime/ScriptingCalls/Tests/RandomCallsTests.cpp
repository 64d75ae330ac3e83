// The generator's state, words, floats, ranges and unit-circle points against a reference written
// here from the algorithm's description alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/ScriptingCalls/RandomGenerator.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"

namespace randomcallstests_detail
{
// Marsaglia's xorshift128 written out long-hand.
struct Reference
{
    // Ordered by age: s[0] is the oldest word and the next to be used up, s[3] the newest.
    uint32_t s[4];

    // Fills the state from the seed, each word being the one before times 1812433253 plus 1,
    // modulo 2^32. Seed 0 gives 0, 1, 1812433254 and 1900727103; seed -1 starts from 4294967295
    // because of the unsigned cast.
    explicit Reference(int32_t seed)
    {
        uint64_t value = static_cast<uint32_t>(seed);
        for (int i = 0; i < 4; ++i)
        {
            s[i] = static_cast<uint32_t>(value);
            // The product is formed in 64 bits, where it cannot overflow, and the mask then cuts
            // it to 32.
            value = (value * 1812433253ull + 1ull) & 0xFFFFFFFFull;
        }
    }
    uint32_t Word()
    {
        // Must be read before the shift below overwrites s[0]. With seed 0, t is 0 and the first
        // word is 1900727103 ^ (1900727103 >> 19), which is 1900727103 ^ 3625 = 1900725526.
        uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        return s[3];
    }
    // Uses the low 23 bits of a word. The factor is close to 1/8388607, so the largest remainder,
    // 8388607, rounds to 1: both 0 and 1 can come up.
    float Float() { return float(Word() % 8388608u) * 1.1920930e-07f; }
};

class RandomCallsTest : public ::testing::Test
{
protected:
    // Runs before the first fixture is built, which matters because the member initialisers below
    // already look the calls up.
    static void SetUpTestSuite() { RegisterRandomCalls(); }

    void (*setSeed)(int32_t) = ResolveCall<void(int32_t)>("ZelvoEngine.Random::set_seed(System.Int32)");
    float (*value)() = ResolveCall<float()>("ZelvoEngine.Random::get_value()");
    float (*range)(float, float) = ResolveCall<float(float, float)>("ZelvoEngine.Random::Range(System.Single,System.Single)");
    int32_t (*rangeInt)(int32_t, int32_t) =
        ResolveCall<int32_t(int32_t, int32_t)>("ZelvoEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
    void (*unitCircle)(Vector2f*) =
        ResolveCall<void(Vector2f*)>("ZelvoEngine.Random::GetRandomUnitCircle(ZelvoEngine.Vector2&)");
};

TEST_F(RandomCallsTest, SeedZeroGivesTheKnownState)
{
    setSeed(0);
    const RandomGenerator::State& state = GetScriptRandomGenerator().GetState();
    EXPECT_EQ(state.x, 0u);
    EXPECT_EQ(state.y, 1u);
    EXPECT_EQ(state.z, 1812433254u);
    EXPECT_EQ(state.w, 1900727103u);
}

TEST_F(RandomCallsTest, WordsFloatsAndRangesFollowTheReference)
{
    for (int32_t seed : {0, 1, -1, 12345, INT32_MIN})
    {
        setSeed(seed);
        Reference reference(seed);
        for (int i = 0; i < 50; ++i)
        {
            // The reference must draw in the same order and number as the calls. One draw too many
            // or too few would shift every comparison after it.
            float e = reference.Float();
            EXPECT_EQ(value(), e) << seed << " #" << i;
            e = reference.Float();
            // The draw weights the first bound, so 0 gives 5 and 1 gives -3. Swapping the weights
            // would keep the range but change the values.
            EXPECT_EQ(range(-3.0f, 5.0f), e * -3.0f + (1.0f - e) * 5.0f);
            uint32_t r = reference.Word();
            // The upper bound is excluded: 17 values, -7 to 9. A word with remainder 3 gives -4.
            EXPECT_EQ(rangeInt(-7, 10), int32_t(-7 + int32_t(r % 17u)));
            r = reference.Word();
            // Reversed bounds count down from the first one, giving 5, 4 or 3; the second bound,
            // 2, is still excluded.
            EXPECT_EQ(rangeInt(5, 2), int32_t(5 - int32_t(r % 3u)));

            Vector2f point;
            unitCircle(&point);
            // A point costs two draws, the angle first and the radius second.
            float e1 = reference.Float(), e2 = reference.Float();
            float angle = e1 * 0.0f + (1.0f - e1) * 6.2831855f;
            // The square root spreads points evenly over the disc's area; a plain draw as radius
            // would crowd them at the centre.
            float radius = std::sqrt(e2 * 0.0f + (1.0f - e2));
            EXPECT_EQ(point.x, std::cos(angle) * radius);
            EXPECT_EQ(point.y, std::sin(angle) * radius);
            EXPECT_LE(point.x * point.x + point.y * point.y, 1.0f + 1e-6f);
        }
    }
}

TEST_F(RandomCallsTest, EqualIntegerBoundsDoNotDrawAndFullRangesDoNotOverflow)
{
    setSeed(99);
    // Held by value, so the call under test cannot change it along with the generator.
    RandomGenerator::State before = GetScriptRandomGenerator().GetState();
    EXPECT_EQ(rangeInt(4, 4), 4);
    RandomGenerator::State after = GetScriptRandomGenerator().GetState();
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.w, after.w);

    for (int i = 0; i < 100; ++i)
    {
        // The span is 4294967295, which does not fit a signed 32-bit integer, so it has to be
        // worked out unsigned.
        int32_t wide = rangeInt(INT32_MIN, INT32_MAX);
        EXPECT_LT(wide, INT32_MAX);
        int32_t down = rangeInt(5, 2);
        EXPECT_GE(down, 3);
        EXPECT_LE(down, 5);
    }
}

}  // namespace randomcallstests_detail

TEST(ScriptRandomStartSeed, FixedDeltaRunsStartFromTheFixedSeedOthersFromTheClock)
{
    const char* replay[] = {"player", "-fixedDeltaTime", "0.02"};
    InitializeCommandLine(3, replay);
    EXPECT_EQ(ScriptRandomStartSeed(), kFixedDeltaRandomSeed);
    const char* bare[] = {"player", "-fixedDeltaTime"};
    // The switch counts even with no value after it.
    InitializeCommandLine(2, bare);
    EXPECT_EQ(ScriptRandomStartSeed(), kFixedDeltaRandomSeed) << "the project's step is fixed-delta mode too";

    const char* plain[] = {"player", "-batchmode"};
    InitializeCommandLine(2, plain);
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    // Lies between two readings of the clock, so the check also holds when the second changes
    // midway.
    const uint32_t seed = ScriptRandomStartSeed();
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, static_cast<uint32_t>(std::time(nullptr)));
    InitializeCommandLine(0, plain);
}
