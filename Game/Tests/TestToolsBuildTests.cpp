// The developer tools are compiled only into test programs: the player program (which the release
// build makes the same way) holds neither tool's class, while this test program, which links them,
// does.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Game/TestTools/ConfigSceneButton.h"

namespace testtoolsbuildtests
{
std::string ProgramBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}  // namespace testtoolsbuildtests

TEST(TestToolsBuildTest, ThePlayerProgramHasNeitherDeveloperToolClass)
{
    ASSERT_NE(Game::ConfigSceneButton::StaticClass(), nullptr);
    const std::string player = testtoolsbuildtests::ProgramBytes(PLAYER_PROGRAM);
    ASSERT_GT(player.size(), 1000000u);
    const std::string self = testtoolsbuildtests::ProgramBytes("/proc/self/exe");
    EXPECT_NE(self.find("ConfigSceneButton"), std::string::npos) << "the check finds a linked tool";
    for (const char* tool : {"ConfigSceneButton", "DebugPanel"})
        EXPECT_EQ(player.find(tool), std::string::npos) << tool;
}
