// The game configuration read from its text: every member fills its switch, missing ones keep the
// defaults, a bad member is reported by name while the rest still read, and a text that cannot be
// read (as a hand edit may leave it) keeps every default and says where it went wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace gameconfigtests
{
using Game::GameConfig;
using Game::GameConfigData;
using managed::Ref;

// Null prints as a marker of its own, so a string that was never set cannot be mistaken for an
// empty one.
std::string Utf8(const Ref<managed::String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

// Each string has a different value, so a member stored in the wrong field is noticed. The
// password settings are left out, and the test checks that they stay as they were.
const char* const kEveryMember = R"({
  "FlagH": true, "FlagE": true, "AnalyticsEnabled": true, "FlagD": true, "FlagK": true, "FlagF": true,
  "StringC": "menu-off", "StringD": "large-ui", "StringF": "f", "StringE": "e", "StringB": "1.2.3",
  "StringA": "variant",
  "FlagC": true, "FlagG": true, "FlagB": true, "FlagA": true, "FlagI": true, "FlagJ": true
})";

class GameConfigTest : public ::testing::Test
{
protected:
    GameConfigTest() { StartRenderingTestEngine(); }
};

TEST_F(GameConfigTest, ATextWithEveryMemberFillsThemAll)
{
    std::vector<std::string> problems;
    Ref<GameConfigData> data = GameConfig::Read(kEveryMember, problems);
    // The message after the check is evaluated only when the check fails, and then the list has at
    // least one item for front() to return.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(data->get_FlagH() && data->get_FlagE() && data->get_AnalyticsEnabled() && data->get_FlagD() &&
                data->get_FlagK() && data->get_FlagF() && data->get_FlagC() && data->get_FlagG() && data->get_FlagB() &&
                data->get_FlagA() && data->get_FlagI() && data->get_FlagJ());
    EXPECT_EQ(Utf8(data->get_StringA()), "variant");
    EXPECT_EQ(Utf8(data->get_StringB()), "1.2.3");
    EXPECT_EQ(Utf8(data->get_StringC()), "menu-off");
    EXPECT_EQ(Utf8(data->get_StringD()), "large-ui");
    EXPECT_EQ(Utf8(data->get_StringE()), "e");
    EXPECT_EQ(Utf8(data->get_StringF()), "f");
    EXPECT_EQ(Utf8(data->SaveFilePassword), Utf8(managed::New<GameConfigData>()->SaveFilePassword))
        << "the password settings keep their defaults";
}

TEST_F(GameConfigTest, MissingMembersKeepTheirDefaults)
{
    std::vector<std::string> problems;
    // Three members are given and the others are left out, which is not a problem to report.
    // "Variant" must also keep its capital letter.
    Ref<GameConfigData> data = GameConfig::Read(R"({"FlagB": true, "StringA": "Variant", "ClientSecret": "from-the-file"})", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(Utf8(data->ClientSecret), "from-the-file");
    EXPECT_TRUE(managed::New<GameConfigData>()->ClientSecret.IsNull()) << "by default the built-in secret";
    EXPECT_TRUE(data->FlagB);
    EXPECT_FALSE(data->FlagA);
    EXPECT_TRUE(data->StringB.IsNull());
    EXPECT_EQ(Utf8(data->StringA), "Variant");
}

TEST_F(GameConfigTest, ANullOrWronglyTypedMemberIsReportedByNameAndTheRestStillRead)
{
    std::vector<std::string> problems;
    // Each member stands on a line of its own, so the line numbers in the messages are known:
    // FlagA on 1, StringA on 2, FlagB on 3, StringB on 4 and Flagz on 5.
    Ref<GameConfigData> data =
        GameConfig::Read("{\"FlagA\": \"yes\",\n \"StringA\": null,\n \"FlagB\": true,\n \"StringB\": 12,\n \"Flagz\": true}", problems);
    // The problems come in the order of the text, and the valid FlagB adds none. Flagz counts as
    // unknown because it matches no field.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "member 'FlagA' at line 1: expected true or false, found a string; the switch keeps its default");
    EXPECT_EQ(problems[1], "member 'StringA' at line 2: null; the switch keeps its default");
    EXPECT_EQ(problems[2], "member 'StringB' at line 4: expected a string, found a number; the switch keeps its default");
    EXPECT_EQ(problems[3], "member 'Flagz' at line 5: no such field in GameConfigData; the switch keeps its default");
    EXPECT_FALSE(data->FlagA);
    EXPECT_TRUE(data->StringA.IsNull());
    EXPECT_TRUE(data->FlagB) << "read although its neighbours are not";
}

TEST_F(GameConfigTest, ATextThatCannotBeReadKeepsEveryDefaultAndNamesThePlace)
{
    // The outer object is the first level, so the 32nd bracket opens level 33 and is refused. The
    // text before the brackets has 21 characters, which puts that bracket in column 53, the place
    // the message names.
    std::string deep = "{\"FlagA\": true, \"x\": ";
    for (int i = 0; i < 40; ++i)
        deep += "[";
    // The column is where the faulty item starts, not where reading stopped: the unterminated
    // string is reported at its opening quote in column 13, and 1e999 at its first digit in column
    // 26. For bytes that are not UTF-8 it is the first bad byte.
    const std::string cases[][2] = {
        {"{\"FlagA\": true,\n \"StringA\": \"variant", "line 2, column 13: unterminated string"},
        {deep, "line 1, column 53: objects and arrays nest deeper than 32"},
        {"{\"FlagA\": true, \"FlagB\": 1e999}", "line 1, column 26: a number out of range"},
        {"{\"FlagA\": true,\n\"FlagA\": false}", "line 2, column 1: the member \"FlagA\" is given twice"},
        {"{\"FlagA\": true, \"StringA\": \"vari\xE9nt\"}", "line 1, column 33: bytes that are not UTF-8"},
        {"\xFF\xFE{}", "line 1, column 1: bytes that are not UTF-8"},
        {"", "line 1, column 1: the text ends where a value was expected"},
        {"[true]", "line 1, column 1: expected an object, found an array"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> problems;
        Ref<GameConfigData> data = GameConfig::Read(c[0], problems);
        // Reading stops at the first error, so there is exactly one message, even for a text with
        // more wrong in it.
        ASSERT_EQ(problems.size(), 1u) << c[1];
        EXPECT_EQ(problems[0], c[1] + "; every switch keeps its default");
        // Several of the texts set FlagA to true before the error. It must still be false, because
        // members already read are dropped when the text as a whole fails.
        EXPECT_FALSE(data->FlagA) << c[1];
        EXPECT_TRUE(data->StringA.IsNull()) << c[1];
        EXPECT_EQ(Utf8(data->DocumentPassword), Utf8(managed::New<GameConfigData>()->DocumentPassword));
    }
}

TEST_F(GameConfigTest, WithoutALiveConfigurationTheGettersAnswerTheDefaults)
{
    EXPECT_FALSE(GameConfig::get_FlagC());
    EXPECT_FALSE(GameConfig::IsStringAEqualToLiteral());
    EXPECT_TRUE(GameConfig::get_StringA().IsNull());
    EXPECT_TRUE(GameConfig::get_ConstantTrue());
    // A number without a link gives a null pointer and does not throw. 8 has none although 16 has
    // one, so callers have to check the result and not just the range.
    EXPECT_EQ(GameConfig::LinkOf(8), nullptr);
    EXPECT_EQ(GameConfig::LinkOf(-1), nullptr);
    EXPECT_NE(GameConfig::LinkOf(16), nullptr);
}
}  // namespace gameconfigtests
