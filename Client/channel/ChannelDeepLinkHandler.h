#pragma once
// Turns the links that open the channel into records. A video link gives the
// stored video of its group, or a record with only the video and group
// identifiers when the group's content does not hold it (the core then
// fetches the single-video document, read by videoInfoFromJson). A group link
// ("//reelcast/group/<group>/channel/<category>", "%2F" decoded) gives a
// category. While a video's document is on its way the link waits here.
//
// Links come from outside: malformed ones, stored documents of the wrong
// shape and identifiers that may not stand in a request path (see
// isSafeIdentifier) give empty records, with a log line; nothing throws.

#include <cstdint>
#include <string>

#include "Client/channel/ContentRecords.h"
#include "Client/channel/VideoInfo.h"
#include "Quillon/source/lang/Object.h"

namespace util {
class JSON;
}

namespace channel {

class ChannelModel;

class ChannelDeepLinkHandler : public lang::Object
{
public:
    // Not owned; must outlive the handler.
    explicit ChannelDeepLinkHandler(ChannelModel* model);

    VideoInfo videoInfoFromUrl(const std::string& link, bool promotions, bool otherPlatformPromotions,
                               int32_t refWidth, int32_t refHeight) const;
    // The identifiers of the link's own path; the outputs start empty.
    static void parseVideoUrl(const std::string& link, std::string& videoId, std::string& groupId);
    VideoInfo videoInfoFromJson(const std::string& groupId, const std::string& text, bool promotions,
                                bool otherPlatformPromotions, int32_t refWidth, int32_t refHeight) const;

    CategoryInfo categoryFromUrl(const std::string& link) const;
    static std::string categoryIdFromUrl(const std::string& link);
    static std::string groupIdFromUrl(const std::string& link);
    static CategoryInfo parseCategory(const util::JSON& category);

    void setPendingLink(const PendingLink& link) { m_pendingLink = link; }
    PendingLink getPendingLink() const { return m_pendingLink; }
    bool hasPendingLink() const { return !m_pendingLink.url.empty(); }
    void clearPendingLink() { m_pendingLink = PendingLink(); }

private:
    // The identifiers of a video link, through the social services' app-link data first.
    static void videoIdsOf(const std::string& link, std::string& videoId, std::string& groupId);

    PendingLink m_pendingLink;
    ChannelModel* m_model;
};

}
