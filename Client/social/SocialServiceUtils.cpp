/*
 * Stateless helpers that stand between the public Social values and the objects the network
 * services work with. Requests are copied field by field into new shared objects on the way in.
 * Results are merged into a value the caller owns on the way out, where an empty source string
 * leaves the target's field as it was, so one response can be filled by several converters in
 * turn. The rest finds the controller to present on, parses URL queries and supplies colours,
 * image paths and lower-casing.
 */
#include "Client/social/SocialServiceUtils.h"

#include "Client/social/SocialServiceClass.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResponse.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/TwitterService.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "Quillon/source/util/PercentEscapes.h"

namespace svc {

namespace {

uikit::Color gray(double level)
{
    return uikit::Color{level, level, level, 1.0};
}

// Gives one part more than there are separators, and empty parts are kept: "a&&b" gives "a", ""
// and "b", and an empty text gives a single empty part. parseURLQueryString relies on this when it
// counts pieces.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

}

uikit::Color SocialServiceUtils::disabledGray()
{
    return gray(0.4);
}

uikit::Color SocialServiceUtils::textGray()
{
    return gray(218.0 / 255.0);
}

uikit::Color SocialServiceUtils::borderGray()
{
    return gray(113.0 / 255.0);
}

std::string SocialServiceUtils::getImagePath(const std::string& fileName)
{
    return "vantordata/images/socialnetwork/" + fileName;
}

// Mentions are the one part that changes shape: each goes into a map under its service's
// registered name, and an empty mention adds no entry.
std::shared_ptr<SocialSharingRequest> SocialServiceUtils::convertSharingRequest(const Social::SharingRequest& request)
{
    auto converted = std::make_shared<SocialSharingRequest>();
    converted->sharingType = request.sharingType;
    converted->title = request.title;
    converted->text = request.text;
    converted->url = request.url;
    converted->imageURL = request.imageURL;
    if (!request.twitterMention.empty())
        converted->serviceMentions[TwitterService::kServiceName] = request.twitterMention;
    if (!request.weiboMention.empty())
    {
        // The mention goes only to a Weibo service the program has.
        const SocialServiceClass* weibo = findSocialServiceClass("SinaWeiboService");
        // The class may be absent or have no name function; the name is then empty and the mention
        // is dropped.
        const std::string name = weibo != nullptr && weibo->serviceName ? weibo->serviceName() : "";
        if (!name.empty())
            converted->serviceMentions[name] = request.weiboMention;
    }
    return converted;
}

std::shared_ptr<SocialGetFriendsRequest> SocialServiceUtils::convertGetFriendsRequest(
    const Social::GetFriendsRequest& request)
{
    auto converted = std::make_shared<SocialGetFriendsRequest>();
    converted->friendsType = request.friendsType;
    // Passed on unread. The Facebook tests put the whole nextPage address of the page before in
    // here, and the service takes the cursor out of it.
    converted->pagination = request.pagination;
    return converted;
}

std::shared_ptr<SocialAppRequest> SocialServiceUtils::convertAppRequest(const Social::AppRequest& request)
{
    auto converted = std::make_shared<SocialAppRequest>();
    converted->interactionMode = request.interactionMode;
    converted->userIds = request.userIds;
    converted->title = request.title;
    converted->message = request.message;
    converted->customParams = request.customParams;
    return converted;
}

std::shared_ptr<SocialAppInviteRequest> SocialServiceUtils::convertAppInviteRequest(
    const Social::AppInviteRequest& request)
{
    auto converted = std::make_shared<SocialAppInviteRequest>();
    converted->appLinkUrl = request.appLinkUrl;
    converted->previewImageUrl = request.previewImageUrl;
    return converted;
}

void SocialServiceUtils::convertSocialServiceResponse(const SocialServiceResponse* answer, Social::Response* response)
{
    if (answer == nullptr || response == nullptr)
        return;
    // Only these two outcomes are told apart here, by the presence of an error; CANCELLED does not
    // come from this function.
    response->result = answer->error ? Social::Response::FAILURE : Social::Response::SUCCESS;
    response->service = Social::getServiceByName(answer->serviceName);
    response->socialNetworkMessage = answer->socialNetworkMessage;
    response->socialNetworkReturnCode = static_cast<int32_t>(answer->socialNetworkReturnCode);
}

void SocialServiceUtils::convertSocialUserProfile(const SocialUserProfile* profile,
                                                  Social::GetUserProfileResponse* response)
{
    if (profile == nullptr || response == nullptr)
        return;
    // The profile is also a user, so the shared fields go through the same merge as a friend's;
    // only the token and the application's identifier are added here.
    convertSocialUser(profile, &response->user);
    if (!profile->accessToken.empty())
        response->accessToken = profile->accessToken;
    if (!profile->appId.empty())
        response->appId = profile->appId;
}

void SocialServiceUtils::convertSocialSharingResult(const SocialSharingResult* result,
                                                    Social::SharingResponse* response)
{
    if (result == nullptr || response == nullptr)
        return;
    if (!result->sharedPostId.empty())
        response->sharedPostId = result->sharedPostId;
}

void SocialServiceUtils::convertSocialGetFriendsResult(const SocialGetFriendsResult* result,
                                                       Social::GetFriendsResponse* response)
{
    if (result == nullptr || response == nullptr)
        return;
    if (!result->nextPage.empty())
        response->nextPage = result->nextPage;
    // Resizing keeps entries that are already there, and convertSocialUser leaves a field alone
    // when the friend has no value for it. Start from an empty list, or a name from an earlier
    // page can stay on a friend that came without one.
    response->friends.resize(result->friends.size());
    for (size_t i = 0; i < result->friends.size(); ++i)
        convertSocialUser(&result->friends[i], &response->friends[i]);
}

// A merge, not a copy: empty strings do not overwrite, and custom parameters replace those with
// the same key while other keys in the target stay.
void SocialServiceUtils::convertSocialUser(const SocialUser* user, Social::User* value)
{
    if (user == nullptr || value == nullptr)
        return;
    if (!user->userId.empty())
        value->userId = user->userId;
    if (!user->userName.empty())
        value->userName = user->userName;
    if (!user->name.empty())
        value->name = user->name;
    if (!user->profileImageURL.empty())
        value->profileImageURL = user->profileImageURL;
    for (const auto& entry : user->customParams)
        value->customParams[entry.first] = entry.second;
}

uikit::ViewController* SocialServiceUtils::topViewController()
{
    uikit::Window* window = nullptr;
    if (uikit::Application* application = uikit::Application::Shared())
        window = application->GetKeyWindow();
    // Without a key window, or without an application object, the last window in the list stands
    // in.
    if (window == nullptr && !uikit::Window::GetAllWindows().empty())
        window = uikit::Window::GetAllWindows().back();
    if (window == nullptr)
        return nullptr;
    uikit::ViewController* controller = window->GetRootViewController();
    // Follows the chain of presented controllers to its end, since a view added to a covered
    // controller would not be seen. A window without a root controller gives null, so callers have
    // to check.
    while (controller != nullptr && controller->GetPresentedViewController() != nullptr)
        controller = controller->GetPresentedViewController();
    return controller;
}

std::map<std::string, std::string> SocialServiceUtils::parseURLQueryString(const std::string& query)
{
    std::map<std::string, std::string> pairs;
    for (const std::string& part : split(query, '&'))
    {
        const std::vector<std::string> pieces = split(part, '=');
        std::string value;
        // The count is tested first because pieces[1] exists only with two pieces. "a=b=c" splits
        // into three and is skipped, while "c=" splits into "c" and an empty value and goes on to
        // unescaping. An empty query gives one part with one piece, hence an empty map.
        if (pieces.size() != 2 || !util::removePercentEscapes(pieces[1], value))
            continue;
        pairs[pieces[0]] = value;
    }
    return pairs;
}

std::string lowercased(std::string text)
{
    // The range test leaves bytes outside A to Z alone, so UTF-8 text stays intact and the locale
    // has no influence.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}
