#pragma once
// For player tests of behaviours over the progress store: a level of the save-file host alone,
// the store opened on a file of the test's bundle, and both forgotten afterwards.
#include <gtest/gtest.h>

#include "Game/Levels/ProgressStore.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SaveFileStoreHost.h"

namespace gametest
{
class StoredProgressPlayerTest : public GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(GameDescription({"SaveFileStoreHost"}, ScriptObject("Settings", "SaveFileStoreHost"))));
        Game::ProgressStore::OpenStore(managed::String::FromUtf8(m_Bundle.File("progress.dat")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }
};
}  // namespace gametest
