// Small helper components in the player: the frame-rate display shown only where its build allows,
// and an object removed after its delay of game time.
#include <gtest/gtest.h>

#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/FrameRateDisplay.h"

namespace helpersplayertests
{
class HelpersPlayerTest : public gametest::GamePlayerTest
{
protected:
    // A frame-rate display with and one without showInRelease, and a delayed removal, in a build
    // of the kind given (0 release, 1 debug).
    void StartIn(int32_t build)
    {
        Game::DebugUtil::buildOverride = build;
        const std::string text = R"({"class": "GUIText"})";
        const std::string level = gametest::ScriptObject("Shown", "FrameRateDisplay", R"("showInRelease": 1)", text) + "," +
                                  gametest::ScriptObject("Hidden", "FrameRateDisplay", "", text) + "," +
                                  gametest::ScriptObject("Doomed", "DestroyAfterDelay", R"("delay": 0.5)");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"FrameRateDisplay", "DestroyAfterDelay"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override { Game::DebugUtil::buildOverride = -1; }
};
}  // namespace helpersplayertests

using namespace helpersplayertests;

TEST_F(HelpersPlayerTest, AReleaseBuildShowsTheFrameRateOnlyWhereAskedTo)
{
    ASSERT_NO_FATAL_FAILURE(StartIn(0));
    EXPECT_TRUE(Find<Game::FrameRateDisplay>("Shown")->get_enabled());
    EXPECT_FALSE(Find<Game::FrameRateDisplay>("Hidden")->get_enabled()) << "no frame rate in a release build";
    RunFrames(40);
    const int32_t counted = Find<Game::FrameRateDisplay>("Shown")->frames;
    EXPECT_GT(counted, 0);
    EXPECT_LE(counted, 30) << "the count starts again every half second";
}

TEST_F(HelpersPlayerTest, ADebugBuildShowsItAnywayAndTheDelayedObjectGoesAfterItsDelay)
{
    ASSERT_NO_FATAL_FAILURE(StartIn(1));
    EXPECT_TRUE(Find<Game::FrameRateDisplay>("Hidden")->get_enabled());
    RunFrames(27);
    EXPECT_EQ(CountObjectsNamed("Doomed"), 1) << "under half a second of game time";
    RunFrames(4);
    EXPECT_EQ(CountObjectsNamed("Doomed"), 0);
}
