// Linked with the whole library, so that every registration block in it has run: the library's
// registration function must name each of those classes, or a program that links the library
// only for what it names would miss them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/Managed/Managed.h"

using namespace managed;

namespace {
bool Contains(const std::vector<Class*>& classes, Class* klass) {
    return std::find(classes.begin(), classes.end(), klass) != classes.end();
}
}  // namespace

TEST(LibraryRegistrationTest, TheRegistrationFunctionNamesEveryClassOfTheLibrary) {
    std::vector<Class*> leftOut = FindClassesLeftOut(RegisterCorlibClasses(), "Platform/Managed");
    std::string names;
    for (Class* klass : leftOut) names += klass->GetFullName() + " ";
    EXPECT_TRUE(leftOut.empty()) << "not named by RegisterCorlibClasses: " << names;
}

TEST(LibraryRegistrationTest, ClassesLeftOutAreFoundByTheirRegistrationBlock) {
    std::vector<Class*> all = FindClassesLeftOut({}, "Platform/Managed/");
    EXPECT_TRUE(Contains(all, String::StaticClass()));
    EXPECT_TRUE(Contains(all, CoroutineEnumerator::StaticClass()));
    EXPECT_TRUE(Contains(all, Object::StaticClass()));
    EXPECT_FALSE(Contains(all, List<int32_t>::StaticClass())) << "class template instances are registered on first use";
    EXPECT_TRUE(FindClassesLeftOut({}, "Managed/Tests").empty());
    EXPECT_TRUE(FindClassesLeftOut({}, "anaged").empty()) << "whole folder names only";
}
