// The terrain height methods and their presets: fractal noise, midpoint displacement, the peak
// profile, the preset table, and the bounds that keep a level file's values finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Game/Levels/CurveInterpolation.h"
#include "Game/Levels/FractalNoise.h"
#include "Game/Levels/MidpointDisplacement.h"
#include "Game/Levels/PeakProfile.h"
#include "Game/Levels/Terrain2DGenerator.h"
#include "Game/Levels/TerrainPresetTable.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "ScriptApi/Math/Random.h"
#include "TestSupport/ManagedExceptions.h"

namespace terrainheightmethodtests
{
using Game::CurveInterpolation;
using Game::DisplacementPreset;
using Game::FractalNoise;
using Game::MidpointDisplacement;
using Game::NoiseOctave;
using Game::NoisePreset;
using Game::PeakProfile;
using Game::Terrain2DGenerator;
using Game::TerrainPresetTable;
using managed::Ref;
using ZelvoEngine::Vector2;

// These tests hold the terrain height methods to figures that can be worked out by hand, and to
// the limits that apply before anything is allocated. The fixture starts the game scripts and
// seeds the shared random generator before each test, so the drawn heights repeat from run to run.
// Noise and displacement are first built, which settles their sizes, and then filled by Generate,
// after which Sample or GetHeight reads them. Peak profiles have their valleys as soon as they are
// built, and presets reach a generator through ApplyTo.
class TerrainHeightMethodTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gametest::StartGameScripts();
        ZelvoEngine::Random::set_seed(7);
    }
    // A new list for each call, so no case sees points that another case has sorted or changed.
    static Ref<managed::List<Vector2>> Points(std::initializer_list<Vector2> points)
    {
        Ref<managed::List<Vector2>> list = managed::New<managed::List<Vector2>>();
        for (Vector2 p : points)
            list->Add(p);
        return list;
    }
};

TEST_F(TerrainHeightMethodTest, FractalNoiseReplacesInvalidArgumentsAndDoublesItsOctaves)
{
    // Each of the first three arguments is out of range and replaced by itself: 0 octaves become
    // 1, 1 sample becomes 2 and amplitude 0 becomes 0.1. That makes this object equal to the valid
    // one below.
    Ref<FractalNoise> repaired = managed::New<FractalNoise>(0, 1, 0.0f, 0.5f);
    Ref<FractalNoise> valid = managed::New<FractalNoise>(1, 2, 0.1f, 0.5f);
    ASSERT_EQ(repaired->octaveCount, 1);
    EXPECT_EQ((*repaired->octaves)[0]->sampleCount, 2);
    EXPECT_FLOAT_EQ((*repaired->octaves)[0]->amplitude, 0.1f);
    // Both objects draw from the one shared generator. Seeding it again before each Generate gives
    // them the same draws; without the second seeding the samples would differ.
    ZelvoEngine::Random::set_seed(3);
    repaired->Generate();
    ZelvoEngine::Random::set_seed(3);
    valid->Generate();
    for (float x : {0.0f, 0.3f, 1.0f})
        EXPECT_FLOAT_EQ(repaired->Sample(x), valid->Sample(x)) << x;

    // The samples double and the amplitude is multiplied by 0.5 from octave to octave: 4, 8, 16
    // samples with amplitudes 2, 1, 0.5. Octave index 2 therefore has 16 and 0.5.
    Ref<FractalNoise> three = managed::New<FractalNoise>(3, 4, 2.0f, 0.5f);
    EXPECT_EQ((*three->octaves)[2]->sampleCount, 16);
    EXPECT_FLOAT_EQ((*three->octaves)[2]->amplitude, 0.5f);
    three->Generate();
    const float sum = (*three->octaves)[0]->Sample(0.4f) + (*three->octaves)[1]->Sample(0.4f) + (*three->octaves)[2]->Sample(0.4f);
    EXPECT_FLOAT_EQ(three->Sample(0.4f), sum);
    // Samples are blended: the ends of one octave are exactly its first and last samples.
    Ref<NoiseOctave> octave = (*three->octaves)[0];
    EXPECT_FLOAT_EQ(octave->Sample(0), (*octave->samples)[0]);
    EXPECT_FLOAT_EQ(octave->Sample(1), (*octave->samples)[3]);
    // A position that is not a number reads the first sample instead of becoming an index.
    EXPECT_FLOAT_EQ(octave->Sample(std::numeric_limits<float>::quiet_NaN()), (*octave->samples)[0]);
}

TEST_F(TerrainHeightMethodTest, MidpointDisplacementRoundsItsSizesToPowersOfTwoAndFillsEveryHeight)
{
    // 200 heights round up to 256 intervals, which need 257 entries, and the step of 100 rounds up
    // to 128.
    Ref<MidpointDisplacement> line = managed::New<MidpointDisplacement>(200, 100, nullptr, 0.5f);
    EXPECT_EQ(line->heights->GetLength(), 257);
    EXPECT_EQ(line->step, 128);
    line->Generate();
    for (int32_t i = 0; i < 257; ++i)
        EXPECT_NE(line->GetHeight(i), -1.0f) << "the passes down to a = 2 reach index " << i;
    // With a step of 128 the seeded indices are 0, 128 and 256, and only these are held to the
    // range 0.05 to 0.95 here.
    for (int32_t seed : {0, 128, 256})
    {
        EXPECT_GE(line->GetHeight(seed), 0.05f);
        EXPECT_LE(line->GetHeight(seed), 0.95f);
    }
    EXPECT_MANAGED_THROW(line->GetHeight(257), managed::IndexOutOfRangeException);

    // A key's x is a fraction of the requested 200 heights, not of the rounded 257: 0.5 x 199 =
    // 99.5, which is 1.55 steps of 64, rounds to 2 and lands on index 128. Its height of 7 is kept
    // although random seeds stay below 1. The key at x = 2 lies past the end and must not stop
    // Generate.
    Ref<MidpointDisplacement> keyed = managed::New<MidpointDisplacement>(200, 64, Points({{0.5f, 7.0f}, {2.0f, 9.0f}}), 0.5f);
    keyed->Generate();
    EXPECT_FLOAT_EQ(keyed->GetHeight(128), 7.0f) << "64 x RoundToInt(99.5 / 64)";

    Ref<MidpointDisplacement> flat = managed::New<MidpointDisplacement>(5, 1, nullptr, 0.5f);
    flat->Generate();
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_GE(flat->GetHeight(i), 0.05f) << "a step of 1 seeds every height and runs no pass";
}

TEST_F(TerrainHeightMethodTest, PeakValleysDeepenWithTheirGapAndTheShapesMeetThePeak)
{
    struct Case
    {
        float shapeParam;
        float left, right;
    };
    // The peak at 0.25 leaves gaps of 0.25 and 0.75. The figures fit a valley of 1 - gap / widest
    // gap: 1 - 0.25 / 0.75 = 2/3 on the left and 0 on the right. A shape parameter of 0.25 halves
    // the left valley to 1/3, while 0.75 gives no more than 0.5 does.
    for (Case c : {Case{0.5f, 2.0f / 3, 0}, Case{0.25f, 1.0f / 3, 0}, Case{0.75f, 2.0f / 3, 0}})
    {
        Ref<PeakProfile> profile = managed::New<PeakProfile>(Points({{0.25f, 1.0f}}), 0, c.shapeParam);
        ASSERT_EQ(profile->valleys->get_Count(), 2);
        EXPECT_NEAR(profile->valleys->get_Item(0).y, c.left, 1e-6f) << c.shapeParam;
        EXPECT_NEAR(profile->valleys->get_Item(1).y, c.right, 1e-6f) << c.shapeParam;
    }
    Ref<PeakProfile> unsorted = managed::New<PeakProfile>(Points({{0.8f, 2.0f}, {0.2f, 1.0f}}), 0, 0.5f);
    EXPECT_FLOAT_EQ(unsorted->points->get_Item(0).x, 0.2f) << "sorted by x";
    // The valley between two peaks lies midway: (0.2 + 0.8) / 2 = 0.5.
    EXPECT_FLOAT_EQ(unsorted->valleys->get_Item(1).x, 0.5f);
    for (int32_t mode : {0, 1})
        EXPECT_FLOAT_EQ(managed::New<PeakProfile>(Points({{0.25f, 1.0f}}), mode, 0.3f)->Evaluate(0.25f), 1.0f) << mode;
    Ref<PeakProfile> quadratic = managed::New<PeakProfile>(Points({{0.5f, 1.0f}}), 2, 1.0f);
    EXPECT_FLOAT_EQ(quadratic->Evaluate(0.3f), 1.0f) << "u beyond 1 is the peak";
    // A shape mode that is not known gives height 0 rather than an error.
    EXPECT_EQ(managed::New<PeakProfile>(Points({{0.5f, 1.0f}}), 5, 1.0f)->Evaluate(0.3f), 0.0f);
    EXPECT_EQ(managed::New<PeakProfile>(Points({}), 0, 0.5f)->Evaluate(0.3f), 0.0f) << "no peaks";
}

TEST_F(TerrainHeightMethodTest, PresetTableGivesFreshDefaultsAndChecksItsIndicesAndClasses)
{
    Ref<NoisePreset> noise = managed::Cast<NoisePreset>(TerrainPresetTable::GetDefault(0));
    EXPECT_EQ(noise->octaves, 3);
    EXPECT_FLOAT_EQ(noise->frequency, 0.02f);
    EXPECT_FLOAT_EQ(noise->persistence, 0.3f);
    EXPECT_TRUE(noise->name.IsNull());
    // The preset handed out is a copy, so changing it must leave the table's own 3 octaves alone.
    noise->octaves = 9;
    EXPECT_EQ(managed::Cast<NoisePreset>((*TerrainPresetTable::GetPresets(0))[0])->octaves, 3) << "the table is unchanged";
    EXPECT_EQ(TerrainPresetTable::GetPresets(3)->GetLength(), 2);
    // Index 4 is accepted but has no presets and gives null, whereas 5 is outside the table and
    // throws.
    EXPECT_TRUE(TerrainPresetTable::GetPresets(4).IsNull());
    EXPECT_MANAGED_THROW(TerrainPresetTable::GetPresets(5), managed::IndexOutOfRangeException);
    EXPECT_MANAGED_THROW(noise->CopyFrom(TerrainPresetTable::GetDefault(1)), managed::InvalidCastException);

    Ref<Terrain2DGenerator> generator = managed::New<Terrain2DGenerator>();
    (*TerrainPresetTable::GetPresets(2))[1]->ApplyTo(generator);
    EXPECT_EQ(generator->peakSettings->shapeMode, 2);
    EXPECT_FLOAT_EQ(generator->peakSettings->peakChance, 0.664f);
    EXPECT_TRUE(generator->peakSettings->name.IsNull()) << "applying copies values, not the name";
    // Halfway the cosine weight is (1 - cos(pi / 2)) / 2 = 0.5, so 2 and 4 give 3. The cubic at 1
    // arrives exactly at its third value, 2.
    EXPECT_FLOAT_EQ(CurveInterpolation::Cosine(2, 4, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(CurveInterpolation::Cubic(0, 1, 2, 3, 1), 2.0f);
}

TEST_F(TerrainHeightMethodTest, OutOfBoundsSettingsAreClampedOrRefusedBeforeAllocating)
{
    const int32_t huge = std::numeric_limits<int32_t>::max();
    Ref<FractalNoise> noise = managed::New<FractalNoise>(huge, huge, 1.0f, 0.5f);
    // Sample counts grow with each octave, so a bound on the last one covers them all.
    const Ref<NoiseOctave> finest = (*noise->octaves)[noise->octaveCount - 1];
    EXPECT_LE(finest->sampleCount, FractalNoise::kMaxSamplesPerOctave);
    EXPECT_EQ(managed::New<FractalNoise>(40, 2, 1.0f, 0.5f)->octaveCount, 16) << "2 << 15 is the finest octave";
    // Rounding this count up to a power of two would need 2^31, which an int32_t cannot hold, so
    // the constructor throws.
    EXPECT_MANAGED_THROW(managed::New<MidpointDisplacement>(huge, 1, nullptr, 0.5f), managed::ArgumentOutOfRangeException);
    // Counts too small for a line still give two heights, its ends, even with the largest possible
    // step.
    for (int32_t count : {0, 1})
    {
        Ref<MidpointDisplacement> small = managed::New<MidpointDisplacement>(count, huge, nullptr, 0.5f);
        small->Generate();
        EXPECT_EQ(small->heights->GetLength(), 2) << count;
    }
}

}  // namespace terrainheightmethodtests
