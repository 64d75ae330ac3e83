#pragma once
// The service of the platform's own game network ("Platform"), over the
// process's player services (Platform/PlayerServices): login through the
// local player, the player's own profile and the friend list. It cannot share
// or send app requests, and keeps no login state of its own. Available while
// the player-services layer is present.
//
// The layer calls the kept authenticate handler again whenever the sign-in
// state may have changed; each login is reported once, and later calls only
// post the login or logout notification that matches the state. The layer
// answers on a worker of its own; everything here happens on the main thread.

#include <memory>
#include <vector>

#include "Client/social/BaseSocialService.h"
#include "Client/social/SocialServiceClass.h"

namespace svc {

class SocialGetFriendsRequest;
class SocialGetUserProfileRequest;

class GameCenterService : public BaseSocialService, public std::enable_shared_from_this<GameCenterService>
{
public:
    static constexpr const char* kServiceName = "Platform";

    static bool isAvailable();
    static SocialServiceClass serviceClass();

    GameCenterService();

    std::string serviceName() const override { return kServiceName; }
    std::string displayName() const override { return "Game Center"; }
    std::string preferredAccount() const override { return m_preferredAccount; }
    void setPreferredAccount(const std::string& account) override { m_preferredAccount = account; }
    std::optional<std::vector<std::string>> cachedAccounts() const override { return std::nullopt; }
    std::optional<uikit::Color> brandColor() const override { return std::nullopt; }

    void loginWithParams(const Parameters& params, LoginHandler handler) override;
    void logout() override {}
    void unregister() override { logout(); }
    bool isLoggedIn() const override;
    bool supportMultipleAccounts() const override { return false; }
    bool isAccountAvailable() const override { return true; }
    // Never calls the handler.
    void accessAccountWithCompletionHandler(AccountsHandler) override {}
    void startRequest(const std::shared_ptr<SocialServiceRequest>& request,
                      SocialServiceRequestHandler handler) override;
    bool onOpenUrl(const std::string&, Social::AppLinkData*, const std::string&) override { return false; }
    void onActivate(bool) override {}

    void getUserProfile(const SocialGetUserProfileRequest& request, const SocialServiceRequestHandler& handler);
    void getFriends(const SocialGetFriendsRequest& request, const SocialServiceRequestHandler& handler);

private:
    // A call of the kept handler without a sign-in screen.
    void onAuthenticated();
    void onLoginHandler(const LoginHandler& handler);
    SocialServiceResponsePtr errorResponse(int64_t code) const;

    std::string m_preferredAccount;
    // Logins not reported yet, reported by the next end of a sign-in.
    std::vector<LoginHandler> m_pendingLogins;
    bool m_wasLoggedIn = false;
};

}
