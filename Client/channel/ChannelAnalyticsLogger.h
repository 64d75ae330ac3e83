/*
 * Declares a stateless set of event methods over one string-to-string parameter map. A caller
 * picks the method for the event and hands over plain values; the method names the parameters,
 * turns numbers and flags into text and logs the event at once. The sharing events get their
 * common parameters from one private helper, and logEvent takes events that have no method of
 * their own.
 */
#pragma once
// The channel's analytics events: one operation per event, with its fixed
// "Reel_" name and parameter names, handed to the framework's analytics log.
// Numbers are written like "%g" with a "." whatever the locale.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Quillon/source/lang/Object.h"

namespace channel {

// Has no data members of its own, so it neither counts nor filters: calling a method twice logs
// the event twice.
class ChannelAnalyticsLogger : public lang::Object
{
public:
    using Parameters = std::map<std::string, std::string>;
    using Networks = std::vector<std::string>;

    void logPageVisited(const std::string& entryPoint, const std::string& groupId);
    void logPageCancel(const std::string& groupId);
    // Logs on every call. Whether this really is the first start, and likewise the first
    // completion or the first view of the day in the next two methods, must be settled by the
    // caller beforehand.
    void logVideoFirstTimeStarted(const std::string& videoName, const std::string& groupId);
    void logVideoFirstTimeCompleted(const std::string& videoName, const std::string& groupId);
    void logVideoViewedDaily(const std::string& videoName, const std::string& groupId);
    // fraction: from 0 to 1.
    void logVideoViewed(const std::string& videoName, int32_t watchedSeconds, const std::string& groupId,
                        float watchedFraction);
    void logAllEpisodesViewed(const std::string& groupId);
    void logAllVideosViewed(const std::string& groupId);
    void logVideoAdSkipped(const std::string& groupId, const std::string& channelId, const std::string& videoName,
                           const std::string& reason);
    // Takes no networks, and neither does the cancelled event; the later sharing events do.
    void logSharingViewOpened(const std::string& entryPoint, const std::string& channelId, const std::string& videoId,
                              const std::string& videoName, const std::string& groupId);
    void logSharingViewCancelled(const std::string& entryPoint, const std::string& channelId,
                                 const std::string& videoId, const std::string& videoName,
                                 const std::string& groupId);
    // "text_length" only when not 0, "custom_text" only when set.
    void logSharingStarted(const std::string& entryPoint, const Networks& networks, const std::string& channelId,
                           const std::string& videoId, const std::string& videoName, const std::string& groupId,
                           uint32_t textLength, bool customText);
    // Leaves out a zero length and an unset flag just as logSharingStarted does.
    void logSharingComplete(const std::string& entryPoint, const Networks& networks, const std::string& channelId,
                            const std::string& videoId, const std::string& videoName, const std::string& groupId,
                            uint32_t textLength, bool customText);
    // Each entry of networks is used as a parameter key, so it should be a short fixed name and
    // not a text for display.
    void logSharingError(const std::string& entryPoint, const Networks& networks, const std::string& channelId,
                         const std::string& videoId, const std::string& videoName, const std::string& groupId);
    void logPlayingVideoFromDeepLinking(const std::string& videoId, const std::string& videoName,
                                        bool channelViewOpened, const std::string& groupId);
    // Both time events take text, so the caller formats the number, unlike in logVideoViewed.
    void logChannelLoadingTime(const std::string& loadingTime, const std::string& channelId,
                               const std::string& groupId);
    void logVideoPlayStartTime(const std::string& startTime, const std::string& videoId,
                               const std::string& videoName, const std::string& groupId);
    void logTargetChannelChange(const std::string& channelId, const std::string& groupId);
    void logPlayingVideoPromo(const std::string& eventName, const std::string& action, const std::string& videoId,
                              const std::string& videoName, const std::string& groupId);
    // Nothing for an empty name.
    void logEvent(const std::string& name, const Parameters& parameters);

private:
    // Static because it works from its arguments alone. It returns a fresh map, which the started
    // and complete events extend before logging.
    static Parameters sharing(const std::string& entryPoint, const Networks& networks, const std::string& channelId,
                              const std::string& videoId, const std::string& videoName, const std::string& groupId);
};

}
