// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Navigation/ScriptApiNavigation.h"

TEST(NavigationLibraryRegistrationTest, TheRegistrationFunctionNamesEveryClassOfTheLibrary)
{
    std::vector<managed::Class*> leftOut =
        managed::FindClassesLeftOut(RegisterScriptApiNavigationClasses(), "ScriptApi/Navigation");
    std::string names;
    for (managed::Class* klass : leftOut)
        names += klass->GetFullName() + " ";
    EXPECT_TRUE(leftOut.empty()) << "not named by RegisterScriptApiNavigationClasses: " << names;
    EXPECT_TRUE(managed::GetRegistrationProblems().empty());
}
