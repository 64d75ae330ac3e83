#pragma once
// For the tests that play a demo level in this process: the level compiled from its description and
// started up to its build screen, with the intro left.
#include "Game/Framework/GameState.h"
#include "Game/Tests/DirectorTestSupport.h"

namespace demoleveltest
{
class DemoLevelTest : public directortest::DirectorPlayerTest
{
protected:
    void StartLevel(const char* description)
    {
        ASSERT_NO_FATAL_FAILURE(CompileFile(description));
        ASSERT_NO_FATAL_FAILURE(StartCompiledLevel());
    }
    // The level compiled before, up to its build screen.
    void StartCompiledLevel()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        for (int frame = 0; frame < 600 && !director; ++frame)
        {
            RunFrames(1);
            director = Game::SceneRefs::gameplayDirector;
        }
        ASSERT_TRUE(director) << "the level's director woke";
        director->LeaveIntro();
        RunFrames(2);
        ASSERT_EQ(director->get_GameState(), Game::GameState::Building);
    }
};
}  // namespace demoleveltest
