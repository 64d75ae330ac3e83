/*
 * Turns JSON values into plain records, leaving the record's default wherever an optional member
 * is missing. parseVideoInfo reads the top-level members first and then hands the cue points to
 * readCuePoints, which fills both the timeline and the promotion elements of the same record. That
 * order matters, because the cue points are measured against the length read before them. No state
 * is kept between calls, and type errors reach the caller as exceptions.
 */
#include "Client/channel/ContentParser.h"

#include <cmath>
#include <utility>

#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelStrings.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

namespace {

using util::JSON;

// The member of the key, found once; null when the value is no object or lacks it.
const JSON* member(const JSON& object, const std::string& key)
{
    if (!object.isObject())
        return nullptr;
    const JSON::Members& members = object.getObject();
    const auto found = members.find(key);
    return found == members.end() ? nullptr : &found->second;
}

// Leaves the field untouched when the member is missing or no string, so callers need no test of
// their own.
void readString(const JSON& object, const std::string& key, std::string& field)
{
    const JSON* value = member(object, key);
    if (value != nullptr && value->isString())
        field = value->getString();
}

void readBool(const JSON& object, const std::string& key, bool& field)
{
    const JSON* value = member(object, key);
    if (value != nullptr && value->isBool())
        field = value->getBool();
}

float seconds(const JSON& millis)
{
    return static_cast<float>(millis.getDouble() * 0.001);
}

// The string "url" of the element whose "id" names one of three fields.
void readLinks(const JSON& elements, const char* ids[3], std::string* fields[3])
{
    for (const JSON& element : elements.getArray())
    {
        // Both members are required, even for an element whose id matches none of the three.
        // Unknown ids are skipped, and for a repeated id the last url stays.
        const std::string& id = element.getString("id");
        const std::string& url = element.getString("url");
        for (int i = 0; i < 3; ++i)
        {
            if (id == ids[i])
                *fields[i] = url;
        }
    }
}

void readScale(const JSON& size, float& width, float& height)
{
    for (const auto& [key, value] : size.getObject())
    {
        if (key == "width")
            width = value.getFloat();
        else if (key == "height")
            height = value.getFloat();
    }
}

// Members are handled in whatever order they come, so no branch may rely on another having run. A
// duration of exactly -1 is passed through unscaled, because it marks an element that stays to the
// end; scaling would make it -0.001.
void readPromotion(const JSON& metadata, PromoViewParams& element)
{
    for (const auto& [key, value] : metadata.getObject())
    {
        if (key == "name")
            element.name = value.getString();
        else if (key == "type")
            element.type = value.getString();
        else if (key == "position")
        {
            readString(value, "x", element.positionX);
            readString(value, "y", element.positionY);
            // readString passes over a value that is no object, so this check is what makes a
            // malformed position throw.
            value.checkType(JSON::Type::Object);
        }
        else if (key == "scaleFactor")
        {
            value.checkType(JSON::Type::Object);
            if (const JSON* normal = member(value, "normal"))
                readScale(*normal, element.normalWidth, element.normalHeight);
            if (const JSON* pressed = member(value, "pressed"))
                readScale(*pressed, element.pressedWidth, element.pressedHeight);
        }
        else if (key == "images")
        {
            // The two arrays are matched by index: the url found for ids[i] goes to fields[i], so
            // both must keep the same order.
            const char* ids[3] = {"low-res", "medium-res", "high-res"};
            std::string* fields[3] = {&element.lowResImageUrl, &element.mediumResImageUrl, &element.highResImageUrl};
            readLinks(value, ids, fields);
        }
        else if (key == "animation")
        {
            value.checkType(JSON::Type::Object);
            readString(value, "type", element.animationType);
            readString(value, "direction", element.animationFromDirection);
        }
        else if (key == "actions")
        {
            const char* ids[3] = {"appstore", "google-play", "redirect"};
            std::string* fields[3] = {&element.appStoreUrl, &element.googlePlayUrl, &element.redirectUrl};
            readLinks(value, ids, fields);
        }
        else if (key == "durationMillis")
            element.durationInSeconds = value.getDouble() == -1.0 ? -1.0f : seconds(value);
        else if (key == "timerShowPermanentElementMillis")
            element.permanentElementDelay = seconds(value);
    }
}

// An element that would end within the last second of the video stays to the end.
void extendToEnd(int32_t lengthMillis, float time, PromoViewParams& element)
{
    // Each part is cut to whole seconds on its own: a length of 30000, a start of 24.9 and a
    // duration of 5.5 give 30 - 5 - 24 = 1, so the element stays to the end. A negative rest
    // leaves the duration alone.
    const int64_t rest = lengthMillis / 1000 - static_cast<int64_t>(std::trunc(element.durationInSeconds)) -
                         static_cast<int64_t>(std::trunc(time));
    if (rest >= 0 && rest <= 1)
        element.durationInSeconds = -1.0f;
}

// Builds a cue point and a promotion element side by side for each entry and decides what to keep
// only after all its members are read, since their order is not fixed.
void readCuePoints(const JSON& cuePoints, bool promotions, int32_t refWidth, int32_t refHeight, VideoInfo& info)
{
    for (const JSON& object : cuePoints.getArray())
    {
        CuePointInfo cuePoint;
        cuePoint.time = -1.0f;  // no "milliseconds": not a cue point of the timeline
        PromoViewParams element;
        bool dropped = false;
        for (const auto& [key, value] : object.getObject())
        {
            if (key == "metadata")
            {
                element.refWidth = refWidth;
                element.refHeight = refHeight;
                readPromotion(value, element);
            }
            else if (key == "milliseconds")
                cuePoint.time = seconds(value);
            else if (key == "name")
                cuePoint.name = value.getString();
            else if (key == "type")
            {
                cuePoint.type = value.getString();
                dropped = cuePoint.type == names::Promotion && !promotions;
            }
        }
        if (dropped)
        {
            info.promotions.clear();
            continue;
        }
        // Without a time the entry stays off the timeline and its element keeps its duration, as
        // there is no start to measure from. The element is still stored below.
        if (cuePoint.time != -1.0f)
        {
            const float time = cuePoint.time;
            info.cuePoints.push_back(std::move(cuePoint));
            extendToEnd(info.length, time, element);
        }
        // A height of 0 becomes half the width, so a width of 0.4 gives 0.2.
        if (element.normalHeight == 0.0f)
            element.normalHeight = element.normalWidth * 0.5f;
        if (element.pressedHeight == 0.0f)
            element.pressedHeight = element.pressedWidth * 0.5f;
        const std::string name = element.name;
        // Elements are keyed by name, so a later cue point with the same name replaces the earlier
        // element.
        info.promotions[name] = std::move(element);
    }
}


// Looked up once per video: constants, so that no lookup makes a key text.
const std::string KeyLength = "length";
// These strings are constructed at program start, so parseVideoInfo must not be called from
// another file's static initialiser, where they may not exist yet.
const std::string KeyShareable = "shareable";
const std::string KeyAgeRating = "ageRating";
const std::string KeyContentUrl = "contentUrl";
const std::string KeyId = "id";
const std::string KeyCategories = "categories";
const std::string KeyCategory = "category";
const std::string KeyTitle = "title";
const std::string KeyMarketingName = "marketingName";
const std::string KeyNoAds = "noAds";
const std::string KeyThumbnailUrl = "thumbnailUrl";
const std::string KeySharingDescription = "sharingDescription";
const std::string KeyPlaybackProgressUrl = "playbackProgressUrl";
const std::string KeyPlaybackStartUrl = "playbackStartUrl";
const std::string KeyPlaybackEndUrl = "playbackEndUrl";
const std::string KeySharingUrl = "sharingUrl";
const std::string KeyCuePoints = "cuePoints";

}

VideoInfo parseVideoInfo(const std::string& groupId, const JSON& video, bool promotions, bool, int32_t refWidth,
                         int32_t refHeight)
{
    VideoInfo info;
    info.groupId = groupId;
    // Read without a type test, so a length of the wrong type throws. It has to come before the
    // cue points, because extendToEnd uses it.
    if (const JSON* length = member(video, KeyLength))
        info.length = length->getInt();
    readBool(video, KeyShareable, info.shareable);
    readString(video, KeyAgeRating, info.ageRating);
    readString(video, KeyContentUrl, info.contentUrl);
    readString(video, KeyId, info.id);
    const JSON* categories = member(video, KeyCategories);
    const JSON* category = member(video, KeyCategory);
    // An array decides the category alone: when it is empty, "category" is not consulted. Without
    // an array the text form gives its last path element, so "shows/kids" becomes "kids".
    if (categories != nullptr && categories->isArray())
    {
        if (!categories->getArray().empty())
            info.category = categories->getArray().back().getString();
    }
    else if (category != nullptr && category->isString())
        info.category = lastPathElement(category->getString());
    readString(video, KeyTitle, info.title);
    readString(video, KeyMarketingName, info.marketingName);
    readBool(video, KeyNoAds, info.noAds);
    readString(video, KeyThumbnailUrl, info.thumbnailUrl);
    readString(video, KeySharingDescription, info.sharingDescription);
    readString(video, KeyPlaybackProgressUrl, info.playbackProgressUrl);
    readString(video, KeyPlaybackStartUrl, info.playbackStartUrl);
    readString(video, KeyPlaybackEndUrl, info.playbackEndUrl);
    const JSON* sharingUrl = member(video, KeySharingUrl);
    // A link in the document wins, even an empty one. Otherwise makeSharingUrl gets the record as
    // filled so far, so members it uses must be read above.
    if (sharingUrl != nullptr && sharingUrl->isString())
        info.sharingUrl = sharingUrl->getString();
    else
        info.sharingUrl = makeSharingUrl(groupId, info);
    const JSON* cuePoints = member(video, KeyCuePoints);
    if (cuePoints != nullptr && cuePoints->isArray())
        readCuePoints(*cuePoints, promotions, refWidth, refHeight, info);
    return info;
}

// The group is not read from the category object, so groupId is left for the caller to fill. Video
// ids keep their order and any repeats.
CategoryInfo parseCategoryInfo(const JSON& category)
{
    CategoryInfo info;
    if (!category.hasString("id"))
        return info;
    info.id = category.getString("id");
    readString(category, "marketingName", info.marketingName);
    readString(category, "title", info.title);
    if (category.hasArray("content"))
    {
        for (const JSON& videoId : category.getArray("content"))
            info.videoIds.push_back(videoId.getString());
    }
    return info;
}

std::string lastPathElement(const std::string& text)
{
    return lang::split(text, "/").back();
}

}
