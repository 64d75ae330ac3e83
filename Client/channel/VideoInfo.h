#pragma once
// The channel's content as plain values: one video with its cue points and
// the elements of its promotion overlay. Copies are deep.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace channel {

struct CuePointInfo
{
    std::string name;
    std::string type;   // "quartile", "promotion" or "midroll"
    float time = 0.0f;  // seconds from the start of the video
};

// One element of a promotion overlay; "mainView" is the overlay itself.
struct PromoViewParams
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t refWidth = 2048;
    int32_t refHeight = 1536;
    float durationInSeconds = 0.0f;  // -1: the element stays
    // Strictly between 0 and 1: a fraction of the screen; else full size.
    float normalWidth = -1.0f;
    float normalHeight = -1.0f;
    float pressedWidth = -1.0f;
    float pressedHeight = -1.0f;
    float permanentElementDelay = 10.0f;
    std::string type;
    std::string name;
    std::string positionX;
    std::string positionY;
    std::string lowResImageUrl;
    std::string mediumResImageUrl;
    std::string highResImageUrl;
    std::string animationType;
    std::string animationFromDirection;
    std::string appStoreUrl;
    std::string googlePlayUrl;
    std::string redirectUrl;  // wins over appStoreUrl
};

struct VideoInfo
{
    std::string id;
    std::string contentUrl;  // empty: the video cannot be played yet
    std::string playbackStartUrl;
    std::string playbackEndUrl;
    std::string playbackProgressUrl;
    std::string category;
    std::string groupId;  // set by whoever builds the record
    bool started = false;
    bool noAds = false;
    bool shareable = true;
    std::string title;
    std::string marketingName;
    std::string thumbnailUrl;
    std::string sharingDescription;
    std::string sharingUrl;
    std::string ageRating;
    std::vector<CuePointInfo> cuePoints;
    std::map<std::string, PromoViewParams> promotions;  // by element name
    int32_t length = 0;                                 // milliseconds
};

}
