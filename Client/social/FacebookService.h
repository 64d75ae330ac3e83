#pragma once
// The social network's service ("Facebook"), over its client library: the
// session signs the player in with the read permissions the game needs, the
// publish permission is asked for at the first share, posts (links, scores,
// videos as links, status updates) go to the player's timeline, friends come
// in pages of 500, app requests go through the library's dialog, the profile
// carries the session's access token, and deep links become link data.
// Logged in means the library's session is open.
//
// Only URLs whose scheme is exactly "fb" followed by the configured
// application identifier are taken as deep links. A friends request with the
// nextPage of an earlier answer fetches that page.

#include <memory>
#include <vector>

#include "Client/social/BaseSocialService.h"
#include "Client/social/FacebookAnswers.h"
#include "Client/social/SocialServiceClass.h"

namespace facebooksdk {
class FrictionlessRecipientCache;
}

namespace svc {

class SocialAppRequest;
class SocialGetFriendsRequest;
class SocialGetUserProfileRequest;
class SocialSharingRequest;
class SocialSharingResult;
class SocialUserProfile;

class FacebookService : public BaseSocialService, public std::enable_shared_from_this<FacebookService>
{
public:
    static constexpr const char* kServiceName = "Facebook";
    // The oldest library version this service works with.
    static constexpr const char* kRequiredSdkVersion = "3.14";

    static bool isAvailable();
    static bool isCompatibleWithFacebookSdk();
    static int32_t sharingTypeFromAction(const std::string& action);
    // The Graph root's avatar address of a friend ("<root>/<id>/picture?type=normal");
    // empty without a configured root.
    static std::string facebookAvatarImageURLFromUserId(const std::string& userId);
    static SocialServiceClass serviceClass();

    FacebookService();
    // Closes the session (keeping its token).
    ~FacebookService() override;
    // Reopens a stored session without any interface; false when the library is too old.
    bool initialize();

    std::string serviceName() const override { return kServiceName; }
    std::string displayName() const override { return kServiceName; }
    std::string preferredAccount() const override { return m_preferredAccount; }
    void setPreferredAccount(const std::string& account) override { m_preferredAccount = account; }
    std::optional<std::vector<std::string>> cachedAccounts() const override { return m_cachedAccounts; }
    std::optional<uikit::Color> brandColor() const override;

    void loginWithParams(const Parameters& params, LoginHandler handler) override;
    void logout() override;
    void unregister() override { logout(); }
    bool isLoggedIn() const override;
    bool supportMultipleAccounts() const override { return false; }
    bool isAccountAvailable() const override { return true; }
    void accessAccountWithCompletionHandler(AccountsHandler handler) override;
    void startRequest(const std::shared_ptr<SocialServiceRequest>& request,
                      SocialServiceRequestHandler handler) override;
    bool onOpenUrl(const std::string& url, Social::AppLinkData* appLinkData,
                   const std::string& sourceApplication) override;
    void onActivate(bool active) override;

    void openSessionWithAllowLoginUI(bool allowLoginUI, LoginHandler handler, const Parameters* params);
    bool hasPublishPermission() const;
    std::shared_ptr<SocialUserProfile> getUserProfile() const;

    void getUserProfile(const SocialGetUserProfileRequest& request, const SocialServiceRequestHandler& handler);
    void share(const std::shared_ptr<SocialSharingRequest>& request, const SocialServiceRequestHandler& handler);
    void startShare(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler);
    void getFriends(const SocialGetFriendsRequest& request, const SocialServiceRequestHandler& handler);
    void sendAppRequest(const SocialAppRequest& request, const SocialServiceRequestHandler& handler);
    void parseUrl(const std::string& url, Social::AppLinkData* appLinkData);

private:
    void shareVideoRequest(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler);
    void shareScoreRequest(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler);
    void shareLinkRequest(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler);
    void shareStatusRequest(const SocialSharingRequest& request, const SocialServiceRequestHandler& handler);
    // The answer of a post: its new identifier, or the library's error.
    static void invokeSocialServiceRequestHandler(const SocialServiceRequestHandler& handler, const std::string& body,
                                                  const std::optional<SocialError>& error);
    static std::shared_ptr<SocialSharingResult> sharingResultFromResult(const std::string& body);
    void presentRequestsDialog(const SocialAppRequest& request, const std::map<std::string, std::string>& parameters,
                               const SocialServiceRequestHandler& handler);
    SocialServiceResponsePtr errorResponse(int64_t code) const;

    std::string m_preferredAccount;
    std::optional<std::vector<std::string>> m_cachedAccounts;
    std::optional<FacebookUserRecord> m_fbUserProfile;
    std::shared_ptr<facebooksdk::FrictionlessRecipientCache> m_fbRecipientCache;
};

}
