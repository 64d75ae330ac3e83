#pragma once
// The contract every network's service object fulfils. The social service
// manager makes one per network (by class, SocialServiceClass), registers it
// under its service name and hands it requests; the sharing views call it for
// logins, logouts and the device's accounts. A service keeping its own login
// state posts the two notifications of SocialServiceNotifications.h.
//
// Main thread: every operation is entered there and every handler is called
// there. A request handler is called exactly once when it is given, and never
// when it is empty.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Client/social/Social.h"
#include "Client/social/SocialServiceResponse.h"
#include "Platform/UIKit/Color.h"

namespace svc {

class SocialServiceRequest;

class BaseSocialService
{
public:
    using Parameters = std::map<std::string, std::string>;
    // The account text and the error, none on success.
    using LoginHandler = std::function<void(const std::string& account, const std::optional<SocialError>& error)>;
    // The account names (none when access was refused), whether access was granted, the error.
    using AccountsHandler = std::function<void(const std::optional<std::vector<std::string>>& accounts, bool granted,
                                               const std::optional<SocialError>& error)>;

    virtual ~BaseSocialService() = default;

    // The registration name, one of svc::Social's service names.
    virtual std::string serviceName() const = 0;
    // The name shown to the player.
    virtual std::string displayName() const = 0;
    // The name or description of the account in use; may be empty.
    virtual std::string preferredAccount() const = 0;
    virtual void setPreferredAccount(const std::string& account) = 0;
    // The account names last obtained; none before.
    virtual std::optional<std::vector<std::string>> cachedAccounts() const = 0;
    virtual std::optional<uikit::Color> brandColor() const = 0;

    virtual void loginWithParams(const Parameters& params, LoginHandler handler) = 0;
    virtual void logout() = 0;
    virtual void unregister() = 0;
    virtual bool isLoggedIn() const = 0;

    virtual bool supportMultipleAccounts() const = 0;
    // An account can be used right now.
    virtual bool isAccountAvailable() const = 0;
    virtual void accessAccountWithCompletionHandler(AccountsHandler handler) = 0;

    virtual void startRequest(const std::shared_ptr<SocialServiceRequest>& request,
                              SocialServiceRequestHandler handler) = 0;
    // True when the service handled the URL; it may fill the link data (may be null).
    virtual bool onOpenUrl(const std::string& url, Social::AppLinkData* appLinkData,
                           const std::string& sourceApplication) = 0;
    virtual void onActivate(bool active) = 0;
};

}
