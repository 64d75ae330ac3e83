#include "Client/channel/ContentParser.h"

#include <cmath>

#include "Client/channel/ChannelConstants.h"
#include "Client/channel/ChannelStrings.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/util/JSON.h"

namespace channel {

namespace {

using util::JSON;

void readString(const JSON& object, const char* key, std::string& field)
{
    if (object.hasString(key))
        field = object.getString(key);
}

void readBool(const JSON& object, const char* key, bool& field)
{
    if (object.hasBool(key))
        field = object.getBool(key);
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
            value.checkType(JSON::Type::Object);
        }
        else if (key == "scaleFactor")
        {
            value.checkType(JSON::Type::Object);
            if (value.hasKey("normal"))
                readScale(value.at("normal"), element.normalWidth, element.normalHeight);
            if (value.hasKey("pressed"))
                readScale(value.at("pressed"), element.pressedWidth, element.pressedHeight);
        }
        else if (key == "images")
        {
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
    const int64_t rest = lengthMillis / 1000 - static_cast<int64_t>(std::trunc(element.durationInSeconds)) -
                         static_cast<int64_t>(std::trunc(time));
    if (rest >= 0 && rest <= 1)
        element.durationInSeconds = -1.0f;
}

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
        if (cuePoint.time != -1.0f)
        {
            info.cuePoints.push_back(cuePoint);
            extendToEnd(info.length, cuePoint.time, element);
        }
        if (element.normalHeight == 0.0f)
            element.normalHeight = element.normalWidth * 0.5f;
        if (element.pressedHeight == 0.0f)
            element.pressedHeight = element.pressedWidth * 0.5f;
        info.promotions[element.name] = element;
    }
}

}

VideoInfo parseVideoInfo(const std::string& groupId, const JSON& video, bool promotions, bool, int32_t refWidth,
                         int32_t refHeight)
{
    VideoInfo info;
    info.groupId = groupId;
    if (video.hasKey("length"))
        info.length = video.at("length").getInt();
    readBool(video, "shareable", info.shareable);
    readString(video, "ageRating", info.ageRating);
    readString(video, "contentUrl", info.contentUrl);
    readString(video, "id", info.id);
    if (video.hasArray("categories"))
    {
        const JSON::Array& categories = video.getArray("categories");
        if (!categories.empty())
            info.category = categories.back().getString();
    }
    else if (video.hasString("category"))
        info.category = lastPathElement(video.getString("category"));
    readString(video, "title", info.title);
    readString(video, "marketingName", info.marketingName);
    readBool(video, "noAds", info.noAds);
    readString(video, "thumbnailUrl", info.thumbnailUrl);
    readString(video, "sharingDescription", info.sharingDescription);
    readString(video, "playbackProgressUrl", info.playbackProgressUrl);
    readString(video, "playbackStartUrl", info.playbackStartUrl);
    readString(video, "playbackEndUrl", info.playbackEndUrl);
    if (video.hasString("sharingUrl"))
        info.sharingUrl = video.getString("sharingUrl");
    else
        info.sharingUrl = makeSharingUrl(groupId, info);
    if (video.hasArray("cuePoints"))
        readCuePoints(video.at("cuePoints"), promotions, refWidth, refHeight, info);
    return info;
}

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
