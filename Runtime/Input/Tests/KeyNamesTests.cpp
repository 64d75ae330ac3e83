#include <gtest/gtest.h>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/Tests/InputTestSupport.h"

namespace keynamestests_detail
{
class KeyNamesTest : public ::testing::Test
{
protected:
    KeyNamesTest() { inputtest::StartInputClasses(); }
};
}  // namespace keynamestests_detail

using namespace keynamestests_detail;

TEST_F(KeyNamesTest, NamesGiveTheirCodes)
{
    const std::pair<std::string, KeyCode> cases[] = {
        {"space", 32}, {" ", 0}, {"a", 97}, {"A", 0}, {"[+]", 270}, {"enter", 271}, {"return", 13},
        {"backspace", 8}, {"delete", 127}, {"0", 48}, {"$", 36}, {"%", 0}, {"{", 0}, {"world 0", 160},
        {"world 95", 255}, {"[9]", 265}, {"equals", 272}, {"page down", 281}, {"f1", 282}, {"f15", 296},
        {"numlock", 300}, {"undo", 322}, {"mouse 0", 323}, {"mouse 6", 329}, {"mouse 7", 0}, {"mouse0", 0},
        {"Space", 0}, {"page  up", 0}, {"", 0},
        {FormatString("joystick button %d", 19), 349},
        {FormatString("joystick %d button %d", 1, 0), 350},
        {FormatString("joystick %d button %d", 11, 19), 569},
        {FormatString("joystick %d button %d", 12, 0), 0},
        {FormatString("joystick %d button %d", 0, 0), 0},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(KeyNameToCode(name), code) << '"' << name << '"';
}

TEST_F(KeyNamesTest, CodesGiveTheirNames)
{
    const std::pair<KeyCode, std::string> cases[] = {
        {323, "mouse 0"}, {296, "f15"}, {65, ""}, {0, ""}, {570, ""}, {-1, ""}, {37, ""}, {298, ""},
        {9, "tab"}, {275, "right"}, {306, "left ctrl"}, {310, "left cmd"}, {330, "joystick button 0"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(KeyCodeToName(code), name) << code;
}

TEST_F(KeyNamesTest, EveryNamedCodeRoundTripsAndBothTablesHoldAllNames)
{
    int named = 0;
    for (KeyCode code = 0; code < kKeyCodeCount; ++code)
    {
        std::string name = KeyCodeToName(code);
        if (name.empty())
            continue;
        ++named;
        EXPECT_EQ(KeyNameToCode(name), code) << name;
    }
    EXPECT_EQ(named, 478);
    EXPECT_EQ(GetKeyNameCount(), 478u);
}

TEST_F(KeyNamesTest, FreedTablesAnswerNothingAndBuildAgain)
{
    FreeKeyNameTables();
    EXPECT_EQ(KeyNameToCode("space"), 0);
    EXPECT_EQ(KeyCodeToName(32), "");
    BuildKeyNameTables();
    BuildKeyNameTables();
    EXPECT_EQ(KeyNameToCode("space"), 32);
    EXPECT_EQ(GetKeyNameCount(), 478u);
}
