#pragma once
// Helpers of the social layer: the sharing views' colours and image folder,
// the conversions between svc::Social's values and the service requests and
// results, the view controller to present on, and URL query parsing.

#include <map>
#include <memory>
#include <string>

#include "Client/social/Social.h"
#include "Platform/UIKit/Color.h"

namespace uikit {
class ViewController;
}

namespace svc {

class SocialAppInviteRequest;
class SocialAppRequest;
class SocialGetFriendsRequest;
class SocialGetFriendsResult;
class SocialServiceResponse;
class SocialSharingRequest;
class SocialSharingResult;
class SocialUser;
class SocialUserProfile;

class SocialServiceUtils
{
public:
    // Opaque greys of 0.4, 218/255 and 113/255.
    static uikit::Color disabledGray();
    static uikit::Color textGray();
    static uikit::Color borderGray();
    // "vantordata/images/socialnetwork/<name>", relative to the bundle.
    static std::string getImagePath(const std::string& fileName);

    static std::shared_ptr<SocialSharingRequest> convertSharingRequest(const Social::SharingRequest& request);
    static std::shared_ptr<SocialGetFriendsRequest> convertGetFriendsRequest(const Social::GetFriendsRequest& request);
    static std::shared_ptr<SocialAppRequest> convertAppRequest(const Social::AppRequest& request);
    static std::shared_ptr<SocialAppInviteRequest> convertAppInviteRequest(const Social::AppInviteRequest& request);

    // Fill the value in place; a null side leaves it as it was.
    static void convertSocialServiceResponse(const SocialServiceResponse* answer, Social::Response* response);
    static void convertSocialUserProfile(const SocialUserProfile* profile, Social::GetUserProfileResponse* response);
    static void convertSocialSharingResult(const SocialSharingResult* result, Social::SharingResponse* response);
    static void convertSocialGetFriendsResult(const SocialGetFriendsResult* result,
                                              Social::GetFriendsResponse* response);
    static void convertSocialUser(const SocialUser* user, Social::User* value);

    // The innermost controller presented over the key window's root (the
    // last window's when none is key); null without windows.
    static uikit::ViewController* topViewController();

    // "a=1&b&c=x%20y" gives a -> 1 and c -> "x y": parts without exactly one
    // "=", or whose value does not unescape to UTF-8, are skipped; a later key
    // replaces an earlier one. Keys stay as they are.
    static std::map<std::string, std::string> parseURLQueryString(const std::string& query);
};

// ASCII letters in lower case.
std::string lowercased(std::string text);

}
