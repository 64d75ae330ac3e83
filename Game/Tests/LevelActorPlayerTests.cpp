// The level actor's delayed animation in the player, on the frames' stepped clock.
#include <gtest/gtest.h>

#include "Game/Contraption/LevelActor.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/Animation.h"

namespace levelactorplayertests
{
using managed::Ref;
using managed::String;

// A ten-second clip "Wave" moving its object along x, and an Animation holding it that does not
// play by itself.
const char* const kWaveClip = R"({"class": "AnimationClip", "id": "wave", "fields": {"m_Name": "Wave", "m_PositionCurves": [
    {"curve": {"m_Curve": [{"time": 0, "value": [0, 0, 0], "inSlope": [0.1, 0, 0], "outSlope": [0.1, 0, 0]},
                           {"time": 10, "value": [1, 0, 0], "inSlope": [0.1, 0, 0], "outSlope": [0.1, 0, 0]}],
               "m_PreInfinity": 2, "m_PostInfinity": 2}, "path": ""}]}})";
const char* const kAnimation =
    R"({"class": "Animation", "fields": {"m_Animation": {"ref": "wave"}, "m_Animations": [{"ref": "wave"}], "m_PlayAutomatically": false}})";

class LevelActorPlayerTest : public gametest::GamePlayerTest
{
protected:
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
};
}  // namespace levelactorplayertests

using namespace levelactorplayertests;

TEST_F(LevelActorPlayerTest, PlayDelayedPlaysTheNamedAnimationOnlyOnceTheDelayHasPassed)
{
    ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
        {"LevelActor"}, gametest::ScriptObject("Critter", "LevelActor", "", kAnimation) + "," +
                            gametest::ScriptObject("Plain", "LevelActor"),
        {}, kWaveClip)));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
    Ref<Game::LevelActor> actor = Find<Game::LevelActor>("Critter");
    ASSERT_TRUE(actor.Get() != nullptr);
    Ref<ZelvoEngine::Animation> animation = actor->GetComponent<ZelvoEngine::Animation>();
    ASSERT_TRUE(animation);
    ASSERT_FALSE(animation->get_isPlaying());

    actor->StartCoroutine(actor->PlayDelayed(0.5f, String::FromUtf8("Wave")));
    // A frame is a sixtieth of a second: 27 frames are 0.45 s.
    RunFrames(27);
    EXPECT_FALSE(animation->get_isPlaying()) << "before the delay";
    RunFrames(6);
    EXPECT_TRUE(animation->IsPlaying(String::FromUtf8("Wave"))) << "after the delay";

    // An actor without an Animation waits and then plays nothing (the tear-down checks that no
    // exception was logged).
    Ref<Game::LevelActor> plain = Find<Game::LevelActor>("Plain");
    plain->StartCoroutine(plain->PlayDelayed(0.1f, String::FromUtf8("Wave")));
    RunFrames(10);
}
