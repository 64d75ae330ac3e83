#pragma once
// The channel's smaller records: a category of a content group, a watched
// video, the reported state of a promotion element and a video link waiting
// for its video.

#include <cstdint>
#include <string>
#include <vector>

namespace channel {

struct CategoryInfo
{
    std::string id;
    std::string groupId;
    std::string title;
    std::string marketingName;
    std::vector<std::string> videoIds;
};

struct VideoUId
{
    std::string videoId;
    std::string groupId;
};

enum class PromoElementStatus : int32_t
{
    None = 0,
    Shown = 1,
    Clicked = 2,
};

// An empty url means no link is pending.
struct PendingLink
{
    std::string url;
    int32_t width = 0;
    int32_t height = 0;
};

}
