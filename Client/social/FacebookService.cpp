#include "Client/social/FacebookService.h"

#include <algorithm>

#include "Client/social/SocialServiceNotifications.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialServiceUtils.h"
#include "Client/social/SocialSettings.h"
#include "Platform/FacebookSdk/GraphRequest.h"
#include "Platform/FacebookSdk/RequestsDialog.h"
#include "Platform/FacebookSdk/Session.h"
#include "Platform/FacebookSdk/Settings.h"
#include "Client/social/SocialLog.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

facebooksdk::Session& session()
{
    return facebooksdk::Session::Active();
}

std::optional<SocialError> convertSdkError(const std::optional<facebooksdk::Error>& error)
{
    if (!error)
        return std::nullopt;
    return SocialError("FacebookSdk", error->code, {}, error->description);
}

SocialError facebookError(int64_t code, const std::string& message = "")
{
    return SocialError(FacebookService::kServiceName, code, {}, message);
}


std::string trimmed(const std::string& text)
{
    const char* const blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string avatarAddress(const std::string& userId, const char* type)
{
    const std::string root = facebookGraphApiRoot();
    if (root.empty() || userId.empty())
        return "";
    return root + "/" + userId + "/picture?type=" + type;
}

std::string normalAvatar(const std::string& userId)
{
    return avatarAddress(userId, "normal");
}

}

bool FacebookService::isAvailable()
{
    if (facebooksdk::Settings::GetDefaultAppID().empty())
    {
        lang::log::write(kSocialLogTag, lang::log::Error, "FacebookService - You don't have FacebookAppID in plist!!!");
        return false;
    }
    return isCompatibleWithFacebookSdk();
}

bool FacebookService::isCompatibleWithFacebookSdk()
{
    const std::optional<std::string> version = facebooksdk::Settings::GetSdkVersion();
    if (facebookVersionAtLeast(version, kRequiredSdkVersion))
        return true;
    lang::log::write(kSocialLogTag, lang::log::Error,
                     "The Facebook SDK in use (%s) is older than the one required (%s) by this SDK.",
                     version ? version->c_str() : "UNKNOWN", kRequiredSdkVersion);
    return false;
}

int32_t FacebookService::sharingTypeFromAction(const std::string& action)
{
    return facebookSharingTypeFromAction(action);
}

std::string FacebookService::facebookAvatarImageURLFromUserId(const std::string& userId)
{
    return normalAvatar(userId);
}

SocialServiceClass FacebookService::serviceClass()
{
    SocialServiceClass serviceClass;
    serviceClass.className = "FacebookService";
    serviceClass.isAvailable = &FacebookService::isAvailable;
    serviceClass.serviceName = []() { return std::string(kServiceName); };
    serviceClass.create = []() -> std::shared_ptr<BaseSocialService> {
        auto service = std::make_shared<FacebookService>();
        if (!service->initialize())
            return nullptr;
        return service;
    };
    return serviceClass;
}

FacebookService::FacebookService() = default;

FacebookService::~FacebookService()
{
    session().Close();
}

bool FacebookService::initialize()
{
    if (!isCompatibleWithFacebookSdk())
        return false;
    openSessionWithAllowLoginUI(false, nullptr, nullptr);
    lang::log::write(kSocialLogTag, lang::log::Info, "FacebookService LoggedIn: %s, FB SDK VERSION: %s",
                     isLoggedIn() ? "YES" : "NO", facebooksdk::Settings::GetUserAgent().c_str());
    return true;
}

std::optional<uikit::Color> FacebookService::brandColor() const
{
    return uikit::Color{59.0 / 255.0, 89.0 / 255.0, 152.0 / 255.0, 1.0};
}

bool FacebookService::isLoggedIn() const
{
    return session().IsOpen();
}

void FacebookService::loginWithParams(const Parameters& params, LoginHandler handler)
{
    openSessionWithAllowLoginUI(true, std::move(handler), &params);
}

void FacebookService::openSessionWithAllowLoginUI(bool allowLoginUI, LoginHandler handler, const Parameters* params)
{
    lang::log::write(kSocialLogTag, lang::log::Info, "FacebookService openSessionWithAllowLoginUI: %s",
                     allowLoginUI ? "Yes" : "No");
    // This system offers no account of the network in its own settings.
    lang::log::write(kSocialLogTag, lang::log::Info, "isOSFacebookAccountConfigured: %s", "NO");
    std::vector<std::string> permissions = {"public_profile", "email", "user_friends"};
    bool birthday = true;
    if (params != nullptr)
    {
        const auto found = params->find("permission_request_birthday");
        if (found != params->end() && lowercased(found->second) != "true")
            birthday = false;
    }
    if (birthday)
        permissions.push_back("user_birthday");

    const std::weak_ptr<FacebookService> weak = weak_from_this();
    const auto called = std::make_shared<bool>(false);
    const auto finish = [weak, handler, called](const std::optional<SocialError>& error) {
        const std::shared_ptr<FacebookService> self = weak.lock();
        if (self == nullptr || *called)
            return;
        *called = true;
        if (handler)
            handler(self->m_preferredAccount, error);
    };
    session().OpenWithReadPermissions(
        permissions, allowLoginUI,
        [weak, finish](facebooksdk::Session&, facebooksdk::SessionState state,
                       const std::optional<facebooksdk::Error>& sdkError) {
            const std::shared_ptr<FacebookService> self = weak.lock();
            if (self == nullptr)
                return;
            if (facebooksdk::IsOpenState(state))
            {
                lang::log::write(kSocialLogTag, lang::log::Info, "FacebookService Logged In (state changed to: %d)",
                                 static_cast<int>(state));
                postSocialServiceNotification(kSocialServiceLoggedInNotification, self.get());
                self->accessAccountWithCompletionHandler(
                    [weak](const std::optional<std::vector<std::string>>& accounts, bool,
                           const std::optional<SocialError>& error) {
                        const std::shared_ptr<FacebookService> service = weak.lock();
                        if (service != nullptr && !error && accounts && !accounts->empty())
                            service->m_preferredAccount = accounts->front();
                    });
                finish(convertSdkError(sdkError));
            }
            else if (state == facebooksdk::kSessionClosedLoginFailed)
            {
                lang::log::write(kSocialLogTag, lang::log::Warning,
                                 "FacebookService login failed. (state changed to: %d), Error was: %s",
                                 static_cast<int>(state), sdkError ? sdkError->description.c_str() : "(null)");
                self->logout();
                // A failed login is never reported as a success, with or without the library's error.
                finish(sdkError ? convertSdkError(sdkError) : facebookError(kSocialErrorLoginFailed));
            }
        });
}

void FacebookService::logout()
{
    if (!session().IsOpen())
        return;
    session().CloseAndClearTokenInformation();
    m_fbUserProfile.reset();
    m_cachedAccounts.reset();
    postSocialServiceNotification(kSocialServiceDidLogoutNotification, this);
}

void FacebookService::accessAccountWithCompletionHandler(AccountsHandler handler)
{
    if (m_fbUserProfile && handler)
    {
        handler(std::vector<std::string>{m_fbUserProfile->name}, true, std::nullopt);
        return;
    }
    const std::weak_ptr<FacebookService> weak = weak_from_this();
    facebooksdk::StartForMe([weak, handler](const std::string& body, const std::optional<facebooksdk::Error>& sdkError) {
        const std::shared_ptr<FacebookService> self = weak.lock();
        if (self == nullptr)
            return;
        std::optional<SocialError> error = convertSdkError(sdkError);
        FacebookUserRecord user;
        if (!error && !readFacebookUser(body, user))
            error = facebookError(kSocialErrorNotLoggedIn, "the user record cannot be read");
        if (!error)
        {
            self->m_fbUserProfile = user;
            self->m_cachedAccounts = std::vector<std::string>{user.name};
        }
        if (handler)
            handler(self->m_cachedAccounts, !error.has_value(), error);
    });
}

SocialServiceResponsePtr FacebookService::errorResponse(int64_t code) const
{
    auto response = std::make_shared<SocialServiceResponse>();
    response->serviceName = kServiceName;
    response->error = facebookError(code);
    return response;
}

void FacebookService::startRequest(const std::shared_ptr<SocialServiceRequest>& request,
                                   SocialServiceRequestHandler handler)
{
    if (!session().IsOpen())
    {
        lang::log::write(kSocialLogTag, lang::log::Warning,
                         "Request not processed as the user is not currently logged into Facebook");
        if (handler)
            handler(errorResponse(kSocialErrorNotLoggedIn));
        return;
    }
    if (const auto* profile = dynamic_cast<const SocialGetUserProfileRequest*>(request.get()))
        getUserProfile(*profile, handler);
    else if (const auto sharing = std::dynamic_pointer_cast<SocialSharingRequest>(request))
        share(sharing, handler);
    else if (const auto* friends = dynamic_cast<const SocialGetFriendsRequest*>(request.get()))
        getFriends(*friends, handler);
    else if (const auto* appRequest = dynamic_cast<const SocialAppRequest*>(request.get()))
        sendAppRequest(*appRequest, handler);
    else
    {
        lang::log::write(kSocialLogTag, lang::log::Warning, "Unknown request type: %s",
                         request != nullptr ? request->className() : "(null)");
        if (handler)
            handler(errorResponse(kSocialErrorUnsupportedRequest));
    }
}

void FacebookService::getUserProfile(const SocialGetUserProfileRequest&, const SocialServiceRequestHandler& handler)
{
    if (!handler)
        return;
    const std::weak_ptr<FacebookService> weak = weak_from_this();
    accessAccountWithCompletionHandler(
        [weak, handler](const std::optional<std::vector<std::string>>&, bool, const std::optional<SocialError>& error) {
            const std::shared_ptr<FacebookService> self = weak.lock();
            if (self == nullptr)
                return;
            auto response = std::make_shared<SocialServiceResponse>();
            response->serviceName = kServiceName;
            if (error)
                response->error = error;
            else
                response->result = self->getUserProfile();
            handler(response);
        });
}

std::shared_ptr<SocialUserProfile> FacebookService::getUserProfile() const
{
    auto profile = std::make_shared<SocialUserProfile>();
    if (m_fbUserProfile)
    {
        profile->userId = m_fbUserProfile->id;
        profile->userName = m_fbUserProfile->username;
        profile->name = m_fbUserProfile->name;
    }
    profile->accessToken = session().GetAccessToken();
    profile->profileImageURL = avatarAddress(profile->userId, "large");
    return profile;
}

bool FacebookService::hasPublishPermission() const
{
    const std::vector<std::string> permissions = session().GetPermissions();
    return std::find(permissions.begin(), permissions.end(), "publish_actions") != permissions.end();
}

void FacebookService::share(const std::shared_ptr<SocialSharingRequest>& request,
                            const SocialServiceRequestHandler& handler)
{
    if (hasPublishPermission())
    {
        startShare(*request, handler);
        return;
    }
    const std::weak_ptr<FacebookService> weak = weak_from_this();
    session().RequestNewPublishPermissions(
        {"publish_actions"}, facebooksdk::kAudienceFriends,
        [weak, request, handler](facebooksdk::Session&, const std::optional<facebooksdk::Error>& error) {
            const std::shared_ptr<FacebookService> self = weak.lock();
            if (self == nullptr)
                return;
            if (!error)
                self->startShare(*request, handler);
            else if (handler)
                invokeSocialServiceRequestHandler(handler, "", facebookError(kSocialErrorPostFailed));
        });
}

void FacebookService::startShare(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler)
{
    if (request.sharingType == 1)
        shareVideoRequest(request, handler);
    else if (request.sharingType == 2)
        shareScoreRequest(request, handler);
    else if (!request.url.empty())
        shareLinkRequest(request, handler);
    else
        shareStatusRequest(request, handler);
}

void FacebookService::shareVideoRequest(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler)
{
    lang::log::write(kSocialLogTag, lang::log::Info,
                     "Video sharing is not currently implemented. Sharing basic link instead...");
    facebooksdk::GraphParameters parameters;
    if (!request.url.empty())
        parameters["link"] = request.url;
    if (!request.text.empty())
        parameters["description"] = request.text;
    facebooksdk::StartWithGraphPath("me/feed", parameters, "POST",
                                    [handler](const std::string& body, const std::optional<facebooksdk::Error>& error) {
                                        invokeSocialServiceRequestHandler(handler, body, convertSdkError(error));
                                    });
}

void FacebookService::shareScoreRequest(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler)
{
    lang::log::write(kSocialLogTag, lang::log::Info, "[%s] Publishing score: %s to Facebook", "FacebookService",
                     request.text.c_str());
    facebooksdk::StartWithGraphPath(
        "me/scores", {{"score", request.text}}, "POST",
        [handler](const std::string& body, const std::optional<facebooksdk::Error>& error) {
            if (error)
                lang::log::write(kSocialLogTag, lang::log::Error,
                                 "An error occurred publishing the score. Error was: %s", error->description.c_str());
            invokeSocialServiceRequestHandler(handler, body, convertSdkError(error));
        });
}

void FacebookService::shareLinkRequest(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler)
{
    facebooksdk::GraphParameters parameters;
    const auto put = [&parameters](const char* key, const std::string& value) {
        if (!value.empty())
            parameters[key] = value;
    };
    put("name", request.title);
    put("link", request.url);
    put("picture", request.imageURL);
    put("description", request.text);
    put("message", request.text);
    lang::log::write(kSocialLogTag, lang::log::Info, "[%s] Sharing to Facebook in standard way", "FacebookService");
    facebooksdk::StartWithGraphPath(
        "/me/feed", parameters, "POST",
        [handler](const std::string& body, const std::optional<facebooksdk::Error>& error) {
            if (error)
                lang::log::write(kSocialLogTag, lang::log::Error,
                                 "An error occurred generic sharing to Facebook. Error was: %s",
                                 error->description.c_str());
            invokeSocialServiceRequestHandler(handler, body, convertSdkError(error));
        });
}

void FacebookService::shareStatusRequest(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler)
{
    std::string message = request.text;
    if (!request.url.empty())
        message += " " + request.url;
    message = trimmed(message);
    if (message.empty())
    {
        // Nothing to post; answered once all the same, so that the manager's queue goes on.
        invokeSocialServiceRequestHandler(handler, "", facebookError(kSocialErrorPostFailed, "nothing to post"));
        return;
    }
    facebooksdk::StartForPostStatusUpdate(
        message, [handler](const std::string& body, const std::optional<facebooksdk::Error>& error) {
            invokeSocialServiceRequestHandler(handler, body, convertSdkError(error));
        });
}

void FacebookService::invokeSocialServiceRequestHandler(const SocialServiceRequestHandler& handler,
                                                        const std::string& body,
                                                        const std::optional<SocialError>& error)
{
    if (!handler)
        return;
    auto response = std::make_shared<SocialServiceResponse>();
    response->serviceName = kServiceName;
    response->error = error;
    if (!error)
    {
        response->result = sharingResultFromResult(body);
        if (response->result == nullptr)
            response->error = facebookError(kSocialErrorPostFailed, "the answer cannot be read");
    }
    handler(response);
}

std::shared_ptr<SocialSharingResult> FacebookService::sharingResultFromResult(const std::string& body)
{
    std::string postId;
    if (!readFacebookPostId(body, postId))
        return nullptr;
    auto result = std::make_shared<SocialSharingResult>();
    result->sharedPostId = postId;
    return result;
}

void FacebookService::getFriends(const SocialGetFriendsRequest& request, const SocialServiceRequestHandler& handler)
{
    if (!handler)
        return;
    facebooksdk::GraphParameters parameters = {{"limit", std::to_string(kFacebookFriendsPageSize)}};
    if (!request.pagination.empty())
    {
        std::string cursor;
        if (!readFacebookFriendsCursor(request.pagination, cursor))
        {
            auto response = std::make_shared<SocialServiceResponse>();
            response->serviceName = kServiceName;
            response->error = facebookError(kSocialErrorFriendsNotLoaded, "the page cursor cannot be read");
            handler(response);
            return;
        }
        parameters["after"] = cursor;
    }
    const int32_t friendsType = request.friendsType;
    facebooksdk::StartWithGraphPath(
        "/me/friends", parameters, "GET",
        [handler, friendsType](const std::string& body, const std::optional<facebooksdk::Error>& error) {
            auto response = std::make_shared<SocialServiceResponse>();
            response->serviceName = kServiceName;
            if (error)
                response->error = convertSdkError(error);
            else
            {
                auto result = std::make_shared<SocialGetFriendsResult>();
                std::string reason;
                if (readFacebookFriends(body, friendsType, &normalAvatar, *result, reason))
                    response->result = result;
                else
                    response->error = facebookError(kSocialErrorFriendsNotLoaded, reason);
            }
            handler(response);
        });
}

void FacebookService::sendAppRequest(const SocialAppRequest& request, const SocialServiceRequestHandler& handler)
{
    std::map<std::string, std::string> parameters = request.customParams;
    std::string ids;
    for (const std::string& id : request.userIds)
        ids += (ids.empty() ? "" : ",") + id;
    parameters[request.interactionMode == 1 ? "suggestions" : "to"] = ids;
    if (request.interactionMode != 2)
    {
        m_fbRecipientCache.reset();
        presentRequestsDialog(request, parameters, handler);
        return;
    }
    m_fbRecipientCache = std::make_shared<facebooksdk::FrictionlessRecipientCache>();
    const std::weak_ptr<FacebookService> weak = weak_from_this();
    const SocialAppRequest copy = request;
    m_fbRecipientCache->PrefetchAndCacheForSession(
        session(), [weak, copy, parameters, handler](const std::optional<facebooksdk::Error>&) {
            if (const std::shared_ptr<FacebookService> self = weak.lock())
                self->presentRequestsDialog(copy, parameters, handler);
        });
}

void FacebookService::presentRequestsDialog(const SocialAppRequest& request,
                                            const std::map<std::string, std::string>& parameters,
                                            const SocialServiceRequestHandler& handler)
{
    facebooksdk::PresentRequestsDialogModally(
        session(), request.message, request.title, parameters,
        [handler](facebooksdk::DialogResult dialogResult, const std::string& resultURL,
                  const std::optional<facebooksdk::Error>& error) {
            auto result = std::make_shared<SocialAppRequestResult>();
            if (error)
                lang::log::write(kSocialLogTag, lang::log::Error, "[%s] Error sending request: %s", "FacebookService",
                                 error->description.c_str());
            else if (dialogResult == facebooksdk::kDialogNotCompleted ||
                     resultURL.find("error_code=") != std::string::npos ||
                     resultURL.find("error_message=") != std::string::npos)
                result->canceled = true;
            if (!handler)
                return;
            auto response = std::make_shared<SocialServiceResponse>();
            response->serviceName = kServiceName;
            response->result = result;
            response->error = convertSdkError(error);
            handler(response);
        },
        m_fbRecipientCache.get());
}

bool FacebookService::onOpenUrl(const std::string& url, Social::AppLinkData* appLinkData, const std::string&)
{
    if (session().HandleOpenURL(url))
        return true;
    const std::string appId = facebookAppId();
    const size_t colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    if (appId.empty() || lowercased(scheme) != lowercased("fb" + appId))
    {
        lang::log::write(kSocialLogTag, lang::log::Warning, "appID %s doesn't match url scheme %s", appId.c_str(),
                         scheme.c_str());
        return false;
    }
    if (appLinkData != nullptr)
        parseUrl(url, appLinkData);
    return true;
}

void FacebookService::parseUrl(const std::string& url, Social::AppLinkData* appLinkData)
{
    Social::AppLinkData parsed;
    std::string action;
    if (!parseFacebookDeepLink(url, parsed, &action))
        return;
    if (appLinkData == nullptr)
        return;
    lang::log::write(kSocialLogTag, lang::log::Info, "FacebookService - parseUrl: %s action:%s", parsed.url.c_str(),
                     action.c_str());
    *appLinkData = parsed;
}

void FacebookService::onActivate(bool active)
{
    if (active)
        session().HandleDidBecomeActive();
}

}
