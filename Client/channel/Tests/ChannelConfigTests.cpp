/*
 * Feeds the channel configuration from a map and checks the defaults, the reading of numbers and
 * flags, the choice of a group's settings and the device query. The configuration under test holds
 * a pointer to the session, so a value put into the map between two calls shows up in the next
 * getter. The session can also be made to throw on every read, or be absent altogether.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "Client/channel/ChannelConfig.h"
#include "Client/core/Configuration.h"

using channel::ChannelConfig;

namespace channelconfigtest {

// A session configuration of fixed values; failing makes every read throw.
class FixedConfiguration : public svc::Configuration
{
public:
    FixedConfiguration() : svc::Configuration(nullptr) {}

    // A key not in the map reads as an empty string, just like a key set to "". The count goes up
    // before the throw, so failed reads are counted too.
    std::string fetch(const std::string& key) override
    {
        ++reads;
        if (failing)
            throw std::runtime_error("no configuration");
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }

    std::map<std::string, std::string> values;
    bool failing = false;
    int reads = 0;
};

}

using namespace channelconfigtest;

class ChannelConfiguration : public ::testing::Test
{
protected:
    // Declared before config, which is given its address and must not outlive it.
    FixedConfiguration session;
    ChannelConfig config{&session};
};

// With no key set the defaults differ by flag: sharing and its four networks are on, while age
// rating, gvc, promotions and redirection are off.
TEST_F(ChannelConfiguration, AnEmptyConfigurationGivesEveryDefault)
{
    EXPECT_EQ(config.getVideoAdsRatio(), 1);
    EXPECT_EQ(config.getFirstTimeAdSkipVideoAmount(), 1);
    EXPECT_EQ(config.getPromoRefWidth(), 2048);
    EXPECT_EQ(config.getPromoRefHeight(), 1536);
    EXPECT_TRUE(config.showFacebook());
    EXPECT_TRUE(config.showTwitter());
    EXPECT_TRUE(config.showWeibo());
    EXPECT_TRUE(config.showOther());
    EXPECT_TRUE(config.isSharingEnabled());
    EXPECT_FALSE(config.isVideoAgeRatingEnabled());
    EXPECT_FALSE(config.isGvcEnabled());
    EXPECT_FALSE(config.isPromoIosEnabled());
    EXPECT_TRUE(config.isGroupEnabled("reelcast"));
    EXPECT_FALSE(config.isGroupEnabled("other"));
    EXPECT_FALSE(config.isRedirectEnabled("reelcast"));
    EXPECT_EQ(config.getDefaultGroupId(), "reelcast");
    EXPECT_EQ(config.getBaseUrlService(), "channel");
    EXPECT_EQ(config.getBaseUrlVersion(), "1.2");
    EXPECT_EQ(config.getGvcGroupId(), "");
    EXPECT_EQ(config.getFrontUrl().substr(0, 8), "https://");
    EXPECT_NE(config.getFrontUrl().find("channelfront/1.2/cinemaPanel"), std::string::npos);
    EXPECT_NE(config.getSharingUrl("reelcast").find("channel/1.2/social/metadata/"), std::string::npos);
    EXPECT_EQ(config.getRedirectUrl("reelcast").substr(0, 8), "https://");
}

TEST_F(ChannelConfiguration, AFailingConfigurationGivesTheDefaultsToo)
{
    session.failing = true;
    EXPECT_EQ(config.getVideoAdsRatio(), 1);
    EXPECT_TRUE(config.isGroupEnabled("reelcast"));
    EXPECT_EQ(config.getBaseUrlService(), "channel");
    // Shows that the defaults came after a read was tried and had thrown, and that the exception
    // stayed inside the getters.
    EXPECT_GT(session.reads, 0);
}

TEST_F(ChannelConfiguration, NumbersReadLikeAtoiAndFlagsOnlyFromOne)
{
    const struct
    {
        // Reading stops at the first character that is no digit, so "3x" gives 3. Leading space
        // and a sign are accepted, and "abc" gives 0, not the default of 1.
        const char* value;
        int32_t number;
    } numbers[] = {{"3x", 3}, {"abc", 0}, {"-2", -2}, {" 7", 7}};
    for (const auto& c : numbers)
    {
        session.values["channel.videoAdsRatio"] = c.value;
        EXPECT_EQ(config.getVideoAdsRatio(), c.number) << c.value;
    }
    // A flag is compared as text with "1". " 1" and "01" would both be 1 as numbers, yet they
    // leave the flag off.
    for (const char* notOne : {"true", "01", " 1", "0"})
    {
        session.values["channel.videoAgeRating"] = notOne;
        EXPECT_FALSE(config.isVideoAgeRatingEnabled()) << notOne;
    }
    session.values["channel.videoAgeRating"] = "1";
    EXPECT_TRUE(config.isVideoAgeRatingEnabled());

    // Sharing is on as long as one network is: all four at "0" switch it off, and showOther alone
    // brings it back.
    for (const char* key : {"social.showFacebook", "social.showTwitter", "social.showWeibo", "social.showOther"})
        session.values[key] = "0";
    EXPECT_FALSE(config.isSharingEnabled());
    session.values["social.showOther"] = "1";
    EXPECT_TRUE(config.isSharingEnabled());
}

TEST_F(ChannelConfiguration, GroupRulesMatchTheMainThenGvcThenRuffleGroup)
{
    // An empty identifier is never enabled, but matches an unset gvc identifier.
    session.values["channel.gvc.enabled"] = "1";
    session.values["channel.gvc.redirect_enabled"] = "1";
    session.values["channel.gvc.redirect_url"] = "https://gvc.example/";
    // The gvc identifier is unset and reads as "", so the empty group matches it for the redirect,
    // although isGroupEnabled refuses an empty identifier outright.
    EXPECT_FALSE(config.isGroupEnabled(""));
    EXPECT_TRUE(config.isRedirectEnabled(""));
    EXPECT_EQ(config.getRedirectUrl(""), "https://gvc.example/");

    // Setting the main identifier replaces the default, so "reelcast" matches nothing until the
    // ruffle group takes that name and is enabled.
    session.values["channel.reelcast.groupId"] = "main";
    EXPECT_FALSE(config.isGroupEnabled("reelcast"));
    EXPECT_TRUE(config.isGroupEnabled("main"));
    session.values["channel.ruffle.groupId"] = "reelcast";
    session.values["channel.ruffle.enabled"] = "1";
    EXPECT_TRUE(config.isGroupEnabled("reelcast"));

    session.values["channel.ruffle.sharing_url"] = "https://ruffle.example/";
    session.values["channel.sharing_url"] = "https://main.example/";
    // "unknown" matches no group and gets the ruffle address, the last in the order, while "main"
    // gets its own.
    EXPECT_EQ(config.getSharingUrl("unknown"), "https://ruffle.example/");
    EXPECT_EQ(config.getSharingUrl("main"), "https://main.example/");
}

TEST_F(ChannelConfiguration, AnEmptyValueGivesTheDefault)
{
    const std::string front = config.getFrontUrl();
    session.values["channel.front_url"] = "";
    EXPECT_EQ(config.getFrontUrl(), front);
    session.values["channel.front_url"] = "https://front.example/page";
    EXPECT_EQ(config.getFrontUrl(), "https://front.example/page");
}

TEST_F(ChannelConfiguration, TheDeviceQueryEncodesItsValues)
{
    // The space becomes %20 and the comma %2C; letters, digits and the dot stay as they are.
    EXPECT_EQ(ChannelConfig::composeDeviceQuery("iOS", "6.1 beta", "iPad3,1", 2048, 1536),
              "on=iOS&ov=6.1%20beta&dm=iPad3%2C1&sw=2048&sh=1536");

    const std::string query = config.getDeviceQuery();
    EXPECT_EQ(query.substr(0, 7), "on=iOS&");
    EXPECT_EQ(query.substr(query.size() - 10), "&sw=0&sh=0");
    // Params is changed as a copy and handed back whole, so fields not touched here keep their
    // values. The query text above was taken earlier and still ends in zeros.
    ChannelConfig::Params params = config.getParams();
    params.width = 2048;
    params.height = 1536;
    config.setParams(params);
    EXPECT_EQ(query.find('?'), std::string::npos);
    const std::string sized = config.getDeviceQuery();
    EXPECT_EQ(sized.substr(sized.size() - 16), "&sw=2048&sh=1536");
}

TEST(ChannelConfigurationParams, DefaultsAndCopies)
{
    // A null session is allowed and gives the same defaults as an empty one.
    ChannelConfig config(nullptr);
    const ChannelConfig::Params params = config.getParams();
    EXPECT_EQ(params.width, 0);
    EXPECT_EQ(params.loadTimeout, 0);
    EXPECT_TRUE(params.locale.empty());
    EXPECT_EQ(config.getVideoAdsRatio(), 1);
}
