/*
 * Checks how dtAvoidanceSampler chooses a velocity: when it samples at all, how many candidates it
 * scores, how a penalty comes about and which candidate wins a tie. Each test resets the sampler,
 * adds circles or segments, and calls sampleVelocity, or prepare and then scoreSample to look at
 * one candidate's penalty. sampleVelocity returns the number of candidates scored, so 0 means the
 * result came without any sampling.
 */
#include <gtest/gtest.h>

#include "Runtime/Navigation/Crowd/dtAvoidanceSampler.h"

namespace avoidancesamplertests
{
const float kOrigin[3] = {0, 0, 0};
const float kStill[3] = {0, 0, 0};

// A body far ahead, so that sampling has something to look at.
void AddFarCircle(dtAvoidanceSampler& sampler)
{
    const float far[3] = {50, 0, 0};
    sampler.addCircle(far, 0.5f, 0.5f, kStill, kStill);
}

TEST(AvoidanceSamplerTest, NothingAroundKeepsTheDesiredVelocityExactlyAndNoSpeedGivesZero)
{
    dtAvoidanceSampler sampler;
    sampler.reset();
    const float desired[3] = {1.5f, 0.25f, -0.5f};
    float result[3];
    // With no obstacle the desired velocity is passed through untouched, height included, which is
    // why the checks compare exactly.
    EXPECT_EQ(sampler.sampleVelocity(kOrigin, kStill, desired, dtAvoidanceParams(), 0.5f, 2.0f, result), 0);
    EXPECT_EQ(result[0], 1.5f);
    EXPECT_EQ(result[1], 0.25f);
    EXPECT_EQ(result[2], -0.5f);

    AddFarCircle(sampler);
    // A speed just under 1e-5 counts as none. The circle is added first so that the answer does
    // not come from the case without obstacles.
    EXPECT_EQ(sampler.sampleVelocity(kOrigin, kStill, desired, dtAvoidanceParams(), 0.5f, 0.9e-5f, result), 0);
    EXPECT_EQ(result[0], 0.0f);
    EXPECT_EQ(result[2], 0.0f);
}

TEST(AvoidanceSamplerTest, ThePatternSizeIsKeptWithinItsLimitsAndDepthZeroSamplesNothing)
{
    struct Case
    {
        uint8_t divisions, rings, depth;
        int scored;
    };
    // The first level's pattern lies wholly within the speed disc: 1 + rings x divisions points.
    const Case cases[] = {{0, 0, 1, 2}, {40, 6, 1, 129}, {5, 2, 1, 11}, {7, 3, 0, 0}};
    // Zeros are raised to one, so {0, 0} scores 1 + 1 x 1 = 2, and {5, 2} scores 1 + 2 x 5 = 11.
    // For {40, 6} the limits leave a product of 128 instead of 240, hence 129.
    const float desired[3] = {2, 0, 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.divisions) << " divisions, " << int(c.rings) << " rings");
        dtAvoidanceSampler sampler;
        sampler.reset();
        AddFarCircle(sampler);
        dtAvoidanceParams params;
        params.divisions = c.divisions;
        params.rings = c.rings;
        params.depth = c.depth;
        float result[3];
        EXPECT_EQ(sampler.sampleVelocity(kOrigin, kStill, desired, params, 0.5f, 2.0f, result), c.scored);
        // Without a level to refine it, the result stays at the point sampling would start from:
        // the desired velocity times velocityBias.
        if (c.depth == 0)
        {
            EXPECT_EQ(result[0], params.velocityBias * 2.0f);
            EXPECT_EQ(result[1], 0.0f);
        }
    }
}

TEST(AvoidanceSamplerTest, HeadingIntoATouchedWallScoresTheImpactTermAtItsMaximum)
{
    dtAvoidanceSampler sampler;
    sampler.reset();
    // A wall along x just below the agent, in the winding the crowd hands walls in.
    const float start[3] = {5, 0, -0.001f}, end[3] = {-5, 0, -0.001f};
    sampler.addSegment(start, end);
    dtAvoidanceParams params;
    // With the other weights at zero, the penalty is the impact term alone.
    params.desiredVelocityWeight = params.currentVelocityWeight = params.sideWeight = 0.0f;
    params.timeOfImpactWeight = 3.0f;
    const float desired[3] = {0, 0, -1};
    // prepare has to run before scoreSample: it works out from the agent's position whether each
    // wall is touched, and this one is only 0.001 away.
    sampler.prepare(kOrigin, desired, params, 1.0f);
    ASSERT_EQ(sampler.segment(0).touched, 1);
    const float intoWall[3] = {0, 0, -1}, awayFromWall[3] = {0, 0, 1};
    // An impact at time zero gives ten times the weight, 3 x 10 = 30. Moving away from the touched
    // wall must cost less.
    EXPECT_FLOAT_EQ(sampler.scoreSample(intoWall, kOrigin, kStill, desired, 0.5f), 30.0f);
    EXPECT_LT(sampler.scoreSample(awayFromWall, kOrigin, kStill, desired, 0.5f), 30.0f);
}

TEST(AvoidanceSamplerTest, AmongEqualPenaltiesTheFirstScoredWins)
{
    dtAvoidanceSampler sampler;
    sampler.reset();
    AddFarCircle(sampler);
    dtAvoidanceParams params;
    // When nothing can score better than anything else, the result shows the order of scoring, and
    // that a later candidate replaces an earlier one only if it is strictly better.
    params.desiredVelocityWeight = params.currentVelocityWeight = params.sideWeight = params.timeOfImpactWeight = 0.0f;
    const float desired[3] = {2, 0, 1};
    float result[3];
    sampler.sampleVelocity(kOrigin, kStill, desired, params, 0.5f, 2.0f, result);
    // Every candidate scores 0; the centre is scored first on every level.
    EXPECT_EQ(result[0], params.velocityBias * 2.0f);
    EXPECT_EQ(result[2], params.velocityBias * 1.0f);
}

TEST(AvoidanceSamplerTest, ACircleAheadTurnsTheVelocityAsideWithinTheSpeed)
{
    const float ahead[3] = {1.5f, 0, 0}, towards[3] = {-1, 0, 0}, desired[3] = {1, 0, 0};
    dtAvoidanceSampler sampler;
    sampler.reset();
    // The gap is 1.5 - 0.5 - 0.5 = 0.5 and both move at speed 1 towards each other, so keeping the
    // desired velocity would mean contact after 0.25 seconds.
    sampler.addCircle(ahead, 0.5f, 0.5f, towards, towards);
    float result[3];
    EXPECT_GT(sampler.sampleVelocity(kOrigin, desired, desired, dtAvoidanceParams(), 0.5f, 1.0f, result), 0);
    // Either side will do; only the turn itself is required.
    EXPECT_NE(result[2], 0.0f);
    EXPECT_EQ(result[1], 0.0f);
    // The factor 1.001 leaves room for rounding at the rim of the speed disc.
    EXPECT_LE(result[0] * result[0] + result[2] * result[2], 1.001f * 1.001f);
}
}  // namespace avoidancesamplertests
