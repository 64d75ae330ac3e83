/*
 * Takes links apart into a group identifier plus a video or category identifier, checks both, and
 * looks the pair up in ChannelModel. videoInfoFromUrl gets its pair from videoIdsOf, which asks
 * the social services first and falls back to parseVideoUrl; categoryFromUrl gets its pair from
 * categoryIdFromUrl and groupIdFromUrl. A stored document then goes through the record parsers,
 * while a lookup without a result still yields a record carrying the identifiers. Failure shows to
 * the caller as an empty record.
 */
#include "Client/channel/ChannelDeepLinkHandler.h"

#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelModel.h"
#include "Client/channel/ChannelStrings.h"
#include "Client/channel/ContentParser.h"
#include "Client/social/Social.h"
#include "Client/social/SocialDirector.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

namespace {

// Works on its own copy, so the caller's link keeps its form. Just the two spellings of the
// escaped slash change and other percent escapes stay: "g1%2Fchannel%2fc1" becomes
// "g1/channel/c1".
std::string decodedSlashes(std::string text)
{
    replaceAll(text, "%2F", "/");
    replaceAll(text, "%2f", "/");
    return text;
}

// The text from `from` up to the next "/" or the end.
std::string pieceAt(const std::string& text, size_t from)
{
    // `from` may equal the length of the text, which gives an empty piece, but substr throws
    // beyond that. Callers pass the position just past a marker they have found, which stays in
    // range.
    const size_t end = text.find('/', from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

void logRefused(const char* what, lang::SourcePlace where)
{
    lang::log::write({names::LogTag, where}, lang::log::Warning, "%s", what);
}

// Both identifiers must pass, since the pair is used together for the lookup and in the record.
bool safeIds(const std::string& videoOrCategoryId, const std::string& groupId,
             lang::SourcePlace where = lang::SourcePlace::current())
{
    if (isSafeIdentifier(videoOrCategoryId) && isSafeIdentifier(groupId))
        return true;
    logRefused("A link with an identifier that cannot be used was refused", where);
    return false;
}

}

// A null model is accepted: the two lookups test for it and go on as if nothing were stored.
ChannelDeepLinkHandler::ChannelDeepLinkHandler(ChannelModel* model) : m_model(model) {}

void ChannelDeepLinkHandler::parseVideoUrl(const std::string& link, std::string& videoId, std::string& groupId)
{
    const std::string prefix = "reelcast/video/";
    size_t found = link.find(prefix);
    if (found != std::string::npos)
    {
        const size_t start = found + prefix.size();
        videoId = pieceAt(link, start);
        const size_t slash = link.find('/', start);
        if (slash == std::string::npos)
            return;
        // Searching from the slash behind the video identifier keeps earlier text from matching.
        // For "reelcast/video/v1/group/g1" this gives "v1" and "g1", the 6 being the length of
        // "group/". Without that mark groupId is left as it was.
        const size_t groupMark = link.find("group/", slash);
        if (groupMark != std::string::npos)
            groupId = pieceAt(link, groupMark + 6);
        return;
    }
    const std::string others[] = {"reelcast/channels/", std::string(names::WebDomainHost) + "/channels/",
                                  std::string(names::CloudServiceHost) + "/channel/"};
    for (const std::string& other : others)
    {
        found = link.find(other);
        if (found == std::string::npos)
            continue;
        const size_t start = found + other.size();
        // These forms name no group, so groupId is not touched. The first prefix found in the
        // array's order decides.
        videoId = link.find('/', start) == std::string::npos ? link.substr(start) : lastPathElement(link);
        return;
    }
}

void ChannelDeepLinkHandler::videoIdsOf(const std::string& link, std::string& videoId, std::string& groupId)
{
    svc::Social::AppLinkData appLink;
    svc::Social* social = svc::getSocialDirector();
    if (social == nullptr || !social->onOpenUrl(link, &appLink, ""))
    {
        parseVideoUrl(link, videoId, groupId);
        return;
    }
    // Once the social services have accepted the link, their data decides: another type or too few
    // pieces leaves both outputs unchanged, and parseVideoUrl is not tried.
    if (appLink.type != 1)
        return;
    const std::vector<std::string> pieces = lang::split(decodedSlashes(appLink.url), "/");
    if (pieces.size() < 3)
        return;
    // Counting from the end makes the length of the leading path irrelevant. "x/v1/group/g1"
    // splits into four pieces: the last is the group "g1", and index 4 - 3 = 1 is the video "v1".
    // The size check above keeps this subtraction from wrapping.
    groupId = pieces.back();
    videoId = pieces[pieces.size() - 3];
}

VideoInfo ChannelDeepLinkHandler::videoInfoFromUrl(const std::string& link, bool promotions,
                                                   bool otherPlatformPromotions, int32_t refWidth,
                                                   int32_t refHeight) const
{
    std::string videoId;
    std::string groupId;
    videoIdsOf(link, videoId, groupId);
    // Emptiness is tested first, so a link that merely lacks an identifier is dropped without the
    // log line of safeIds.
    if (videoId.empty() || groupId.empty() || !safeIds(videoId, groupId))
        return VideoInfo();
    const util::JSON stored = m_model != nullptr ? m_model->findVideo(groupId, videoId) : util::JSON();
    // Also reached when the group lists the video without a string "contentUrl", because findVideo
    // passes over such entries.
    if (stored.isNull())
    {
        VideoInfo video;
        video.id = videoId;
        video.groupId = groupId;
        return video;
    }
    try
    {
        VideoInfo video = parseVideoInfo(groupId, stored, promotions, otherPlatformPromotions, refWidth, refHeight);
        video.groupId = groupId;
        return video;
    }
    catch (const std::exception& error)
    {
        // A stored document of the wrong shape must not reach the event pump.
        lang::log::write(names::LogTag, lang::log::Warning, "The stored video could not be read: %s", error.what());
        return VideoInfo();
    }
}

VideoInfo ChannelDeepLinkHandler::videoInfoFromJson(const std::string& groupId, const std::string& text,
                                                    bool promotions, bool otherPlatformPromotions, int32_t refWidth,
                                                    int32_t refHeight) const
{
    try
    {
        // Parsing the text and reading the record share one try block, so broken JSON and a valid
        // document of the wrong shape both end in an empty record.
        util::JSON document;
        document.parse(text);
        return parseVideoInfo(groupId, document, promotions, otherPlatformPromotions, refWidth, refHeight);
    }
    catch (...)
    {
        return VideoInfo();
    }
}

std::string ChannelDeepLinkHandler::groupIdFromUrl(const std::string& link)
{
    const std::string decoded = decodedSlashes(link);
    const size_t marker = decoded.find(names::GroupLinkMarker);
    if (marker == std::string::npos)
        return std::string();
    const size_t start = marker + std::string(names::GroupLinkMarker).size();
    const size_t slash = decoded.find('/', start);
    // The group must be closed by a slash: "g1/channel/c1" after the marker gives "g1", while a
    // bare "g1" gives nothing.
    return slash == std::string::npos ? std::string() : decoded.substr(start, slash - start);
}

std::string ChannelDeepLinkHandler::categoryIdFromUrl(const std::string& link)
{
    const std::string decoded = decodedSlashes(link);
    const size_t marker = decoded.find(names::GroupLinkMarker);
    if (marker == std::string::npos)
        return std::string();
    const std::string channelMark = "/channel/";
    // The search starts behind the marker, so a "/channel/" earlier in the link is ignored. With
    // "g1/channel/c1/x" after the marker the result is "c1".
    const size_t found = decoded.find(channelMark, marker + std::string(names::GroupLinkMarker).size());
    return found == std::string::npos ? std::string() : pieceAt(decoded, found + channelMark.size());
}

CategoryInfo ChannelDeepLinkHandler::categoryFromUrl(const std::string& link) const
{
    const std::string categoryId = categoryIdFromUrl(link);
    const std::string groupId = groupIdFromUrl(link);
    if (categoryId.empty() || groupId.empty() || !safeIds(categoryId, groupId))
        return CategoryInfo();
    const util::JSON stored = m_model != nullptr ? m_model->findCategory(groupId, categoryId) : util::JSON();
    CategoryInfo category;
    if (stored.isNull())
        category.id = categoryId;
    else
        category = parseCategory(stored);
    // parseCategory reports failure as a record without an identifier. Leaving here keeps such a
    // record from going out with a group set.
    if (category.id.empty())
        return CategoryInfo();
    category.groupId = groupId;
    return category;
}

CategoryInfo ChannelDeepLinkHandler::parseCategory(const util::JSON& category)
{
    try
    {
        return parseCategoryInfo(category);
    }
    catch (const std::exception& error)
    {
        lang::log::write(names::LogTag, lang::log::Warning, "The category could not be read: %s", error.what());
        return CategoryInfo();
    }
}

}
