// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Game/Framework/GameScripts.h"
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
