// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Events/ScriptApiEvents.h"

TEST(EventsLibraryRegistrationTest, TheRegistrationFunctionNamesEveryClassOfTheLibrary) {
    std::vector<managed::Class*> leftOut = managed::FindClassesLeftOut(RegisterScriptApiEventsClasses(), "ScriptApi/Events");
    std::string names;
    for (managed::Class* klass : leftOut) names += klass->GetFullName() + " ";
    EXPECT_TRUE(leftOut.empty()) << "not named by RegisterScriptApiEventsClasses: " << names;
    EXPECT_TRUE(managed::GetRegistrationProblems().empty());
}
