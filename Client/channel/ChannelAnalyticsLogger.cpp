/*
 * Turns each channel event into a name and a map of text parameters and passes both to the
 * framework's analytics log. The public methods differ mainly in the parameters they collect;
 * small helpers build the sets that several events share, and the results all leave through send.
 * Nothing is kept between calls, so no event depends on an earlier one. Event names and parameter
 * keys are plain literals here, and whoever reads the logged events has to match them letter for
 * letter.
 */
#include "Client/channel/ChannelAnalyticsLogger.h"

#include "Client/channel/ChannelStrings.h"
#include "Quillon/source/lang/Analytics.h"

namespace channel {

namespace {

const char* const GroupKey = "group_Id";

// The single way out to the framework: the fixed events and logEvent both end here, so a change
// that concerns every event belongs in this function.
void send(const std::string& name, const ChannelAnalyticsLogger::Parameters& parameters)
{
    lang::analytics::log(name, parameters);
}

// The parameter map holds only strings, so a flag has to be sent as a word.
const char* truth(bool value)
{
    return value ? "true" : "false";
}

ChannelAnalyticsLogger::Parameters withGroup(const std::string& groupId)
{
    return {{GroupKey, groupId}};
}

// The complete set for the first-time and daily events, and the starting set to which
// logVideoViewed adds its two measurements.
ChannelAnalyticsLogger::Parameters videoAndGroup(const std::string& videoName, const std::string& groupId)
{
    return {{"video_name", videoName}, {GroupKey, groupId}};
}

// Adds to a map that is already filled and leaves out what is not set, so a missing key stands for
// length 0 or a false flag. A length of 12 with customText false adds only "text_length" = "12"; a
// length of 0 with customText true adds only "custom_text".
void addTextDetails(ChannelAnalyticsLogger::Parameters& parameters, uint32_t textLength, bool customText)
{
    if (textLength != 0)
        parameters["text_length"] = formatNumber(textLength);
    if (customText)
        parameters["custom_text"] = "true";
}

}

// Builds the common part of the five sharing events. Each network name becomes a key of its own
// with the value "true": for the networks "a" and "b" the result holds a=true and b=true beside
// the five fixed keys. A name listed twice still gives one key, and an empty list adds none.
ChannelAnalyticsLogger::Parameters ChannelAnalyticsLogger::sharing(const std::string& entryPoint,
                                                                   const Networks& networks,
                                                                   const std::string& channelId,
                                                                   const std::string& videoId,
                                                                   const std::string& videoName,
                                                                   const std::string& groupId)
{
    Parameters parameters = {{"entry_point", entryPoint}};
    for (const std::string& network : networks)
        parameters[network] = "true";
    // The identifiers are written after the networks because operator[] overwrites: a network that
    // happened to be named like one of these four keys would lose to the real value.
    parameters["channel_id"] = channelId;
    parameters["video_id"] = videoId;
    parameters["video_name"] = videoName;
    parameters[GroupKey] = groupId;
    return parameters;
}

void ChannelAnalyticsLogger::logPageVisited(const std::string& entryPoint, const std::string& groupId)
{
    send("Reel_page_visited", {{"entry_point", entryPoint}, {GroupKey, groupId}});
}

void ChannelAnalyticsLogger::logPageCancel(const std::string& groupId)
{
    send("Reel_page_cancel", withGroup(groupId));
}

void ChannelAnalyticsLogger::logVideoFirstTimeStarted(const std::string& videoName, const std::string& groupId)
{
    send("Reel_video_first_time_started", videoAndGroup(videoName, groupId));
}

void ChannelAnalyticsLogger::logVideoFirstTimeCompleted(const std::string& videoName, const std::string& groupId)
{
    send("Reel_video_first_time_completed", videoAndGroup(videoName, groupId));
}

void ChannelAnalyticsLogger::logVideoViewedDaily(const std::string& videoName, const std::string& groupId)
{
    send("Reel_video_viewed_daily", videoAndGroup(videoName, groupId));
}

void ChannelAnalyticsLogger::logVideoViewed(const std::string& videoName, int32_t watchedSeconds,
                                            const std::string& groupId, float watchedFraction)
{
    Parameters parameters = videoAndGroup(videoName, groupId);
    parameters["watched_length_sec"] = formatNumber(watchedSeconds);
    // The fraction is sent as it was handed in, without scaling: half of a video goes out as 0.5.
    parameters["watched_length_%"] = formatNumber(watchedFraction);
    send("Reel_video_viewed", parameters);
}

void ChannelAnalyticsLogger::logAllEpisodesViewed(const std::string& groupId)
{
    send("Reel_all_episodes_viewed", withGroup(groupId));
}

void ChannelAnalyticsLogger::logAllVideosViewed(const std::string& groupId)
{
    send("Reel_all_videos_viewed", withGroup(groupId));
}

// The group is the first argument here, while the video events above take it after the video name.
// All four arguments are strings, so a swapped pair still compiles and only shows up in the logged
// data.
void ChannelAnalyticsLogger::logVideoAdSkipped(const std::string& groupId, const std::string& channelId,
                                               const std::string& videoName, const std::string& reason)
{
    send("Reel_video_ad_skipped",
         {{GroupKey, groupId}, {"channel_id", channelId}, {"video_name", videoName}, {"reason", reason}});
}

void ChannelAnalyticsLogger::logSharingViewOpened(const std::string& entryPoint, const std::string& channelId,
                                                  const std::string& videoId, const std::string& videoName,
                                                  const std::string& groupId)
{
    // The empty list makes sharing add no network keys, which leaves exactly the five fixed
    // parameters. The cancelled event below is built the same way, so the two differ only in name.
    send("Reel_sharing_view_opened", sharing(entryPoint, {}, channelId, videoId, videoName, groupId));
}

void ChannelAnalyticsLogger::logSharingViewCancelled(const std::string& entryPoint, const std::string& channelId,
                                                     const std::string& videoId, const std::string& videoName,
                                                     const std::string& groupId)
{
    send("Reel_sharing_view_cancelled", sharing(entryPoint, {}, channelId, videoId, videoName, groupId));
}

// Puts the text details on top of the common sharing set. logSharingComplete repeats these steps
// under another name; keep the two alike so that a started and a completed share can be compared
// key by key.
void ChannelAnalyticsLogger::logSharingStarted(const std::string& entryPoint, const Networks& networks,
                                               const std::string& channelId, const std::string& videoId,
                                               const std::string& videoName, const std::string& groupId,
                                               uint32_t textLength, bool customText)
{
    Parameters parameters = sharing(entryPoint, networks, channelId, videoId, videoName, groupId);
    addTextDetails(parameters, textLength, customText);
    send("Reel_sharing_started", parameters);
}

void ChannelAnalyticsLogger::logSharingComplete(const std::string& entryPoint, const Networks& networks,
                                                const std::string& channelId, const std::string& videoId,
                                                const std::string& videoName, const std::string& groupId,
                                                uint32_t textLength, bool customText)
{
    Parameters parameters = sharing(entryPoint, networks, channelId, videoId, videoName, groupId);
    addTextDetails(parameters, textLength, customText);
    send("Reel_sharing_complete", parameters);
}

// Names the networks like the started and complete events but carries no text details, so the
// length of the message cannot be read from an error event.
void ChannelAnalyticsLogger::logSharingError(const std::string& entryPoint, const Networks& networks,
                                             const std::string& channelId, const std::string& videoId,
                                             const std::string& videoName, const std::string& groupId)
{
    send("Reel_sharing_error", sharing(entryPoint, networks, channelId, videoId, videoName, groupId));
}

// The opened flag is present in both cases, as "true" or "false", unlike "custom_text", which is
// left out when false.
void ChannelAnalyticsLogger::logPlayingVideoFromDeepLinking(const std::string& videoId,
                                                            const std::string& videoName, bool channelViewOpened,
                                                            const std::string& groupId)
{
    send("Reel_playing_video_from_deep_linking", {{"video_id", videoId},
                                                  {"video_name", videoName},
                                                  {"is_channel_view_opened", truth(channelViewOpened)},
                                                  {GroupKey, groupId}});
}

// The time arrives as finished text and is passed on unchanged, so its unit and format are the
// caller's choice. The key is spelled with a space, not an underscore, as is "start time" in the
// next event.
void ChannelAnalyticsLogger::logChannelLoadingTime(const std::string& loadingTime, const std::string& channelId,
                                                   const std::string& groupId)
{
    send("Reel_channel_loading_time", {{"loading time", loadingTime}, {"channel_id", channelId}, {GroupKey, groupId}});
}

void ChannelAnalyticsLogger::logVideoPlayStartTime(const std::string& startTime, const std::string& videoId,
                                                   const std::string& videoName, const std::string& groupId)
{
    send("Reel_video_play_start_time",
         {{"start time", startTime}, {"video_id", videoId}, {"video_name", videoName}, {GroupKey, groupId}});
}

void ChannelAnalyticsLogger::logTargetChannelChange(const std::string& channelId, const std::string& groupId)
{
    send("Reel_target_channel_change", {{"channel_id", channelId}, {GroupKey, groupId}});
}

// The event type is fixed; the event name and the action are the caller's texts and go out
// unchecked.
void ChannelAnalyticsLogger::logPlayingVideoPromo(const std::string& eventName, const std::string& action,
                                                  const std::string& videoId, const std::string& videoName,
                                                  const std::string& groupId)
{
    send("Reel_playing_video_promo", {{"event_type", "Promotion"},
                                      {"event_name", eventName},
                                      {"action", action},
                                      {"video_id", videoId},
                                      {"video_name", videoName},
                                      {GroupKey, groupId}});
}

// Passes an event through as it stands: no prefix is put before the name and no group is added, so
// the caller supplies both where they are wanted. An empty name drops the event without any
// report.
void ChannelAnalyticsLogger::logEvent(const std::string& name, const Parameters& parameters)
{
    if (!name.empty())
        send(name, parameters);
}

}
