// The part base's direction and side-mask arithmetic, the impact sound's choice and the slide fade,
// and the contraption's pure rules (connection, power factor, categories), without the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/PartBase.h"

namespace partbasetests
{
using Game::PartBase;
using managed::Ref;
using ZelvoEngine::ContactPoint;
using ZelvoEngine::Vector3;

Ref<managed::Array<ContactPoint>> Contacts(const std::vector<std::pair<Vector3, Vector3>>& pointsAndNormals)
{
    Ref<managed::Array<ContactPoint>> contacts = managed::Array<ContactPoint>::New(int32_t(pointsAndNormals.size()));
    for (size_t i = 0; i < pointsAndNormals.size(); ++i)
    {
        contacts->Data()[i].m_Point = pointsAndNormals[i].first;
        contacts->Data()[i].m_Normal = pointsAndNormals[i].second;
    }
    return contacts;
}
}  // namespace partbasetests

using namespace partbasetests;

TEST(PartBaseSides, RotateSideTurnsSinglesAQuarterPerRotationAndPairsOnlyOnOddQuarterTurns)
{
    struct Case
    {
        int32_t rotation;
        bool flipped;
        int32_t code;
        int32_t expected;
    };
    // Singles count from 1 to 4 and wrap: code 4 turned once is 1. Pairs 5 and 6 swap on rotations
    // 1 and 3 only, so rotation 5 leaves a pair alone although it turns a single like rotation 1.
    // Flipping swaps 1 and 3 and comes after the turn: code 1 at rotation 1 becomes 2, which
    // flipping keeps; flipping first would give 3 and then 4.
    const Case cases[] = {
        {0, false, 1, 1}, {1, false, 1, 2}, {2, false, 1, 3}, {3, false, 1, 4}, {1, false, 4, 1},
        {5, false, 1, 2},  // 4-7 act like 0-3
        {7, false, 2, 1},
        {1, false, 5, 6}, {3, false, 6, 5}, {2, false, 5, 5}, {5, false, 5, 5}, {7, false, 6, 6},
        {1, false, 0, 0}, {3, true, 7, 7}, {2, true, 0, 0},
        {0, true, 1, 3}, {0, true, 3, 1}, {0, true, 2, 2}, {0, true, 4, 4}, {1, true, 1, 2}, {2, true, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartBase::RotateSideCode(c.code, c.rotation, c.flipped), c.expected)
            << "rotation " << c.rotation << " flipped " << c.flipped << " code " << c.code;
}

TEST(PartBaseSides, OpenSidesFollowTheTurnedMask)
{
    // Single masks count from 1 but sides from 0, so mask 2 opens side 1 and not side 0. Mask 0
    // leaves side 3 open, while mask 7 opens none of the four.
    EXPECT_TRUE(PartBase::IsMaskOpen(0, 3));
    EXPECT_TRUE(PartBase::IsMaskOpen(2, 1));
    EXPECT_FALSE(PartBase::IsMaskOpen(2, 0));
    EXPECT_TRUE(PartBase::IsMaskOpen(5, 2));
    EXPECT_FALSE(PartBase::IsMaskOpen(5, 1));
    EXPECT_TRUE(PartBase::IsMaskOpen(6, 3));
    for (int32_t side = 0; side < 4; ++side)
    {
        EXPECT_FALSE(PartBase::IsMaskOpen(7, side));
        EXPECT_FALSE(PartBase::IsMaskOpen(99, side)) << "a mask outside the table admits nothing";
    }
    const int32_t turned = PartBase::RotateSideCode(1, 1, false);  // right, turned a quarter: up
    EXPECT_TRUE(PartBase::IsMaskOpen(turned, 1));
    EXPECT_FALSE(PartBase::IsMaskOpen(turned, 0));
}

TEST(PartBaseSides, RotationTowardADirection)
{
    // A horizontal pair toward right, up, left, down.
    const int32_t pair[] = {0, 1, 0, 1};
    for (int32_t code = 1; code <= 4; ++code)
        EXPECT_EQ(PartBase::RotationForMask(5, code), pair[code - 1]) << "code " << code;
    EXPECT_EQ(PartBase::RotationForMask(6, 1), 1);
    EXPECT_EQ(PartBase::RotationForMask(6, 2), 0);
    // The answer is the number of quarter turns that bring the mask to the direction: from 1 to 3
    // takes two, and from 4 to 1 takes one, across the wrap.
    EXPECT_EQ(PartBase::RotationForMask(1, 3), 2);
    EXPECT_EQ(PartBase::RotationForMask(4, 1), 1);
    EXPECT_EQ(PartBase::RotationForMask(0, 3), 0);
    EXPECT_EQ(PartBase::RotationForMask(2, 7), 0);
    EXPECT_EQ(PartBase::RotationForMask(5, 40), 0) << "a direction far outside the table";
    EXPECT_EQ(PartBase::RotationForMask(-3, 2), 0) << "a mask outside the table";
}

TEST(PartBaseSides, TurnArithmeticAndDirections)
{
    // A rotation of -1 stays -1 when nothing is added; it does not wrap to 3. Otherwise the sum
    // wraps: 3 + 2 = 5 becomes 1 in quarters, 7 + 3 = 10 becomes 2 in eighths.
    EXPECT_EQ(PartBase::AddQuarterTurns(-1, 0), -1);
    EXPECT_EQ(PartBase::AddQuarterTurns(3, 2), 1);
    EXPECT_EQ(PartBase::AddEighthTurns(7, 3), 2);
    EXPECT_EQ(PartBase::OppositeSide(1), 3);
    EXPECT_EQ(PartBase::OppositeSide(9), 0);
    EXPECT_TRUE(PartBase::DirectionVector(2) == Vector3(-1, 0, 0));
    EXPECT_TRUE(PartBase::DirectionVector(12) == Vector3(0, 1, 0));
    // Rotation 5 is a diagonal one: 45 + 90 = 135 degrees. 8 lies past the eight rotations and
    // gives 0.
    EXPECT_EQ(PartBase::GetRotationAngle(5), 135);
    EXPECT_EQ(PartBase::GetRotationAngle(8), 0);
    EXPECT_EQ(PartBase::BaseKind(3), 1);
    EXPECT_EQ(PartBase::BaseKind(12), 9);
    EXPECT_EQ(PartBase::BaseKind(26), 26);
    EXPECT_EQ(Game::Contraption::ButtonCategoryOfKind(26), 16);
    EXPECT_EQ(Game::Contraption::ButtonCategoryOfKind(2), 1);
}

TEST(PartBaseSounds, ImpactSoundNeedsSpeedAndPicksTheListByTheKeptNormalSpeed)
{
    Vector3 point;
    float volume = 0;
    const Vector3 up(0, 1, 0);
    EXPECT_EQ(PartBase::ChooseImpactSound(Vector3(0, 2.4f, 0), Contacts({{Vector3(), up}}), 1, point, volume), 0)
        << "below 2.5 nothing plays";
    EXPECT_EQ(PartBase::ChooseImpactSound(Vector3(0, 2.5f, 0), Contacts({{Vector3(), up}}), 1, point, volume), 0)
        << "2.5 passes the speed test, but the light sound needs a kept speed above 2.5";
    // The return value is 0 for silence, 1 for the light sound and 2 for the heavy one; point and
    // volume are outputs. The light volume fits (speed - 2) / 8, here (8 - 2) / 8 = 0.75.
    EXPECT_EQ(PartBase::ChooseImpactSound(Vector3(0, 8, 0), Contacts({{Vector3(1, 2, 0), up}}), 1, point, volume), 1);
    EXPECT_FLOAT_EQ(volume, 0.75f) << "exactly 8 is still light";
    EXPECT_TRUE(point == Vector3(1, 2, 0));
    EXPECT_EQ(PartBase::ChooseImpactSound(Vector3(0, 8.5f, 0), Contacts({{Vector3(), up}}), 1, point, volume), 2);

    // Rolling parts keep 1.5 times the normal speed; a later contact replaces it only when its own
    // normal speed beats the scaled value.
    const auto twoContacts = Contacts({{Vector3(1, 0, 0), up}, {Vector3(2, 0, 0), Vector3(0, 0.9f, 0.43589f)}});
    // The first contact is kept with 6 * 1.5 = 9, which is above 8 and so heavy. The second has an
    // unscaled normal speed of 6 * 0.9 = 5.4, which does not beat 9, so the point stays at the
    // first contact.
    EXPECT_EQ(PartBase::ChooseImpactSound(Vector3(0, 6, 0), twoContacts, 1.5f, point, volume), 2);
    EXPECT_TRUE(point == Vector3(1, 0, 0));
    EXPECT_EQ(PartBase::ChooseImpactSound(Vector3(0, 6, 0), Contacts({}), 1, point, volume), 0);
}

TEST(PartBaseSounds, TheSlideLoopFadesWithinThreeTenthsOfASecond)
{
    EXPECT_FLOAT_EQ(PartBase::SlideFadeVolume(0), 0.25f);
    // The volume falls in a straight line from 0.25: half of the 0.3 s leaves 0.25 * (1 - 0.5) =
    // 0.125, and later times are held at 0 rather than going negative.
    EXPECT_FLOAT_EQ(PartBase::SlideFadeVolume(0.15f), 0.125f);
    EXPECT_FLOAT_EQ(PartBase::SlideFadeVolume(0.3f), 0);
    EXPECT_FLOAT_EQ(PartBase::SlideFadeVolume(0.5f), 0);
}

TEST(EnginePartPitch, OneEngineAloneIsLowerThanTwo)
{
    EXPECT_FLOAT_EQ(Game::EnginePart::LoopPitch(1), 0.9f);
    EXPECT_FLOAT_EQ(Game::EnginePart::LoopPitch(2), 1.0f);
    EXPECT_FLOAT_EQ(Game::EnginePart::LoopPitch(5), 1.0f);
}
