// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Networking/NetworkingLibrary.h"

TEST(NetworkingLibraryRegistrationTest, TheRegistrationFunctionNamesEveryClassOfTheLibrary) {
    std::vector<managed::Class*> leftOut = managed::FindClassesLeftOut(ZelvoEngine::RegisterNetworkingLibrary(), "ScriptApi/Networking");
    std::string names;
    for (managed::Class* klass : leftOut) names += klass->GetFullName() + " ";
    EXPECT_TRUE(leftOut.empty()) << "not named by RegisterNetworkingLibrary: " << names;
    EXPECT_TRUE(managed::GetRegistrationProblems().empty());
}
