// The developer tools are compiled only into test programs: the player program (which the release
// build makes the same way) holds neither tool's class, while this test program, which links them,
// does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Game/TestTools/ConfigSceneButton.h"

namespace testtoolsbuildtests
{
// Whether the program's file holds the text, read in blocks that overlap by the text's length.
bool ProgramHolds(const char* path, const std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    std::string window;
    std::vector<char> block(1 << 22);
    while (file)
    {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        window.append(block.data(), static_cast<size_t>(file.gcount()));
        if (window.find(text) != std::string::npos)
            return true;
        if (window.size() > text.size())
            window.erase(0, window.size() - text.size());
    }
    return false;
}
}  // namespace testtoolsbuildtests

TEST(TestToolsBuildTest, ThePlayerProgramHasNeitherDeveloperToolClass)
{
    ASSERT_NE(Game::ConfigSceneButton::StaticClass(), nullptr);
    EXPECT_TRUE(testtoolsbuildtests::ProgramHolds("/proc/self/exe", "ConfigSceneButton")) << "the check finds a linked tool";
    EXPECT_TRUE(testtoolsbuildtests::ProgramHolds(PLAYER_PROGRAM, "ChannelPanel")) << "and the game's classes in the player";
    for (const char* tool : {"ConfigSceneButton", "DebugPanel", "ViewsOverGame"})
        EXPECT_FALSE(testtoolsbuildtests::ProgramHolds(PLAYER_PROGRAM, tool)) << tool;
}
