// Linked with the whole library: its registration function must name every class it registers.
#include <gtest/gtest.h>

#include <string>

#include "Bindings/script/BindingScriptClasses.h"
#include "Platform/Managed/Managed.h"

TEST(BindingScriptLibraryRegistration, TheRegistrationFunctionNamesEveryClassOfTheLibrary) {
    // The generated proxies register from the build tree.
    for (const char* directory : {"Bindings/script", "Bindings/generated/script"}) {
        std::vector<managed::Class*> leftOut = managed::FindClassesLeftOut(RegisterBindingScriptClasses(), directory);
        std::string names;
        for (managed::Class* klass : leftOut) names += klass->GetFullName() + " ";
        EXPECT_TRUE(leftOut.empty()) << "not named by RegisterBindingScriptClasses: " << names;
    }
    EXPECT_TRUE(managed::GetRegistrationProblems().empty());
}
