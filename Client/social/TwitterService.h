#pragma once
// The microblog's service ("Twitter"): the player signs in with one of the
// device's microblog accounts, the chosen one (its description) is kept as
// the preferred account, and requests go out signed by that account: status
// updates, pages of friend identifiers and the player's profile with the
// application's access token (through the reverse authentication, kept per
// account for the run). The logged-in flag and the preferred account persist
// in the user defaults ("twitter_logged_in", "twitter_preferred_account").
//
// The account store and the requests answer on a thread of their own; every
// change of state, notification and handler call happens on the main thread.

#include <map>
#include <memory>
#include <vector>

#include "Client/social/BaseSocialService.h"
#include "Client/social/SocialServiceClass.h"
#include "Platform/SocialAccounts/Account.h"
#include "Platform/SocialAccounts/AccountStore.h"

namespace svc {

class SocialGetFriendsRequest;
class SocialGetUserProfileRequest;
class SocialSharingRequest;
class SocialUserProfile;

class TwitterService : public BaseSocialService, public std::enable_shared_from_this<TwitterService>
{
public:
    static constexpr const char* kServiceName = "Twitter";
    static constexpr const char* kKeyLoggedIn = "twitter_logged_in";
    static constexpr const char* kKeyPreferredAccount = "twitter_preferred_account";

    static bool isAvailable();
    static SocialServiceClass serviceClass();

    // Reads the two persisted values.
    TwitterService();
    // Writes them and has the user defaults written out.
    ~TwitterService() override;

    std::string serviceName() const override { return kServiceName; }
    std::string displayName() const override { return kServiceName; }
    std::string preferredAccount() const override { return m_preferredAccount; }
    // Every change is persisted at once.
    void setPreferredAccount(const std::string& account) override;
    std::optional<std::vector<std::string>> cachedAccounts() const override { return m_cachedAccounts; }
    std::optional<uikit::Color> brandColor() const override;

    void loginWithParams(const Parameters& params, LoginHandler handler) override;
    void logout() override;
    void unregister() override { logout(); }
    bool isLoggedIn() const override { return m_loggedIn; }
    bool supportMultipleAccounts() const override { return true; }
    bool isAccountAvailable() const override;
    void accessAccountWithCompletionHandler(AccountsHandler handler) override;
    void startRequest(const std::shared_ptr<SocialServiceRequest>& request,
                      SocialServiceRequestHandler handler) override;
    bool onOpenUrl(const std::string&, Social::AppLinkData*, const std::string&) override { return false; }
    void onActivate(bool) override {}

    void share(const SocialSharingRequest& request, const SocialServiceResponsePtr& response,
               const socialaccounts::Account& account, const SocialServiceRequestHandler& handler);
    void getFriends(const SocialGetFriendsRequest& request, const SocialServiceResponsePtr& response,
                    const socialaccounts::Account& account, const SocialServiceRequestHandler& handler);
    void getUserProfile(const SocialGetUserProfileRequest& request, const SocialServiceResponsePtr& response,
                        const socialaccounts::Account& account, const SocialServiceRequestHandler& handler);

    // Keeps the preferred account when the device still has it, else takes the first.
    void updatePreferredAccount(const std::vector<socialaccounts::Account>& accounts);
    std::shared_ptr<SocialUserProfile> createUserProfile(const std::map<std::string, std::string>& pairs) const;
    void updateUserDefaults();

    // The REST root of the settings with the two paths.
    static std::string statusesUpdateAPI();
    static std::string friendsAPI();

private:
    // Runs the step on the main thread with this service, unless it is gone by then.
    template <class Step>
    void onMain(Step step);
    std::vector<socialaccounts::Account> deviceAccounts() const;
    void answerRequestOnMain(const std::shared_ptr<SocialServiceRequest>& request,
                             const SocialServiceRequestHandler& handler, bool granted);

    bool m_loggedIn = false;
    std::string m_preferredAccount;
    std::optional<std::vector<std::string>> m_cachedAccounts;
    socialaccounts::AccountStore m_accountStore;
    std::map<std::string, std::shared_ptr<SocialUserProfile>> m_userProfiles;
};

}
