/*
 * Feeds JSON text to the friend list and profile parsers and checks the objects that come out.
 * Unfit text is met in three ways: the friend list becomes empty with one warning, a single
 * profile throws, and the search answer skips the bad line and goes on. Code that calls these
 * parsers relies on that difference. The last test goes the other way, from a profile to the JSON
 * model.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/identity/Friends.h"
#include "Client/identity/JsonFriendListParser.h"
#include "Client/identity/JsonUserProfileParser.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/QuillonLog/LogCollector.h"

using svc::User;

namespace {

// deepArray(3) gives "[[[]]]". The brackets balance, so a parser that refuses the text does so for
// its depth, not its syntax. The depth must not be negative, as the cast would make it a huge
// size.
std::string deepArray(int depth)
{
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Goes by the function name alone, whatever the tag or level, and counts from the collector's last
// clear.
int warningsFrom(const testsupport::LogCollector& log, const std::string& function)
{
    int count = 0;
    for (const testsupport::LoggedRecord& record : log.records())
        if (record.function == function)
            ++count;
    return count;
}

}

TEST(IdentityFriendList, FriendsWithTheirNetworkProfiles)
{
    testsupport::LogCollector log;
    // Friend a1 lists five networks and four come back, as x1 names no provider. For a2 the
    // networks are an object instead of an array and for a3 they are missing; both stay in the
    // list as friends without profiles.
    const std::vector<User> users = svc::JsonFriendListParser::parseUsers(
        "{\"socialFriends\":[{\"id\":\"a1\",\"socialNetworks\":["
        "{\"networkId\":\"f1\",\"provider\":\"facebook\"},"
        "{\"networkId\":\"w1\",\"provider\":\"sinaweibo\",\"socialAttributes\":{\"avatarUrl\":\"own.png\",\"name\":\"W\"}},"
        "{\"networkId\":\"k1\",\"provider\":\"kakaotalk\"},"
        "{\"networkId\":\"x1\"},"
        "{\"networkId\":\"g1\",\"provider\":\"GameCenter\"}]},"
        "{\"id\":\"a2\",\"socialNetworks\":{}},{\"id\":\"a3\"}],\"other\":1}",
        200);
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].getAccountId(), "a1");
    const std::vector<User::SocialNetworkProfile> profiles = users[0].getSocialNetworkProfiles();
    ASSERT_EQ(profiles.size(), 4u);
    // The text has no picture for f1, so the parser builds the address from the network and the
    // id. An address in socialAttributes, as w1 has, is used as it stands.
    EXPECT_EQ(profiles[0].avatarUrl, svc::Friends::getAvatarUrl(User::Facebook, "f1"));
    EXPECT_EQ(profiles[1].avatarUrl, "own.png");
    EXPECT_EQ(profiles[1].name, "W");
    EXPECT_EQ(profiles[2].socialNetwork, User::KakaoTalk);
    EXPECT_EQ(profiles[2].avatarUrl, "");
    // An unknown provider stays, with no network and no picture.
    EXPECT_EQ(profiles[3].socialNetwork, User::SocialNetworkNone);
    // The fifth entry sent sits at index 3 because x1 was left out.
    EXPECT_EQ(profiles[3].userId, "g1");
    EXPECT_TRUE(users[1].getSocialNetworkProfiles().empty());
    EXPECT_TRUE(users[2].getSocialNetworkProfiles().empty());
    EXPECT_EQ(warningsFrom(log, "parseUsers"), 0);
}

TEST(IdentityFriendList, UnreadableTextGivesNobody)
{
    testsupport::LogCollector log;
    // A missing list, or an object in its place, counts as having no friends: the result is empty
    // and nothing is logged.
    EXPECT_TRUE(svc::JsonFriendListParser::parseUsers("{}", 200).empty());
    EXPECT_TRUE(svc::JsonFriendListParser::parseUsers("{\"socialFriends\":{}}", 200).empty());
    EXPECT_EQ(warningsFrom(log, "parseUsers"), 0);

    // The warning names the answer's size and status, never its players.
    const struct
    {
        const char* text;
        const char* error;
    } unreadable[] = {
        {"{\"socialFriends\":[{\"id\":\"Alice\"},{\"id\":7}]}", "unexpected type"},
        {"{\"socialFriends\":[{\"id\":\"Alice\"},5]}", "unexpected type"},
        {"{\"socialFriends\":[{\"name\":\"Alice\"}]}", "missing key"},
        {"{\"socialFriends\":[{\"id\":\"Alice\",\"socialNetworks\":[{\"networkId\":\"x\",\"provid", "unreadable JSON"},
        {"Alice is not json at all", "unreadable JSON"},
    };
    // One bad entry costs the whole list. In the first row Alice is well formed, but the numeric
    // id after her still leaves the result empty.
    for (const auto& c : unreadable)
    {
        // Each row needs an empty log, since the count and records()[0] below must be its own.
        log.clear();
        EXPECT_TRUE(svc::JsonFriendListParser::parseUsers(c.text, 200).empty()) << c.text;
        // Has to stop the test on failure, because the next lines read the first record.
        ASSERT_EQ(warningsFrom(log, "parseUsers"), 1) << c.text;
        EXPECT_EQ(log.records()[0].tag, "Identity/JsonFriendListParser");
        EXPECT_EQ(log.records()[0].level, lang::log::Warning);
        // The size is that of the whole text. The last row has 24 characters, so its message reads
        // "answer of 24 bytes, status 200 - error: unreadable JSON".
        EXPECT_EQ(log.records()[0].message, "Exception while parsing JSON: answer of " +
                                                 std::to_string(std::string(c.text).size()) +
                                                 " bytes, status 200 - error: " + c.error);
        EXPECT_FALSE(log.contains("Alice")) << c.text;
    }
    log.clear();
    // A parser that recursed without a depth limit could run out of stack on these 200000
    // brackets; here it must end in one ordinary warning.
    EXPECT_TRUE(svc::JsonFriendListParser::parseUsers(deepArray(100000), 200).empty());
    EXPECT_EQ(warningsFrom(log, "parseUsers"), 1);
}

TEST(IdentityProfileParser, AttributesNetworksAndAvatars)
{
    const svc::UserProfile profile = svc::JsonUserProfileParser().parseUserProfile(
        "{\"accountId\":\"acc\",\"publicAccountId\":\"pub\","
        "\"gwid\":{\"email\":\"gwid@x\",\"isConfirmed\":true},"
        "\"personal\":{\"email\":\"personal@x\",\"nickName\":\"N\",\"age\":31,\"avatarId\":\"av\","
        "\"imageAssets\":[{\"url\":\"https://i/50.png\",\"hash\":\"H50\",\"dimension\":50,\"size\":1234},"
        "{\"url\":\"https://i/x.png\",\"dimension\":100}]},"
        "\"phoneNumber\":{\"phoneNumber\":\"123\",\"verified\":false},\"facebook\":{\"token\":null},"
        "\"socialNetworks\":[{\"provider\":\"facebook\",\"id\":\"7\",\"socialAttributes\":{\"name\":\"Al\"}},"
        "{\"provider\":\"sinaweibo\",\"id\":\"8\",\"socialAttributes\":{\"avatarUrl\":\"w.png\",\"name\":\"Wu\"}},"
        "{\"provider\":\"kakaotalk\"}],"
        "\"externalNetworks\":[{\"provider\":\"sinaweibo\",\"id\":\"8\"},{\"provider\":\"facebook\",\"id\":\"7\"}]}");
    EXPECT_EQ(profile.getAccountId(), "acc");
    EXPECT_EQ(profile.getPublicAccountId(), "pub");
    // Both gwid and personal carry an email, and the personal one wins. isConfirmed comes from
    // gwid and is kept as the text "true".
    EXPECT_EQ(profile.getEmail(), "personal@x");
    EXPECT_EQ(profile.getAttribute("isConfirmed"), "true");
    // The text has age as the number 31, which is not taken as an attribute, so it reads like one
    // that was never sent.
    EXPECT_EQ(profile.getAttribute("age"), "");
    EXPECT_EQ(profile.getPhoneNumberAttributes().at("verified"), "false");
    // A null is kept as a key with empty text; at() would throw if the key had been dropped.
    EXPECT_EQ(profile.getFacebookAttributes().at("token"), "");

    const std::vector<User::AvatarAsset> assets = profile.getAvatarAssets();
    ASSERT_EQ(assets.size(), 2u);
    // avatarId stands beside the image list, not in it, and is copied into the asset.
    EXPECT_EQ(assets[0].avatarId, "av");
    EXPECT_EQ(assets[0].hash, "H50");
    EXPECT_EQ(assets[0].size, 1234);
    // Without a hash, neither address nor hash is taken.
    EXPECT_EQ(assets[1].url, "");
    EXPECT_EQ(assets[1].dimension, 100);

    const std::vector<User::SocialNetworkProfile> networks = profile.getSocialNetworkProfiles();
    // Three networks are sent, but the kakaotalk entry has no id and is left out.
    ASSERT_EQ(networks.size(), 2u);
    EXPECT_EQ(networks[0].avatarUrl, svc::Friends::getAvatarUrl(User::Facebook, "7"));
    // The entries in externalNetworks hold just a provider and an id, so "Wu" and "w.png" must
    // come from the socialNetworks entry for the same account.
    EXPECT_EQ(profile.getSocialNetworkProfile().socialNetwork, User::Weibo);
    EXPECT_EQ(profile.getSocialNetworkProfile().name, "Wu");
    EXPECT_EQ(profile.getSocialNetworkProfile().avatarUrl, "w.png");
}

TEST(IdentityProfileParser, WrongTypesReadAsMissingAndBadTextThrows)
{
    svc::JsonUserProfileParser parser;
    // This is valid JSON with the wrong type in each place. It must not throw: a bad section reads
    // as missing, and an avatarId without an image array makes no asset.
    const svc::UserProfile odd = parser.parseUserProfile(
        "{\"accountId\":1,\"personal\":{\"avatarId\":\"a\",\"imageAssets\":{}},\"gwid\":[1],\"socialNetworks\":{},"
        "\"externalNetworks\":[7],\"phoneNumber\":\"x\"}");
    EXPECT_EQ(odd.getAccountId(), "");
    EXPECT_TRUE(odd.getAvatarAssets().empty());
    EXPECT_TRUE(odd.getSocialNetworkProfiles().empty());
    EXPECT_EQ(odd.getSocialNetworkProfile().socialNetwork, User::SocialNetworkNone);

    // Neither number fits an integer. The asset must survive them, but what they turn into is left
    // open, so the count alone is checked.
    const svc::UserProfile huge = parser.parseUserProfile(
        "{\"personal\":{\"imageAssets\":[{\"url\":\"u\",\"hash\":\"h\",\"dimension\":1e300,\"size\":-99999999999999999999}]}}");
    ASSERT_EQ(huge.getAvatarAssets().size(), 1u);

    // An unclosed object, plain words and nesting 5000 deep all throw. The message is cut to 40
    // characters because the last text has 10000.
    for (const std::string& text : {std::string("{\"accountId\":\"a\""), std::string("nonsense"), deepArray(5000)})
        EXPECT_THROW(parser.parseUserProfile(text), util::JSON::ParseError) << text.substr(0, 40);
}

TEST(IdentityProfileParser, SearchAnswersOneAccountPerLine)
{
    // Lines are parsed one by one, so the broken second line does not cost the third. The account
    // id of these users is the publicAccountId.
    const std::vector<User> users = svc::JsonUserProfileParser().parseUsers(
        "{\"publicAccountId\":\"p1\",\"personal\":{\"nickName\":\"One\"}}\n"
        "this line is no JSON\n"
        "{\"publicAccountId\":\"p3\",\"socialNetworks\":[{\"provider\":\"facebook\",\"id\":\"9\"}]}\n");
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].getAccountId(), "p1");
    EXPECT_EQ(users[0].getNickName(), "One");
    EXPECT_EQ(users[1].getAccountId(), "p3");
    EXPECT_EQ(users[1].getSocialNetworkProfiles().size(), 1u);
    // None of the three lines is an object: one nests too deep, one is an array, one a string.
    // Each is skipped without an exception.
    EXPECT_TRUE(svc::JsonUserProfileParser().parseUsers(deepArray(3000) + "\n[1]\n\"x\"").empty());
}

TEST(IdentityProfileParser, TheModelLeavesOutEmailAndConfirmation)
{
    svc::JsonUserProfileParser parser;
    // The phone number is empty, so the first model has no phoneNumber section at all; it appears
    // once the number is set below.
    svc::UserProfile profile("a", "p", {{"email", "e"}, {"isConfirmed", "true"}, {"nickName", "N"}}, {{"phoneNumber", ""}},
                             {}, {}, {}, User::SocialNetworkProfile());
    util::JSON model = parser.toProfileModel(profile);
    EXPECT_EQ(model.toString(false), "{\"personal\":{\"nickName\":\"N\"}}");

    profile.setPhoneNumberAttribute("phoneNumber", "555");
    profile.setPhoneNumberAttribute("country", "fi");
    model = parser.toProfileModel(profile);
    // Compared as text, so key order matters: country comes out first although it was set last.
    EXPECT_EQ(model.toString(false),
              "{\"personal\":{\"nickName\":\"N\"},\"phoneNumber\":{\"country\":\"fi\",\"phoneNumber\":\"555\"}}");

    // With the email left out nothing remains for the section, and personal reads as null instead
    // of an empty object.
    const svc::UserProfile onlyEmail("a", "p", {{"email", "e"}}, {}, {}, {}, {}, User::SocialNetworkProfile());
    EXPECT_TRUE(parser.toProfileModel(onlyEmail).at("personal").isNull());
}
