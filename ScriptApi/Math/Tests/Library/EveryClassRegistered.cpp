// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/MathLibrary.h"

TEST(MathLibraryRegistrationTest, TheRegistrationFunctionNamesEveryClassOfTheLibrary) {
    std::vector<managed::Class*> leftOut = managed::FindClassesLeftOut(ZelvoEngine::RegisterMathLibrary(), "ScriptApi/Math");
    std::string names;
    for (managed::Class* klass : leftOut) names += klass->GetFullName() + " ";
    EXPECT_TRUE(leftOut.empty()) << "not named by RegisterMathLibrary: " << names;
    EXPECT_TRUE(managed::GetRegistrationProblems().empty());
}
