#include "Client/social/FacebookAnswers.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialServiceUtils.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

bool parseGraphObject(const std::string& body, util::JSON& json)
{
    try
    {
        json.parse(body);
    }
    catch (const util::JSON::JSONException&)
    {
        return false;
    }
    return json.isObject();
}

// A text member, or a whole number written in decimal; empty otherwise.
std::string member(const util::JSON& object, const char* key)
{
    if (!object.hasKey(key))
        return "";
    const util::JSON& value = object.at(key);
    if (value.isString())
        return value.getString();
    if (value.isNumber() && std::isfinite(value.getDouble()) &&
        static_cast<double>(value.getLong()) == value.getDouble())
        return std::to_string(value.getLong());
    return "";
}

// Dotted decimal numbers; false for anything else.
bool versionParts(const std::string& text, std::vector<long>& parts)
{
    parts.clear();
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find('.', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        parts.push_back(std::stol(part));
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

std::string withoutTrailingZeros(std::string version)
{
    while (version.size() > 2 && version.compare(version.size() - 2, 2, ".0") == 0)
        version.resize(version.size() - 2);
    return version;
}

}

bool readFacebookUser(const std::string& body, FacebookUserRecord& user)
{
    util::JSON json;
    if (!parseGraphObject(body, json))
        return false;
    user.id = member(json, "id");
    user.name = member(json, "name");
    user.username = member(json, "username");
    return true;
}

bool readFacebookPostId(const std::string& body, std::string& postId)
{
    util::JSON json;
    if (!parseGraphObject(body, json))
        return false;
    postId = member(json, "id");
    return true;
}

bool readFacebookFriends(const std::string& body, int32_t friendsType,
                         std::string (*avatarAddress)(const std::string& userId), SocialGetFriendsResult& page,
                         std::string& error)
{
    util::JSON json;
    if (!parseGraphObject(body, json) || !json.hasArray("data"))
    {
        error = "the answer has no list of friends";
        return false;
    }
    page = SocialGetFriendsResult();
    for (const util::JSON& entry : json.getArray("data"))
    {
        if (!entry.isObject())
        {
            error = "a friend is not an object";
            return false;
        }
        SocialUser user;
        user.userId = member(entry, "id");
        if (friendsType == 1)
        {
            user.name = member(entry, "name");
            user.userName = member(entry, "username");
            if (avatarAddress != nullptr && !user.userId.empty())
                user.profileImageURL = avatarAddress(user.userId);
        }
        page.friends.push_back(user);
    }
    if (page.friends.size() >= kFacebookFriendsPageSize && json.hasObject("paging"))
        page.nextPage = member(json.at("paging"), "next");
    return true;
}

bool readFacebookFriendsCursor(const std::string& pagination, std::string& cursor)
{
    const size_t question = pagination.find('?');
    if (question == std::string::npos && pagination.find_first_of("=&/") == std::string::npos)
    {
        cursor = pagination;
        return !cursor.empty();
    }
    const std::string query = question == std::string::npos ? pagination : pagination.substr(question + 1);
    const std::map<std::string, std::string> pairs = SocialServiceUtils::parseURLQueryString(query);
    const auto after = pairs.find("after");
    if (after == pairs.end() || after->second.empty())
        return false;
    cursor = after->second;
    return true;
}

bool parseFacebookDeepLink(const std::string& url, Social::AppLinkData& appLinkData, std::string* action)
{
    const size_t hash = url.find('#');
    if (hash == std::string::npos)
        return false;
    const std::string fragment = url.substr(hash + 1);
    const std::string marker = "target_url=";
    const size_t found = fragment.find(marker);
    if (found == std::string::npos)
        return false;
    const std::string rest = fragment.substr(found + marker.size());
    const size_t question = rest.find('?');
    if (question == std::string::npos)
    {
        appLinkData.type = 1;
        appLinkData.url = rest;
        return true;
    }
    const std::map<std::string, std::string> pairs = SocialServiceUtils::parseURLQueryString(rest.substr(question + 1));
    const auto actionPair = pairs.find("fb_action_types");
    const std::string actionText = actionPair != pairs.end() ? actionPair->second : "";
    if (action != nullptr)
        *action = actionText;
    appLinkData.type = facebookSharingTypeFromAction(actionText);
    appLinkData.url = rest.substr(0, question);
    return true;
}

int32_t facebookSharingTypeFromAction(const std::string& action)
{
    return action == "video.watches" ? 1 : 0;
}

bool facebookVersionAtLeast(const std::optional<std::string>& version, const std::string& minimum)
{
    if (!version)
        return false;
    std::vector<long> have;
    std::vector<long> need;
    if (!versionParts(withoutTrailingZeros(version->substr(0, version->find('/'))), have) ||
        !versionParts(minimum, need))
        return false;
    for (size_t i = 0; i < std::max(have.size(), need.size()); ++i)
    {
        const long mine = i < have.size() ? have[i] : 0;
        const long theirs = i < need.size() ? need[i] : 0;
        if (mine != theirs)
            return mine > theirs;
    }
    return true;
}

}
