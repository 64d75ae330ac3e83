/*
 * Signs the local player in through the platform's player services and answers profile and friends
 * requests from that session. Logins that can't be answered at once wait in a queue until the
 * layer reports the end of a sign-in, which then answers them together. Whether the player is
 * signed in is asked of the layer each time; the service keeps only the last reported state, to
 * recognise a logout. Requests must pass the login check in startRequest first, because the
 * methods behind it use the layer without a null check. Callbacks from the layer hold the service
 * weakly and move to the main queue before they touch it.
 */
#include "Client/social/GameCenterService.h"

#include "Client/social/MainQueue.h"
#include "Client/social/SocialLog.h"
#include "Client/social/SocialServiceNotifications.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialServiceUtils.h"
#include "Platform/PlayerServices/PlayerServices.h"
#include "Platform/UIKit/ViewController.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

playerservices::PlayerServices* playerServices()
{
    return playerservices::GetPlayerServices();
}

SocialUser userOf(const playerservices::Player& player)
{
    SocialUser user;
    user.userId = player.playerID;
    // The layer knows players by their alias alone.
    user.name = player.alias;
    user.userName = player.alias;
    return user;
}

}

bool GameCenterService::isAvailable()
{
    // True means only that the layer exists; the player may still be signed out.
    return playerServices() != nullptr;
}

SocialServiceClass GameCenterService::serviceClass()
{
    SocialServiceClass serviceClass;
    serviceClass.className = "GameCenterService";
    serviceClass.isAvailable = &GameCenterService::isAvailable;
    serviceClass.serviceName = []() { return std::string(kServiceName); };
    // The object must be owned by a shared_ptr: weak_from_this() would otherwise give an empty
    // pointer and the layer's callbacks would do nothing.
    serviceClass.create = []() -> std::shared_ptr<BaseSocialService> { return std::make_shared<GameCenterService>(); };
    return serviceClass;
}

GameCenterService::GameCenterService() = default;

bool GameCenterService::isLoggedIn() const
{
    const playerservices::PlayerServices* services = playerServices();
    return services != nullptr && services->IsAuthenticated();
}

void GameCenterService::loginWithParams(const Parameters&, LoginHandler handler)
{
    playerservices::PlayerServices* services = playerServices();
    if (services == nullptr || isLoggedIn())
    {
        // Covers both early cases: without the layer the handler gets the not-logged-in error,
        // with an open session it gets the player's identifier.
        onLoginHandler(handler);
        return;
    }
    // Each attempt sets the handler anew; the next end of a sign-in reports every waiting login.
    m_pendingLogins.push_back(std::move(handler));
    const std::weak_ptr<GameCenterService> weak = weak_from_this();
    // The error argument is left unnamed because the outcome is read from isLoggedIn() afterwards.
    services->SetAuthenticateHandler([weak](uikit::ViewController* signInScreen, const playerservices::Error*) {
        runOnMainQueue([weak, signInScreen]() {
            const std::shared_ptr<GameCenterService> self = weak.lock();
            if (self == nullptr)
                return;
            // A screen means the player still has to act, so this branch returns without answering
            // the waiting logins; a call with a null screen ends the sign-in.
            if (signInScreen != nullptr)
            {
                // Only the layer's current screen: an older one may be gone by now.
                playerservices::PlayerServices* services = playerServices();
                uikit::ViewController* top = SocialServiceUtils::topViewController();
                if (services != nullptr && services->GetSignInScreen() == signInScreen && top != nullptr)
                    top->PresentViewController(signInScreen, true);
                return;
            }
            self->onAuthenticated();
        });
    });
}

// Runs at each end of a sign-in and posts notifications before answering the waiting logins. From
// signed in to signed out it posts the logout, from signed out to signed out nothing, and a
// signed-in result posts the login even if the player was signed in before.
void GameCenterService::onAuthenticated()
{
    const bool loggedIn = isLoggedIn();
    if (loggedIn)
        postSocialServiceNotification(kSocialServiceLoggedInNotification, this);
    else if (m_wasLoggedIn)
        postSocialServiceNotification(kSocialServiceDidLogoutNotification, this);
    m_wasLoggedIn = loggedIn;
    std::vector<LoginHandler> pending;
    // Emptying the member first means each handler is called once, and a handler that starts
    // another login adds to the new queue instead of changing the vector being looped over.
    pending.swap(m_pendingLogins);
    for (const LoginHandler& handler : pending)
        onLoginHandler(handler);
}

void GameCenterService::onLoginHandler(const LoginHandler& handler)
{
    if (!handler)
        return;
    // A true result also proves that playerServices() isn't null, which the next call relies on.
    if (isLoggedIn())
        handler(playerServices()->GetPlayerID(), std::nullopt);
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
    // A null request makes both casts yield null, so it ends in the unsupported-request answer
    // below and is logged as "(null)".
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
    lang::log::write(kSocialLogTag, lang::log::Warning, "GameCenterService - Unknown request type: %s",
                     request != nullptr ? request->className() : "(null)");
    if (handler)
        handler(errorResponse(kSocialErrorUnsupportedRequest));
}

void GameCenterService::getUserProfile(const SocialGetUserProfileRequest&, const SocialServiceRequestHandler& handler)
{
    if (!handler)
        return;
    // Not checked for null, since startRequest has already found the player logged in. The handler
    // is called before this method returns, unlike the one for friends.
    const playerservices::PlayerServices* services = playerServices();
    auto profile = std::make_shared<SocialUserProfile>();
    profile->userId = services->GetPlayerID();
    profile->name = services->GetAlias();
    profile->userName = services->GetAlias();
    auto response = std::make_shared<SocialServiceResponse>();
    response->serviceName = kServiceName;
    response->result = profile;
    handler(response);
}

void GameCenterService::getFriends(const SocialGetFriendsRequest& request, const SocialServiceRequestHandler& handler)
{
    if (!handler)
        return;
    // Copied out because the request is only a reference and the callback may run after it is
    // gone.
    const int32_t friendsType = request.friendsType;
    const std::weak_ptr<GameCenterService> weak = weak_from_this();
    // The single way out for every friends result: null becomes the friends-not-loaded error,
    // while an empty list still counts as success. If the service is gone by then, the handler
    // isn't called.
    const auto answer = [weak, handler](std::shared_ptr<SocialGetFriendsResult> result) {
        runOnMainQueue([weak, handler, result]() {
            if (weak.lock() == nullptr)
                return;
            auto response = std::make_shared<SocialServiceResponse>();
            response->serviceName = kServiceName;
            if (result == nullptr)
                response->error = SocialError(kServiceName, kSocialErrorFriendsNotLoaded);
            else
                response->result = result;
            handler(response);
        });
    };
    playerServices()->LoadFriends([friendsType, answer](const std::vector<std::string>* playerIDs,
                                                        const playerservices::Error* error) {
        if (error != nullptr || playerIDs == nullptr)
        {
            answer(nullptr);
            return;
        }
        // Type 0 needs identifiers alone, so one load is enough: two identifiers give two users
        // with only userId set. Any other type takes a second load to get the aliases.
        if (friendsType == 0)
        {
            auto result = std::make_shared<SocialGetFriendsResult>();
            for (const std::string& id : *playerIDs)
            {
                SocialUser user;
                user.userId = id;
                result->friends.push_back(user);
            }
            answer(result);
            return;
        }
        // Asked for on the main thread, as every request of the layer is.
        const std::vector<std::string> ids = *playerIDs;
        runOnMainQueue([ids, answer]() {
            // Looked up again because this runs later, on the main queue; a missing layer is
            // answered as a failed load.
            playerservices::PlayerServices* services = playerServices();
            if (services == nullptr)
            {
                answer(nullptr);
                return;
            }
            services->LoadPlayers(ids, [answer](const std::vector<playerservices::Player>* players,
                                                const playerservices::Error* playersError) {
                if (playersError != nullptr || players == nullptr)
                {
                    answer(nullptr);
                    return;
                }
                // The list holds the players this second load returned, in its order, and isn't
                // matched against the identifiers asked for.
                auto result = std::make_shared<SocialGetFriendsResult>();
                for (const playerservices::Player& player : *players)
                    result->friends.push_back(userOf(player));
                answer(result);
            });
        });
    });
}

}
