#pragma once
// The requests that travel from the social service to a network's service
// object, one class per kind. A service routes a request by its class and
// answers a kind it does not handle with error 2003. Plain data; texts that
// are empty count as absent, URLs are absolute URL texts.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace svc {

class SocialServiceRequest
{
public:
    virtual ~SocialServiceRequest() = default;
    // For log lines naming the kind.
    virtual const char* className() const { return "SocialServiceRequest"; }
};

class SocialGetUserProfileRequest : public SocialServiceRequest
{
public:
    const char* className() const override { return "SocialGetUserProfileRequest"; }
};

class SocialSharingRequest : public SocialServiceRequest
{
public:
    const char* className() const override { return "SocialSharingRequest"; }

    int32_t sharingType = 0;  // 0 a post, 1 a video, 2 a score
    std::string title;
    std::string text;
    std::string imageURL;
    std::string url;
    // Service name to the account handle named in the post on that network.
    std::map<std::string, std::string> serviceMentions;
};

class SocialGetFriendsRequest : public SocialServiceRequest
{
public:
    const char* className() const override { return "SocialGetFriendsRequest"; }

    int32_t friendsType = 0;  // 0 identifiers only, 1 with names
    std::string pagination;
};

class SocialAppRequest : public SocialServiceRequest
{
public:
    const char* className() const override { return "SocialAppRequest"; }

    int32_t interactionMode = 0;
    std::vector<std::string> userIds;
    std::string title;
    std::string message;
    std::map<std::string, std::string> customParams;
};

class SocialAppInviteRequest : public SocialServiceRequest
{
public:
    const char* className() const override { return "SocialAppInviteRequest"; }

    std::string appLinkUrl;
    std::string previewImageUrl;
};

}
