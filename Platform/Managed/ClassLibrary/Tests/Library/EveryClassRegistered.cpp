// Linked with every area library whole, so that every registration block in them has run: each
// library's registration function must name each class whose registration block it holds, or a
// program that links the library only for what it names would miss them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/Managed/ClassLibrary/ClassLibrary.h"
#include "Platform/Managed/Collections/CollectionsLibrary.h"
#include "Platform/Managed/Crypto/CryptoLibrary.h"
#include "Platform/Managed/IO/IOLibrary.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "Platform/Managed/Text/TextLibrary.h"
#include "Platform/Managed/Time/TimeLibrary.h"
#include "Platform/Managed/Xml/XmlLibrary.h"

using namespace managed;

TEST(ClassLibraryRegistrationTest, EachAreaFunctionNamesEveryClassOfItsLibrary) {
    // Each registration function is paired with the source directory whose classes it has to name.
    struct Area {
        const std::vector<Class*>& (*registerClasses)();
        const char* directory;
    };
    const Area areas[] = {
        {&RegisterTextLibrary, "Platform/Managed/Text"},
        {&RegisterTimeLibrary, "Platform/Managed/Time"},
        {&RegisterIOLibrary, "Platform/Managed/IO"},
        {&RegisterXmlLibrary, "Platform/Managed/Xml"},
        {&RegisterCryptoLibrary, "Platform/Managed/Crypto"},
        {&RegisterCollectionsLibrary, "Platform/Managed/Collections"},
        {&RegisterReflectionLibrary, "Platform/Managed/Reflection"},
    };
    for (const Area& area : areas) {
        // The function is called here, so the check does not rely on another test having
        // registered the area.
        const std::vector<Class*>& registered = area.registerClasses();
        EXPECT_FALSE(registered.empty()) << area.directory;
        // Collected into one string so that a failure shows every class left out of the area, not
        // just the first.
        std::string names;
        for (Class* klass : FindClassesLeftOut(registered, area.directory)) names += klass->GetFullName() + " ";
        EXPECT_TRUE(names.empty()) << "not named by the registration function of " << area.directory << ": " << names;
    }
    // The core library's function is held to the directory above the area directories.
    EXPECT_TRUE(FindClassesLeftOut(RegisterCorlibClasses(), "Platform/Managed").empty())
        << "the class library's exceptions belong to the core library's function";
}

TEST(ClassLibraryRegistrationTest, TheWholeLibraryFunctionGathersEveryArea) {
    const std::vector<Class*>& all = RegisterClassLibrary();
    // Samples the first, the fourth and the last area in the order of gathering. Classes are
    // compared by pointer, so an area function must return the same Class objects on every call.
    for (const std::vector<Class*>* area : {&RegisterTextLibrary(), &RegisterXmlLibrary(), &RegisterReflectionLibrary()})
        for (Class* klass : *area)
            EXPECT_NE(std::find(all.begin(), all.end(), klass), all.end()) << klass->GetFullName();
    // The message after the expectation is evaluated only on failure, when the list has at least
    // one entry, so front() is not reached on an empty list.
    EXPECT_TRUE(GetRegistrationProblems().empty()) << GetRegistrationProblems().front();
}
