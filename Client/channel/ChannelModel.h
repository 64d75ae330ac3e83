#pragma once
// What the channel remembers between runs ("channel.data"): one JSON object
// with, per content group, its stored content document, its new-video count
// with timestamps and its watched videos, plus "allWatchedVideos" and
// "lastWatchedVideo" across groups; and beside it the countdown that spaces
// out video ads. Timestamps are whole seconds of the wall clock as decimal
// text; a missing one reads as "1350747588".
//
// Group identifiers share the top level with the two cross-group members, so
// the names "allWatchedVideos" and "lastWatchedVideo" are refused as groups:
// writes with them change nothing and reads give the defaults.
//
// Main thread; getters never change the document and never throw, except
// getWatchedVideoIds("") for an entry without a string "groupId".

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Client/channel/ContentRecords.h"
#include "Quillon/source/lang/Object.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

class ChannelModel : public lang::Object
{
public:
    // Empty, damaged or non-object text gives an empty model.
    explicit ChannelModel(const std::string& savedText);

    std::string serialize() const;

    // Kept only when the text is an object with a "content" array.
    void setContentDocument(const std::string& groupId, const std::string& text, const std::string& timestamp);
    util::JSON getContentDocument(const std::string& groupId) const;
    std::vector<util::JSON> getContentVideos(const std::string& groupId) const;
    std::vector<util::JSON> getContentCategories(const std::string& groupId) const;
    // Only videos with a string "contentUrl"; Null when none matches.
    util::JSON findVideo(const std::string& groupId, const std::string& videoId) const;
    util::JSON findCategory(const std::string& groupId, const std::string& categoryId) const;

    bool hasNewVideosEntry(const std::string& groupId) const;
    void setNewVideoCount(const std::string& groupId, int32_t count, bool stampNow);
    int32_t getNewVideoCount(const std::string& groupId) const;
    void setLastOpenedTimestamp(const std::string& groupId, const std::string& timestamp);
    std::string getLastOpenedTimestamp(const std::string& groupId) const;
    std::string getLastNewVideoUpdatedTimestamp(const std::string& groupId) const;
    std::string getLastGroupContentUpdatedTimestamp(const std::string& groupId) const;

    // firstToday: false when the last watch of any video fell on today's
    // local date; untouched when an identifier is empty.
    void setVideoWatched(const std::string& groupId, const std::string& videoId, bool& firstToday);
    bool isVideoWatched(const std::string& groupId, const std::string& videoId) const;
    // The group's watches; for a group without any, those of all groups.
    std::map<std::string, util::JSON> getWatchedVideos(const std::string& groupId) const;
    bool hasWatchedVideos(const std::string& groupId) const;
    bool hasWatchedAtLeast(int32_t count, const std::string& groupId) const;
    std::vector<VideoUId> getWatchedVideoIds(const std::string& groupId) const;

    // One ad every `ratio` videos; 0 means an ad is due.
    void setAdsRatio(int32_t ratio);
    int32_t getAdCountdown() const { return m_adCountdown; }
    void advanceAdCountdown();

    // Neither empty nor one of the document's own top-level members.
    static bool isUsableGroupId(const std::string& groupId);

private:
    const util::JSON* group(const std::string& groupId) const;
    const util::JSON* groupMember(const std::string& groupId, const char* key) const;
    // What getWatchedVideos copies; null for none.
    const util::JSON::Members* watchedMembers(const std::string& groupId) const;
    // The group's object, made (or replacing another type) for writing; null for a refused id.
    util::JSON* writableGroup(const std::string& groupId);
    std::string timestampOf(const util::JSON* object, const char* key) const;
    static std::string now();

    util::JSON m_document;
    int32_t m_adCountdown = 0;
    int32_t m_adsRatio = 1;
};

}
