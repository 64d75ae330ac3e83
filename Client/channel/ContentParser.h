#pragma once
// Reading the channel's content documents: one video object of a group's
// content document, a single-video document or a page command becomes a
// VideoInfo; a category object becomes a CategoryInfo.
//
// Missing members keep their defaults. A member of another type counts as
// absent, except where the format makes it an error: "length", the last
// element of "categories", every cue point and everything inside one throw
// util::JSON::BadType (or KeyNotFound); callers decide what an error means.

#include <cstdint>
#include <string>

#include "Client/channel/ContentRecords.h"
#include "Client/channel/VideoInfo.h"

namespace util {
class JSON;
}

namespace channel {

// promotions: "channel.promo.ios_enabled"; otherPlatformPromotions is not
// read. refWidth and refHeight go to every promotion element.
VideoInfo parseVideoInfo(const std::string& groupId, const util::JSON& video, bool promotions,
                         bool otherPlatformPromotions, int32_t refWidth, int32_t refHeight);

// An object without a string "id" gives an empty record; a non-string in "content" throws.
CategoryInfo parseCategoryInfo(const util::JSON& category);

// The text after the last "/"; the whole text without one.
std::string lastPathElement(const std::string& text);

}
