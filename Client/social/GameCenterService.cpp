#include "Client/social/GameCenterService.h"

#include "Client/social/SocialServiceNotifications.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialServiceUtils.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/UIKit/ViewController.h"
#include "Client/social/SocialLog.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

gamekit::LocalPlayer& localPlayer()
{
    return gamekit::LocalPlayer::Local();
}

}

bool GameCenterService::isAvailable()
{
    return gamekit::IsGameCenterAvailable();
}

SocialServiceClass GameCenterService::serviceClass()
{
    SocialServiceClass serviceClass;
    serviceClass.className = "GameCenterService";
    serviceClass.isAvailable = &GameCenterService::isAvailable;
    serviceClass.serviceName = []() { return std::string(kServiceName); };
    serviceClass.create = []() -> std::shared_ptr<BaseSocialService> { return std::make_shared<GameCenterService>(); };
    return serviceClass;
}

GameCenterService::GameCenterService() = default;

bool GameCenterService::isLoggedIn() const
{
    return localPlayer().IsAuthenticated();
}

void GameCenterService::loginWithParams(const Parameters&, LoginHandler handler)
{
    if (isLoggedIn())
    {
        onLoginHandler(handler);
        return;
    }
    m_pendingLogins.push_back(std::move(handler));
    const std::weak_ptr<GameCenterService> weak = weak_from_this();
    if (localPlayer().RespondsToSetAuthenticateHandler())
    {
        localPlayer().SetAuthenticateHandler(
            [weak](uikit::ViewController* viewController, const std::optional<gamekit::Error>&) {
                const std::shared_ptr<GameCenterService> self = weak.lock();
                if (self == nullptr)
                    return;
                if (viewController != nullptr)
                {
                    if (uikit::ViewController* top = SocialServiceUtils::topViewController())
                        top->PresentViewController(viewController, true);
                    return;
                }
                self->onAuthenticated();
            });
        return;
    }
    localPlayer().AuthenticateWithCompletionHandler([weak](const std::optional<gamekit::Error>&) {
        if (const std::shared_ptr<GameCenterService> self = weak.lock())
            self->onAuthenticated();
    });
}

void GameCenterService::onAuthenticated()
{
    const bool loggedIn = isLoggedIn();
    if (loggedIn)
        postSocialServiceNotification(kSocialServiceLoggedInNotification, this);
    else if (m_wasLoggedIn)
        postSocialServiceNotification(kSocialServiceDidLogoutNotification, this);
    m_wasLoggedIn = loggedIn;
    std::vector<LoginHandler> pending;
    pending.swap(m_pendingLogins);
    for (const LoginHandler& handler : pending)
        onLoginHandler(handler);
}

void GameCenterService::onLoginHandler(const LoginHandler& handler)
{
    if (!handler)
        return;
    if (isLoggedIn())
        handler(localPlayer().GetPlayerID(), std::nullopt);
    else
        handler("", SocialError(kServiceName, kSocialErrorNotLoggedIn));
}

SocialServiceResponsePtr GameCenterService::errorResponse(int64_t code) const
{
    auto response = std::make_shared<SocialServiceResponse>();
    response->serviceName = kServiceName;
    response->error = SocialError(kServiceName, code);
    return response;
}

void GameCenterService::startRequest(const std::shared_ptr<SocialServiceRequest>& request,
                                     SocialServiceRequestHandler handler)
{
    if (!isLoggedIn())
    {
        if (handler)
            handler(errorResponse(kSocialErrorNotLoggedIn));
        return;
    }
    if (const auto* profile = dynamic_cast<const SocialGetUserProfileRequest*>(request.get()))
    {
        getUserProfile(*profile, handler);
        return;
    }
    if (const auto* friends = dynamic_cast<const SocialGetFriendsRequest*>(request.get()))
    {
        getFriends(*friends, handler);
        return;
    }
    lang::log::print(kSocialLogTag, __FILE__, "startRequest", __LINE__, lang::log::Warning,
                     "GameCenterService - Unknown request type: %s",
                     request != nullptr ? request->className() : "(null)");
    if (handler)
        handler(errorResponse(kSocialErrorUnsupportedRequest));
}

void GameCenterService::getUserProfile(const SocialGetUserProfileRequest&, const SocialServiceRequestHandler& handler)
{
    if (!handler)
        return;
    auto profile = std::make_shared<SocialUserProfile>();
    profile->userId = localPlayer().GetPlayerID();
    profile->name = localPlayer().GetAlias();
    profile->userName = localPlayer().GetAlias();
    auto response = std::make_shared<SocialServiceResponse>();
    response->serviceName = kServiceName;
    response->result = profile;
    handler(response);
}

void GameCenterService::getFriends(const SocialGetFriendsRequest& request, const SocialServiceRequestHandler& handler)
{
    if (!handler)
        return;
    const int32_t friendsType = request.friendsType;
    localPlayer().LoadFriends([handler, friendsType](const std::vector<std::string>& playerIDs,
                                                     const std::optional<gamekit::Error>& error) {
        auto response = std::make_shared<SocialServiceResponse>();
        response->serviceName = kServiceName;
        if (error)
        {
            response->error = SocialError(kServiceName, kSocialErrorFriendsNotLoaded);
            handler(response);
            return;
        }
        if (friendsType == 0)
        {
            auto result = std::make_shared<SocialGetFriendsResult>();
            for (const std::string& id : playerIDs)
            {
                SocialUser user;
                user.userId = id;
                result->friends.push_back(user);
            }
            response->result = result;
            handler(response);
            return;
        }
        gamekit::LocalPlayer::LoadPlayersForIdentifiers(
            playerIDs, [handler, response](const std::vector<gamekit::Player>& players,
                                           const std::optional<gamekit::Error>& playersError) {
                if (playersError)
                {
                    response->error = SocialError(kServiceName, kSocialErrorFriendsNotLoaded);
                    handler(response);
                    return;
                }
                auto result = std::make_shared<SocialGetFriendsResult>();
                for (const gamekit::Player& player : players)
                {
                    SocialUser user;
                    user.userId = player.playerID;
                    user.name = player.displayName;
                    user.userName = player.alias;
                    result->friends.push_back(user);
                }
                response->result = result;
                handler(response);
            });
    });
}

}
