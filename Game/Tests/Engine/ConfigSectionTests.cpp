// A configuration section: insertion order through changes, its two errors, and its hash table forms.
#include <gtest/gtest.h>

#include "Game/Levels/ConfigSection.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/ManagedExceptions.h"

namespace configsectiontests
{
using Game::ConfigSection;
using managed::Ref;
using managed::String;

// Exercises a string-to-string section that keeps insertion order, first through changes and
// errors, then through conversion from and to a hash table. Joined flattens key and value arrays
// so that order and nulls can be compared as one text.
Ref<String> S(const char* text) { return String::FromUtf8(text); }

// Each entry ends in a semicolon and null is spelled out, so a null value and an empty one look
// different: "1" and null give "1;<null>;".
std::string Joined(const Ref<managed::Array<Ref<String>>>& texts)
{
    std::string joined;
    for (int32_t i = 0; i < texts->GetLength(); ++i)
        joined += ((*texts)[i] ? (*texts)[i]->ToUtf8() : std::string("<null>")) + ";";
    return joined;
}

TEST(ConfigSectionTest, KeepsInsertionOrderAndRaisesItsTwoErrorsWithoutChanging)
{
    Ref<ConfigSection> section = managed::New<ConfigSection>(S("coins"));
    section->Add(S("a"), S("1"));
    section->Add(S("b"), S("2"));
    section->Add(S("c"), nullptr);
    // The refused duplicate leaves both the order and the old value "2" as they were.
    EXPECT_MANAGED_THROW(section->Add(S("b"), S("9")), managed::ArgumentException);
    EXPECT_EQ(Joined(section->get_Keys()), "a;b;c;");
    EXPECT_EQ(section->Get(S("b"))->ToUtf8(), "2");
    section->Remove(S("b"));
    EXPECT_EQ(Joined(section->get_Keys()), "a;c;");
    EXPECT_EQ(Joined(section->get_Values()), "1;<null>;");
    section->Set(S("c"), S("3"));
    EXPECT_EQ(section->Get(S("c"))->ToUtf8(), "3");
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type. "B" is missing even before "b" was removed, since keys are case-sensitive.
    for (auto operation : {+[](ConfigSection& s) { s.Get(S("b")); }, +[](ConfigSection& s) { s.Set(S("b"), S("x")); },
                           +[](ConfigSection& s) { s.Remove(S("B")); }})
        EXPECT_MANAGED_THROW(operation(*section), managed::KeyNotFoundException);
    EXPECT_EQ(section->get_Count(), 2);

    Ref<managed::Array<Ref<String>>> keys = section->get_Keys();
    (*keys)[0] = S("changed");
    EXPECT_TRUE(section->ContainsKey(S("a"))) << "Keys is a copy";
}

TEST(ConfigSectionTest, ConvertsToAndFromAHashTable)
{
    Ref<ConfigSection::Table> table = managed::New<ConfigSection::Table>();
    table->Add(S("x"), S("10"));
    table->Add(S("y"), nullptr);
    Ref<ConfigSection> section = managed::New<ConfigSection>(S("s"), table);
    EXPECT_EQ(Joined(section->get_Keys()), "x;y;");
    Ref<ConfigSection::Table> back = section->ToHashtable();
    EXPECT_EQ(back->get_Count(), 2);
    EXPECT_EQ(managed::As<String>(back->get_Item(S("x")))->ToUtf8(), "10");

    // A boxed integer is not converted to text; one such value makes the whole construction throw.
    table->Add(S("z"), managed::Box(int32_t(3)));
    EXPECT_MANAGED_THROW(managed::New<ConfigSection>(S("s"), table), managed::InvalidCastException);
}

}  // namespace configsectiontests
