// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Managed.h"

TEST(GameLibraryRegistrationTest, TheRegistrationFunctionNamesEveryClassOfTheGame) {
    std::string names;
    for (const char* folder : {"Game/Framework", "Game/Utility", "Game/Contraption", "Game/Contraption/LevelObjects",
                               "Game/Levels", "Game/Menus", "Game/Services"})
        for (managed::Class* klass : managed::FindClassesLeftOut(RegisterGameClasses(), folder))
            names += klass->GetFullName() + " ";
    EXPECT_TRUE(names.empty()) << "not named by RegisterGameClasses: " << names;
    EXPECT_TRUE(managed::GetRegistrationProblems().empty());
}

TEST(GameLibraryRegistrationTest, TheLibraryThePlayerLinksHasNoDeveloperTool) {
    // The developer tools are a library of their own, linked only into test programs.
    managed::Image* game = managed::Image::Get(Game::kGameImage);
    ASSERT_NE(game, nullptr);
    for (const char* tool : {"ConfigSceneButton", "DebugPanel", "ViewsOverGame"})
        EXPECT_EQ(game->FindClass("", tool), nullptr) << tool;
    EXPECT_NE(game->FindClass("", "ChannelPanel"), nullptr) << "a class of the library is found";
}
