// The game's assertion on engine objects, in the player: live objects pass, gone and missing ones
// break into the debugger and fail.
#include <gtest/gtest.h>

#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/TimeScaleControl.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"

namespace debugutilplayertests
{
using managed::Ref;

// The handler is given the address of a plain function, so the count lives at namespace scope. It
// carries over from test to test until SetUp sets it to zero.
int breaks = 0;
void RecordBreak() { ++breaks; }

class DebugUtilTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(
            gametest::GameDescription({"TimeScaleControl"}, gametest::ScriptObject("Clock", "TimeScaleControl"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        breaks = 0;
        // Replaced only after the player has started, so the count covers the test body alone.
        Game::DebugUtil::breakHandler = &RecordBreak;
    }
    // The handler is static too; putting the engine's own break back keeps later tests from
    // counting into this file's variable.
    void TearDown() override { Game::DebugUtil::breakHandler = &ZelvoEngine::Debug::Break; }

    static Ref<managed::String> Message() { return managed::String::FromUtf8("the object is missing"); }
};
}  // namespace debugutilplayertests

using namespace debugutilplayertests;

TEST_F(DebugUtilTest, LiveObjectsPassWithoutABreakAndGoneOrMissingOnesBreakOnceEach)
{
    Ref<Game::TimeScaleControl> clock = Find<Game::TimeScaleControl>("Clock");
    ASSERT_TRUE(clock);
    EXPECT_TRUE(Game::DebugUtil::AssertNotNull(clock, Message())) << "a component of the scene";
    Ref<ZelvoEngine::GameObject> made = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Made"));
    EXPECT_TRUE(Game::DebugUtil::AssertNotNull(made, {})) << "a new game object; the message may be null";
    EXPECT_EQ(breaks, 0);

    ZelvoEngine::Object::DestroyImmediate(made.Get());
    // Destroying the engine object doesn't clear the script's reference. The assertion must
    // therefore fail for two different cases: a reference to a gone object, and a null one.
    ASSERT_FALSE(made.IsNull()) << "the script still holds the gone object";
    EXPECT_FALSE(Game::DebugUtil::AssertNotNull(made, Message())) << "a destroyed object";
    EXPECT_EQ(breaks, 1);

    EXPECT_FALSE(Game::DebugUtil::AssertNotNull(nullptr, Message())) << "null";
    // The count is cumulative: one break for the destroyed object and one for null.
    EXPECT_EQ(breaks, 2);
}

TEST_F(DebugUtilTest, TheEnginesBreakDoesNothingInThePlayer)
{
    // Undoes the recorder installed by SetUp, so that the failing assertion really reaches the
    // engine's break.
    Game::DebugUtil::breakHandler = &ZelvoEngine::Debug::Break;
    EXPECT_FALSE(Game::DebugUtil::AssertNotNull(nullptr, Message()));
    RunFrames(1);
    EXPECT_TRUE(Find<Game::TimeScaleControl>("Clock")) << "the game runs on after the break";
}
