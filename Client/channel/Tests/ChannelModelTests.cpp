#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Client/channel/ChannelModel.h"
#include "Quillon/source/lang/Clock.h"

using channel::ChannelModel;

namespace channelmodeltest {

int64_t g_wallMillis = 0;
int64_t testWallClock()
{
    return g_wallMillis;
}

const char* const ModelContent =
    "{\"content\":[{\"id\":\"1\",\"contentUrl\":\"u1\"},{\"id\":\"2\"},{\"id\":\"3\",\"contentUrl\":\"u3\"}],"
    "\"categories\":[{\"id\":\"c\",\"content\":[\"1\"]}]}";

}

using namespace channelmodeltest;

// The wall clock stands at noon UTC of a fixed day; local time is UTC.
class ChannelModelTest : public ::testing::Test
{
protected:
    ChannelModelTest()
    {
        const char* zone = std::getenv("TZ");
        m_hadZone = zone != nullptr;
        if (m_hadZone)
            m_zone = zone;
        setenv("TZ", "UTC0", 1);
        tzset();
        g_wallMillis = Noon * 1000;
        lang::setWallClockSource(&testWallClock);
    }
    ~ChannelModelTest() override
    {
        lang::setWallClockSource(nullptr);
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static void advanceHours(int hours) { g_wallMillis += int64_t(hours) * 3600 * 1000; }

    static const int64_t Noon = 1700006400 + 12 * 3600;  // 2023-11-15 12:00 UTC

private:
    bool m_hadZone = false;
    std::string m_zone;
};

TEST_F(ChannelModelTest, AnEmptyOrDamagedTextGivesAnEmptyModel)
{
    for (const char* text : {"", "not json", "[1,2]", "{\"a\":", "null"})
    {
        ChannelModel model(text);
        EXPECT_EQ(model.getNewVideoCount("reelcast"), 0) << text;
        EXPECT_EQ(model.getLastOpenedTimestamp("reelcast"), "1350747588");
        EXPECT_EQ(model.getLastNewVideoUpdatedTimestamp("reelcast"), "1350747588");
        EXPECT_EQ(model.getLastGroupContentUpdatedTimestamp("reelcast"), "1350747588");
        EXPECT_TRUE(model.getWatchedVideos("reelcast").empty());
        EXPECT_EQ(model.getAdCountdown(), 1);

        ChannelModel again(model.serialize());
        EXPECT_EQ(again.serialize(), model.serialize());
        EXPECT_TRUE(again.getWatchedVideos("").empty());
    }
}

TEST_F(ChannelModelTest, OneWatchIsSeenFromEveryView)
{
    ChannelModel model("");
    bool firstToday = false;
    model.setVideoWatched("G", "V", firstToday);
    EXPECT_TRUE(firstToday);
    EXPECT_TRUE(model.isVideoWatched("G", "V"));
    EXPECT_FALSE(model.isVideoWatched("H", "V"));
    EXPECT_EQ(model.getWatchedVideos("G").size(), 1u);
    EXPECT_EQ(model.getWatchedVideos("never").count("V"), 1u);  // all groups' watches
    const std::vector<channel::VideoUId> ids = model.getWatchedVideoIds("");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].videoId, "V");
    EXPECT_EQ(ids[0].groupId, "G");

    // It survives a restart, and the ad countdown then starts due.
    ChannelModel restored(model.serialize());
    EXPECT_TRUE(restored.isVideoWatched("G", "V"));
    EXPECT_EQ(restored.getAdCountdown(), 0);
    EXPECT_EQ(restored.getWatchedVideos("G").at("V").getString("ts"), std::to_string(Noon));
}

TEST_F(ChannelModelTest, TheFirstWatchOfTheDay)
{
    ChannelModel model("");
    bool firstToday = false;
    model.setVideoWatched("G", "V", firstToday);
    advanceHours(11);  // 23:00, same day
    model.setVideoWatched("H", "W", firstToday);
    EXPECT_FALSE(firstToday);
    advanceHours(2);  // 01:00 the next day
    model.setVideoWatched("G", "V", firstToday);
    EXPECT_TRUE(firstToday);
    EXPECT_EQ(model.getWatchedVideos("").size(), 2u);
    EXPECT_TRUE(model.isVideoWatched("G", "V"));

    // Empty identifiers change nothing and leave the out-parameter.
    const std::string before = model.serialize();
    bool untouched = false;
    model.setVideoWatched("G", "", untouched);
    model.setVideoWatched("", "V", untouched);
    EXPECT_FALSE(untouched);
    EXPECT_EQ(model.serialize(), before);
}

TEST_F(ChannelModelTest, ContentDocumentsAreKeptOnlyWithAContentArray)
{
    ChannelModel model("");
    model.setContentDocument("reelcast", ModelContent, "100");
    EXPECT_EQ(model.getLastGroupContentUpdatedTimestamp("reelcast"), "100");
    EXPECT_EQ(model.getContentVideos("reelcast").size(), 3u);
    EXPECT_EQ(model.getContentCategories("reelcast").size(), 1u);
    EXPECT_TRUE(model.getContentDocument("reelcast").hasString("lastGroupContentUpdatedTimestamp"));

    for (const char* bad : {"{\"categories\":[]}", "{\"content\":{}}", "[]", "broken", ""})
        model.setContentDocument("reelcast", bad, "200");
    EXPECT_EQ(model.getLastGroupContentUpdatedTimestamp("reelcast"), "100");
    EXPECT_EQ(model.getContentVideos("reelcast").size(), 3u);

    EXPECT_EQ(model.findVideo("reelcast", "1").getString("contentUrl"), "u1");
    EXPECT_TRUE(model.findVideo("reelcast", "2").isNull());  // no stream address
    EXPECT_TRUE(model.findVideo("reelcast", "").isNull());
    EXPECT_TRUE(model.findVideo("other", "1").isNull());
    EXPECT_EQ(model.findCategory("reelcast", "c").getString("id"), "c");
    EXPECT_TRUE(model.findCategory("reelcast", "d").isNull());
}

TEST_F(ChannelModelTest, NewVideoCountsAndTimestamps)
{
    ChannelModel model("");
    EXPECT_FALSE(model.hasNewVideosEntry("reelcast"));
    model.setNewVideoCount("reelcast", 4, false);
    EXPECT_TRUE(model.hasNewVideosEntry("reelcast"));
    EXPECT_EQ(model.getNewVideoCount("reelcast"), 4);
    EXPECT_EQ(model.getLastNewVideoUpdatedTimestamp("reelcast"), "1350747588");
    model.setNewVideoCount("reelcast", 5, true);
    EXPECT_EQ(model.getLastNewVideoUpdatedTimestamp("reelcast"), std::to_string(Noon));
    model.setLastOpenedTimestamp("reelcast", "1400000000");
    EXPECT_EQ(model.getLastOpenedTimestamp("reelcast"), "1400000000");
    model.setNewVideoCount("", 9, true);
    EXPECT_FALSE(model.hasNewVideosEntry(""));
}

TEST_F(ChannelModelTest, MembersOfTheWrongShapeAreReplacedOnWriteAndIgnoredOnRead)
{
    ChannelModel model("{\"reelcast\":{\"newVideos\":5,\"watchedVideos\":[1]},\"allWatchedVideos\":\"x\","
                       "\"lastWatchedVideo\":3,\"g\":7}");
    EXPECT_EQ(model.getNewVideoCount("reelcast"), 0);
    EXPECT_EQ(model.getLastOpenedTimestamp("reelcast"), "1350747588");
    EXPECT_TRUE(model.getWatchedVideos("reelcast").empty());
    model.setNewVideoCount("reelcast", 2, false);
    EXPECT_EQ(model.getNewVideoCount("reelcast"), 2);
    bool firstToday = false;
    model.setVideoWatched("reelcast", "v", firstToday);
    EXPECT_TRUE(firstToday);
    EXPECT_TRUE(model.isVideoWatched("reelcast", "v"));
    model.setVideoWatched("g", "w", firstToday);
    EXPECT_TRUE(model.isVideoWatched("g", "w"));
    // A group member that is no object keeps content from being stored.
    ChannelModel scalarGroup("{\"g\":7}");
    scalarGroup.setContentDocument("g", ModelContent, "1");
    EXPECT_TRUE(scalarGroup.getContentVideos("g").empty());
}

TEST_F(ChannelModelTest, TheModelsOwnMemberNamesAreRefusedAsGroups)
{
    ChannelModel model("");
    bool firstToday = false;
    model.setVideoWatched("G", "V", firstToday);
    const std::string before = model.serialize();
    for (const char* group : {"allWatchedVideos", "lastWatchedVideo"})
    {
        bool flag = false;
        model.setVideoWatched(group, "X", flag);
        model.setNewVideoCount(group, 3, true);
        model.setLastOpenedTimestamp(group, "1");
        model.setContentDocument(group, ModelContent, "1");
        EXPECT_FALSE(flag);
        EXPECT_FALSE(model.isVideoWatched(group, "V"));
        EXPECT_FALSE(model.hasNewVideosEntry(group));
    }
    EXPECT_EQ(model.serialize(), before);
    EXPECT_EQ(model.getWatchedVideoIds("").size(), 1u);
}

TEST_F(ChannelModelTest, WatchedCountsAndTheAdCountdown)
{
    ChannelModel model("");
    EXPECT_TRUE(model.hasWatchedAtLeast(0, "G"));
    EXPECT_FALSE(model.hasWatchedAtLeast(1, "G"));
    EXPECT_FALSE(model.hasWatchedAtLeast(-1, "G"));  // compared unsigned
    bool firstToday = false;
    model.setVideoWatched("G", "A", firstToday);
    model.setVideoWatched("G", "B", firstToday);
    EXPECT_TRUE(model.hasWatchedAtLeast(2, "G"));
    EXPECT_FALSE(model.hasWatchedAtLeast(3, "G"));

    for (int ratio : {0, 1})
    {
        model.setAdsRatio(ratio);
        EXPECT_EQ(model.getAdCountdown(), 0);
        model.advanceAdCountdown();
        EXPECT_EQ(model.getAdCountdown(), 0);
    }
    model.setAdsRatio(4);
    EXPECT_EQ(model.getAdCountdown(), 3);
    std::vector<int32_t> steps;
    for (int i = 0; i < 4; ++i)
    {
        model.advanceAdCountdown();
        steps.push_back(model.getAdCountdown());
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 1, 0, 3}));
}

TEST_F(ChannelModelTest, AWatchedEntryWithoutItsGroupFailsOnlyTheCrossGroupIds)
{
    ChannelModel model("{\"allWatchedVideos\":{\"V\":{\"ts\":\"1\"}}}");
    EXPECT_THROW(model.getWatchedVideoIds(""), util::JSON::JSONException);
    EXPECT_EQ(model.getWatchedVideoIds("G").size(), 1u);
}
