// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Physics/Physics2DScriptClasses.h"

TEST(PhysicsLibraryRegistrationTest, TheRegistrationFunctionNamesEveryClassOfTheLibrary) {
    std::vector<managed::Class*> leftOut =
        managed::FindClassesLeftOut(RegisterPhysics2DScriptClasses(), "ScriptApi/Physics");
    std::string names;
    for (managed::Class* klass : leftOut) names += klass->GetFullName() + " ";
    EXPECT_TRUE(leftOut.empty()) << "not named by RegisterPhysics2DScriptClasses: " << names;
    EXPECT_TRUE(managed::GetRegistrationProblems().empty());
}
