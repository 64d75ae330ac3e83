#pragma once
// What a network's service answers a request with, by kind: a shared post, a
// user (and the player's own profile), a page of friends, an app request's
// outcome. Plain data; empty texts count as absent.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace svc {

class SocialResult
{
public:
    virtual ~SocialResult() = default;
};

class SocialSharingResult : public SocialResult
{
public:
    std::string sharedPostId;
};

class SocialUser : public SocialResult
{
public:
    std::string userId;
    std::string userName;  // the handle or alias on the network
    std::string name;      // the display name
    std::string profileImageURL;
    std::map<std::string, std::string> customParams;
};

class SocialUserProfile : public SocialUser
{
public:
    std::string accessToken;
    std::string appId;
};

class SocialGetFriendsResult : public SocialResult
{
public:
    std::vector<SocialUser> friends;
    std::string nextPage;  // empty when this was the last page
};

class SocialAppRequestResult : public SocialResult
{
public:
    std::optional<bool> canceled;
};

}
