// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"

TEST(PlatformLibraryRegistrationTest, TheRegistrationFunctionNamesEveryClassOfTheLibrary) {
    std::vector<managed::Class*> leftOut =
        managed::FindClassesLeftOut(RegisterScriptApiPlatformClasses(), "ScriptApi/Platform");
    std::string names;
    for (managed::Class* klass : leftOut) names += klass->GetFullName() + " ";
    EXPECT_TRUE(leftOut.empty()) << "not named by RegisterScriptApiPlatformClasses: " << names;
    EXPECT_TRUE(managed::GetRegistrationProblems().empty());
}
