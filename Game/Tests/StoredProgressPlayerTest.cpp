/*
 * Opens the progress store after compiling but before the player starts, so scripts find it open
 * from their first frame, and drops the static stores only once the player has quit.
 */
#include "Game/Tests/StoredProgressPlayerTest.h"

namespace gametest
{
void StoredProgressPlayerTest::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(Compile(GameDescription({"SaveFileStoreHost"}, ScriptObject("Settings", "SaveFileStoreHost"))));
    Game::ProgressStore::OpenStore(managed::String::FromUtf8(m_Bundle.File("progress.dat")));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
}
void StoredProgressPlayerTest::TearDown()
{
    QuitApplication();
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    Game::ProgressStore::Store = nullptr;
    Game::SaveFileStoreHost::sharedStore = nullptr;
}
}  // namespace gametest
