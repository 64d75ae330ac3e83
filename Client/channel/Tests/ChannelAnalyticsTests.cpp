/*
 * Records the analytics events that the channel logger sends and compares their names and
 * parameters with the exact expected text. The fixture adds its recorder as a listener for the
 * length of each test, so a logger call arrives in the recorder's list. Tests that make several
 * calls either clear the list in between, because only() insists on a single event, or check the
 * whole list in call order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Client/channel/ChannelAnalyticsLogger.h"
#include "Quillon/source/lang/Analytics.h"

using channel::ChannelAnalyticsLogger;
using Parameters = std::map<std::string, std::string>;

namespace channelanalyticstest {

struct RecordedEvents : lang::analytics::Listener
{
    // Name and parameters are copied, so they can be read after the call that delivered the event
    // has returned.
    void onEvent(const lang::analytics::Event& event) override { events.push_back({event.name, event.parameters}); }

    struct Recorded
    {
        std::string name;
        Parameters parameters;
    };
    std::vector<Recorded> events;
};

}

using namespace channelanalyticstest;

class ChannelAnalytics : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the recorder is complete when its address is
    // handed out. The destructor takes it back before the recorder is destroyed.
    ChannelAnalytics() { lang::analytics::addListener(&recorded); }
    ~ChannelAnalytics() override { lang::analytics::removeListener(&recorded); }

    // Expects exactly one event and returns the last. With none recorded it returns a static empty
    // event, because back() on an empty vector is undefined. The reference holds only until the
    // list is cleared or grows.
    const RecordedEvents::Recorded& only()
    {
        EXPECT_EQ(recorded.events.size(), 1u);
        static const RecordedEvents::Recorded none;
        return recorded.events.empty() ? none : recorded.events.back();
    }

    RecordedEvents recorded;
    lang::Ptr<ChannelAnalyticsLogger> logger{new ChannelAnalyticsLogger()};
};

TEST_F(ChannelAnalytics, AViewedVideoSendsWholeSecondsAndTheFraction)
{
    // The last argument is sent as the fraction it is: 0.416 becomes "0.416" and not 41.6,
    // although the key ends in a percent sign.
    logger->logVideoViewed("Episode", 42, "reelcast", 0.416f);
    EXPECT_EQ(only().name, "Reel_video_viewed");
    EXPECT_EQ(only().parameters, (Parameters{{"video_name", "Episode"},
                                             {"watched_length_sec", "42"},
                                             {"watched_length_%", "0.416"},
                                             {"group_Id", "reelcast"}}));
}

TEST_F(ChannelAnalytics, SharingEventsListTheirNetworksAndTextDetailsWhenGiven)
{
    // Each network becomes a key of its own with the value "true", so the repeated "Facebook"
    // appears once. A text length of 0 with no custom text leaves both text keys out.
    logger->logSharingStarted("videoplayer", {"Facebook", "Twitter", "Facebook"}, "c", "v", "name", "g", 0, false);
    EXPECT_EQ(only().name, "Reel_sharing_started");
    EXPECT_EQ(only().parameters, (Parameters{{"entry_point", "videoplayer"},
                                             {"Facebook", "true"},
                                             {"Twitter", "true"},
                                             {"channel_id", "c"},
                                             {"video_id", "v"},
                                             {"video_name", "name"},
                                             {"group_Id", "g"}}));
    // only() accepts a single event, so the list is emptied before the next call.
    recorded.events.clear();
    logger->logSharingComplete("videoplayer", {"Twitter"}, "c", "v", "name", "g", 17, true);
    EXPECT_EQ(only().name, "Reel_sharing_complete");
    EXPECT_EQ(only().parameters.at("text_length"), "17");
    EXPECT_EQ(only().parameters.at("custom_text"), "true");
    recorded.events.clear();
    logger->logSharingError("videoplayer", {"Weibo"}, "", "", "", "");
    EXPECT_EQ(only().name, "Reel_sharing_error");
    EXPECT_EQ(only().parameters.at("Weibo"), "true");
    EXPECT_EQ(only().parameters.count("text_length"), 0u);
    // Empty identifiers are sent as empty values.
    EXPECT_EQ(only().parameters.at("channel_id"), "");
}

TEST_F(ChannelAnalytics, EventNamesAndTheirParameterKeys)
{
    logger->logPageVisited("menu", "g");
    logger->logPageCancel("g");
    logger->logChannelLoadingTime("1.5", "c", "g");
    logger->logVideoPlayStartTime("0.25", "v", "n", "g");
    logger->logPlayingVideoFromDeepLinking("v", "n", false, "g");
    logger->logPlayingVideoPromo("badge", "https://a", "v", "n", "g");
    logger->logVideoAdSkipped("g", "c", "n", "FirstTimeUse");
    logger->logSharingViewOpened("videoplayer", "c", "v", "n", "g");
    logger->logSharingViewCancelled("videoplayer", "c", "v", "n", "g");
    logger->logVideoFirstTimeStarted("n", "g");
    logger->logVideoFirstTimeCompleted("n", "g");
    logger->logVideoViewedDaily("n", "g");
    logger->logAllEpisodesViewed("g");
    logger->logAllVideosViewed("g");
    logger->logTargetChannelChange("c", "g");
    // An assertion that ends the test, because the checks below index into the list up to position
    // 7.
    ASSERT_EQ(recorded.events.size(), 15u);
    std::vector<std::string> names;
    for (const auto& event : recorded.events)
    {
        names.push_back(event.name);
        // at() throws when the key is absent, which fails the test, so each of the 15 events must
        // carry the group.
        EXPECT_EQ(event.parameters.at("group_Id"), "g") << event.name;
    }
    // The names stand in the order of the calls above, and the indexes below follow it: [2] is the
    // loading time and [5] the promotion.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Reel_page_visited", "Reel_page_cancel", "Reel_channel_loading_time",
                         "Reel_video_play_start_time", "Reel_playing_video_from_deep_linking",
                         "Reel_playing_video_promo", "Reel_video_ad_skipped", "Reel_sharing_view_opened",
                         "Reel_sharing_view_cancelled", "Reel_video_first_time_started",
                         "Reel_video_first_time_completed", "Reel_video_viewed_daily", "Reel_all_episodes_viewed",
                         "Reel_all_videos_viewed", "Reel_target_channel_change"}));
    // These two keys are spelled with a space, unlike the underscores of the others.
    EXPECT_EQ(recorded.events[2].parameters.at("loading time"), "1.5");
    EXPECT_EQ(recorded.events[3].parameters.at("start time"), "0.25");
    EXPECT_EQ(recorded.events[4].parameters.at("is_channel_view_opened"), "false");
    // The type is fixed, while the first argument, "badge", is sent as the event's name parameter.
    EXPECT_EQ(recorded.events[5].parameters.at("event_type"), "Promotion");
    EXPECT_EQ(recorded.events[5].parameters.at("event_name"), "badge");
    EXPECT_EQ(recorded.events[6].parameters.at("reason"), "FirstTimeUse");
    EXPECT_EQ(recorded.events[7].parameters.at("entry_point"), "videoplayer");
}

TEST_F(ChannelAnalytics, PageEventsPassThroughButNeedAName)
{
    // An event with an empty name is dropped rather than sent, whatever its parameters.
    logger->logEvent("", {{"a", "1"}});
    EXPECT_TRUE(recorded.events.empty());
    logger->logEvent("page_event", {{"a", "1"}});
    EXPECT_EQ(only().name, "page_event");
    EXPECT_EQ(only().parameters, (Parameters{{"a", "1"}}));
}
