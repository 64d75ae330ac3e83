/*
 * Keeps the channel's saved state as one JSON document and answers questions about it. The
 * constructor loads it from text and serialize writes it back; the ad countdown lives outside the
 * document and starts anew with each model. Reads go through group and groupMember, which pass
 * null along when something is absent, so each getter ends in a default. Most writes go through
 * writableGroup and objectMember, which create the objects they need. Each watch is recorded both
 * under its group and in a cross-group map, and the latter serves as fallback for groups without
 * watches of their own.
 */
#include "Client/channel/ChannelModel.h"

#include <algorithm>

#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelStrings.h"
#include "Quillon/source/lang/Clock.h"

namespace channel {

namespace {

using util::JSON;

// The member as an object, replacing a missing one or one of another type.
JSON& objectMember(JSON& parent, const std::string& key)
{
    JSON& member = parent[key];
    if (!member.isObject())
        member = JSON::Members();
    return member;
}

// Accepts a null parent so that lookups can be chained: a missing group simply makes its members
// missing too. Testing hasKey first lets the const at() be used, which adds nothing to the
// document.
const JSON* member(const JSON* parent, const std::string& key)
{
    if (parent == nullptr || !parent->hasKey(key))
        return nullptr;
    return &parent->at(key);
}

int64_t nowSeconds()
{
    const int64_t millis = lang::getWallClockMillis();
    // Rounds down on both sides of zero, where plain division would round towards it: 1999 ms
    // gives 1, -1 ms gives -(1000 / 1000) = -1, and -1001 ms gives -(2000 / 1000) = -2.
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

}

ChannelModel::ChannelModel(const std::string& savedText)
{
    try
    {
        // Parsed into a local first, so text that fails halfway leaves m_document untouched.
        JSON parsed;
        parsed.parse(savedText);
        if (parsed.isObject())
            m_document = std::move(parsed);
    }
    catch (const std::exception&)
    {
    }
    // The empty id is refused as a group, so this asks the cross-group map. With no watch stored
    // the countdown starts at 1, as m_adsRatio still has its initial 1; otherwise an ad is due at
    // once. A later setAdsRatio overrides either value.
    m_adCountdown = hasWatchedVideos("") ? 0 : std::max(m_adsRatio, 1);
}

bool ChannelModel::isUsableGroupId(const std::string& groupId)
{
    return !groupId.empty() && groupId != names::AllWatchedVideos && groupId != names::LastWatchedVideo;
}

std::string ChannelModel::now()
{
    return formatTimestamp(nowSeconds());
}

std::string ChannelModel::serialize() const
{
    return m_document.toString(false);
}

// A refused id looks just like a group that is not stored, which gives the getters their defaults
// for it.
const JSON* ChannelModel::group(const std::string& groupId) const
{
    return isUsableGroupId(groupId) ? member(&m_document, groupId) : nullptr;
}

const JSON* ChannelModel::groupMember(const std::string& groupId, const char* key) const
{
    return member(group(groupId), key);
}

// The pointer leads into m_document, so use it at once and do not keep it.
JSON* ChannelModel::writableGroup(const std::string& groupId)
{
    if (!isUsableGroupId(groupId))
        return nullptr;
    return &objectMember(m_document, groupId);
}

void ChannelModel::setContentDocument(const std::string& groupId, const std::string& text,
                                      const std::string& timestamp)
{
    if (!isUsableGroupId(groupId))
        return;
    JSON content;
    try
    {
        content.parse(text);
    }
    catch (const std::exception&)
    {
        return;
    }
    // All checks come before the first write, so an unusable text leaves the previously stored
    // document in place.
    if (!content.hasArray("content"))
        return;
    const JSON* stored = group(groupId);
    // A group entry of another type is left alone here, whereas writableGroup would replace it.
    if (stored != nullptr && !stored->isObject())
        return;
    // The timestamp is stored inside the content document itself, so it is replaced together with
    // the content, and getContentDocument returns it as well.
    content[names::LastGroupContentUpdatedTimestamp] = timestamp;
    m_document[groupId][names::ContentVideos] = std::move(content);
}

JSON ChannelModel::getContentDocument(const std::string& groupId) const
{
    const JSON* content = groupMember(groupId, names::ContentVideos);
    return content != nullptr ? *content : JSON();
}

// Returns the entries unfiltered, including those findVideo would skip for want of a "contentUrl".
std::vector<JSON> ChannelModel::getContentVideos(const std::string& groupId) const
{
    const JSON* content = groupMember(groupId, names::ContentVideos);
    return content != nullptr && content->hasArray("content") ? content->getArray("content") : std::vector<JSON>();
}

std::vector<JSON> ChannelModel::getContentCategories(const std::string& groupId) const
{
    const JSON* content = groupMember(groupId, names::ContentVideos);
    return content != nullptr && content->hasArray("categories") ? content->getArray("categories")
                                                                 : std::vector<JSON>();
}

JSON ChannelModel::findVideo(const std::string& groupId, const std::string& videoId) const
{
    const JSON* content = groupMember(groupId, names::ContentVideos);
    if (videoId.empty() || content == nullptr || !content->hasArray("content"))
        return JSON();
    for (const JSON& video : content->getArray("content"))
    {
        // The first entry that meets all three conditions wins; one with the right id but no
        // string "contentUrl" does not end the search.
        if (video.hasString("id") && video.getString("id") == videoId && video.hasString("contentUrl"))
            return video;
    }
    return JSON();
}

JSON ChannelModel::findCategory(const std::string& groupId, const std::string& categoryId) const
{
    const JSON* content = groupMember(groupId, names::ContentVideos);
    if (categoryId.empty() || content == nullptr || !content->hasArray("categories"))
        return JSON();
    for (const JSON& category : content->getArray("categories"))
    {
        if (category.hasString("id") && category.getString("id") == categoryId)
            return category;
    }
    return JSON();
}

// Tells a count of 0 from no entry at all. setLastOpenedTimestamp creates the entry too, so true
// does not imply that a count was ever set.
bool ChannelModel::hasNewVideosEntry(const std::string& groupId) const
{
    return groupMember(groupId, names::NewVideos) != nullptr;
}

void ChannelModel::setNewVideoCount(const std::string& groupId, int32_t count, bool stampNow)
{
    JSON* stored = writableGroup(groupId);
    if (stored == nullptr)
        return;
    JSON& newVideos = objectMember(*stored, names::NewVideos);
    newVideos[names::Num] = count;
    // Without stampNow the earlier timestamp stays beside the new count.
    if (stampNow)
        newVideos[names::LastNewVideoUpdatedTimestamp] = now();
}

int32_t ChannelModel::getNewVideoCount(const std::string& groupId) const
{
    const JSON* newVideos = groupMember(groupId, names::NewVideos);
    return newVideos != nullptr && newVideos->hasNumber(names::Num) ? newVideos->getInt(names::Num) : 0;
}

void ChannelModel::setLastOpenedTimestamp(const std::string& groupId, const std::string& timestamp)
{
    JSON* stored = writableGroup(groupId);
    if (stored != nullptr)
        objectMember(*stored, names::NewVideos)[names::LastOpenedTimestamp] = timestamp;
}

std::string ChannelModel::timestampOf(const JSON* object, const char* key) const
{
    // A value that is not a string counts as missing and gives the default as well.
    return object != nullptr && object->hasString(key) ? object->getString(key) : names::DefaultTimestamp;
}

std::string ChannelModel::getLastOpenedTimestamp(const std::string& groupId) const
{
    return timestampOf(groupMember(groupId, names::NewVideos), names::LastOpenedTimestamp);
}

std::string ChannelModel::getLastNewVideoUpdatedTimestamp(const std::string& groupId) const
{
    return timestampOf(groupMember(groupId, names::NewVideos), names::LastNewVideoUpdatedTimestamp);
}

std::string ChannelModel::getLastGroupContentUpdatedTimestamp(const std::string& groupId) const
{
    return timestampOf(groupMember(groupId, names::ContentVideos), names::LastGroupContentUpdatedTimestamp);
}

void ChannelModel::setVideoWatched(const std::string& groupId, const std::string& videoId, bool& firstToday)
{
    if (videoId.empty())
        return;
    JSON* stored = writableGroup(groupId);
    if (stored == nullptr)
        return;
    // The clock is read once, so the stored entries, the day comparison and the last-watched stamp
    // agree even around midnight.
    const int64_t seconds = nowSeconds();
    JSON entry;
    entry[names::Ts] = formatTimestamp(seconds);
    objectMember(*stored, names::WatchedVideos)[videoId] = entry;
    // The group's own entry was copied without a group id; the cross-group one needs it, as that
    // map is keyed by video alone. If "v1" is watched in "g1" and then in "g2", the map keeps one
    // "v1" entry naming "g2", while both groups keep theirs.
    entry[names::GroupId] = groupId;
    objectMember(m_document, names::AllWatchedVideos)[videoId] = entry;

    JSON& last = m_document[names::LastWatchedVideo];
    // Must run before the stamp below is overwritten, or each watch would be compared with itself.
    // A last entry without a string timestamp counts as first today.
    if (last.isObject())
        firstToday = !(last.hasString(names::Ts) && isSameLocalDay(toLong(last.getString(names::Ts)), seconds));
    else
    {
        firstToday = true;
        last = JSON::Members();
    }
    last[names::Ts] = formatTimestamp(seconds);
}

// Looks at the group's own watches, without the cross-group fallback of watchedMembers.
bool ChannelModel::isVideoWatched(const std::string& groupId, const std::string& videoId) const
{
    const JSON* watched = groupMember(groupId, names::WatchedVideos);
    return !videoId.empty() && watched != nullptr && watched->hasObject(videoId);
}

const JSON::Members* ChannelModel::watchedMembers(const std::string& groupId) const
{
    const JSON* watched = groupMember(groupId, names::WatchedVideos);
    // The group's own map wins even when empty; the fallback applies when there is none. The
    // pointers lead into m_document and hold until it changes.
    if (watched != nullptr && watched->isObject())
        return &watched->getObject();
    const JSON* all = member(&m_document, names::AllWatchedVideos);
    if (all != nullptr && all->isObject())
        return &all->getObject();
    return nullptr;
}

std::map<std::string, JSON> ChannelModel::getWatchedVideos(const std::string& groupId) const
{
    const JSON::Members* watched = watchedMembers(groupId);
    return watched != nullptr ? *watched : JSON::Members();
}

bool ChannelModel::hasWatchedVideos(const std::string& groupId) const
{
    const JSON::Members* watched = watchedMembers(groupId);
    return watched != nullptr && !watched->empty();
}

bool ChannelModel::hasWatchedAtLeast(int32_t count, const std::string& groupId) const
{
    const JSON::Members* watched = watchedMembers(groupId);
    const uint64_t size = watched != nullptr ? watched->size() : 0;
    // A count of 0 is met even with nothing watched. The cast makes both sides unsigned, so a
    // negative count becomes a huge number and gives false.
    return size >= static_cast<uint64_t>(static_cast<int64_t>(count));
}

std::vector<VideoUId> ChannelModel::getWatchedVideoIds(const std::string& groupId) const
{
    std::vector<VideoUId> ids;
    const JSON* all = member(&m_document, names::AllWatchedVideos);
    // Entries in the cross-group map name their group themselves; those in a group's own map do
    // not, so below the id comes from the argument.
    if (groupId.empty() && all != nullptr && all->isObject())
    {
        for (const auto& [videoId, entry] : all->getObject())
            ids.push_back({videoId, entry.getString(names::GroupId)});
        return ids;
    }
    if (const JSON::Members* watched = watchedMembers(groupId))
    {
        for (const auto& entry : *watched)
            ids.push_back({entry.first, groupId});
    }
    return ids;
}

void ChannelModel::setAdsRatio(int32_t ratio)
{
    m_adsRatio = ratio;
    // A ratio of 3 starts at 2, and advancing gives 1, 0, 2, 1, 0: due at every third step. Ratios
    // below 2 give 0, so an ad is due immediately.
    m_adCountdown = ratio < 2 ? 0 : ratio - 1;
}

void ChannelModel::advanceAdCountdown()
{
    if (m_adCountdown != 0)
        --m_adCountdown;
    else
        m_adCountdown = m_adsRatio < 1 ? 0 : m_adsRatio - 1;
}

}
