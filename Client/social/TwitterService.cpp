/*
 * Signs the player in with a device account and sends requests in that account's name. A request
 * passes from startRequest through the account store's permission answer to answerRequestOnMain,
 * which finds the preferred account again and hands it to share, getFriends or getUserProfile
 * according to the request's type. One response object travels along that path and reaches the
 * handler with a result, an error or both. The login flag, the preferred account and the profile
 * cache are shared by these steps, so the callbacks hop to the main queue before touching them.
 * They hold the service weakly, and an answer that arrives after its end is dropped without
 * calling the handler.
 */
#include "Client/social/TwitterService.h"

#include <variant>

#include "Client/social/MainQueue.h"
#include "Client/social/SocialServiceNotifications.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialSettings.h"
#include "Client/social/TwitterAnswers.h"
#include "Platform/SocialAccounts/ReverseAuthClient.h"
#include "Platform/SocialAccounts/SignedRequest.h"
#include "Platform/UIKit/UserDefaults.h"
#include "Client/social/SocialLog.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

std::optional<SocialError> convertAccountsError(const std::optional<socialaccounts::Error>& error)
{
    if (!error)
        return std::nullopt;
    return SocialError(error->domain, error->code, {}, error->description);
}

SocialError twitterError(int64_t code, std::map<std::string, std::string> userInfo = {})
{
    return SocialError(TwitterService::kServiceName, code, std::move(userInfo));
}

SocialServiceResponsePtr newResponse()
{
    auto response = std::make_shared<SocialServiceResponse>();
    response->serviceName = TwitterService::kServiceName;
    return response;
}

}

template <class Step>
void TwitterService::onMain(Step step)
{
    const std::weak_ptr<TwitterService> weak = weak_from_this();
    runOnMainQueue([weak, step]() {
        if (const std::shared_ptr<TwitterService> self = weak.lock())
            step(*self);
    });
}

bool TwitterService::isAvailable()
{
    // The signed requests exist in every build of this system.
    return true;
}

SocialServiceClass TwitterService::serviceClass()
{
    SocialServiceClass serviceClass;
    serviceClass.className = "TwitterService";
    serviceClass.isAvailable = &TwitterService::isAvailable;
    serviceClass.serviceName = []() { return std::string(kServiceName); };
    serviceClass.create = []() -> std::shared_ptr<BaseSocialService> { return std::make_shared<TwitterService>(); };
    return serviceClass;
}

TwitterService::TwitterService()
{
    uikit::UserDefaults& defaults = uikit::UserDefaults::Standard();
    const std::optional<uikit::PropertyValue> loggedIn = defaults.Get(kKeyLoggedIn);
    // The stored value's type is checked first because std::get throws on another alternative. A
    // missing value or one of another type counts as logged out, and likewise below as no
    // preferred account.
    m_loggedIn = loggedIn && std::holds_alternative<bool>(*loggedIn) && std::get<bool>(*loggedIn);
    const std::optional<uikit::PropertyValue> account = defaults.Get(kKeyPreferredAccount);
    if (account && std::holds_alternative<std::string>(*account))
        m_preferredAccount = std::get<std::string>(*account);
}

TwitterService::~TwitterService()
{
    updateUserDefaults();
}

void TwitterService::setPreferredAccount(const std::string& account)
{
    m_preferredAccount = account;
    updateUserDefaults();
}

std::optional<uikit::Color> TwitterService::brandColor() const
{
    // The channels 0, 172 and 237 out of 255 are scaled to the range 0 to 1, about 0.675 and 0.929
    // for the last two; the final 1.0 is the opacity.
    return uikit::Color{0.0, 172.0 / 255.0, 237.0 / 255.0, 1.0};
}

bool TwitterService::isAccountAvailable() const
{
    return isAvailable() && socialaccounts::CanSendTweet();
}

std::vector<socialaccounts::Account> TwitterService::deviceAccounts() const
{
    return m_accountStore.AccountsWithAccountType(socialaccounts::kAccountTypeTwitter);
}

// The parameters are ignored, since the account comes from the device. Success needs both the
// permission and at least one account. The handler gets the preferred account as it stands after
// the attempt.
void TwitterService::loginWithParams(const Parameters&, LoginHandler handler)
{
    const std::weak_ptr<TwitterService> weak = weak_from_this();
    m_accountStore.RequestAccessToAccountsWithType(
        socialaccounts::kAccountTypeTwitter,
        [weak, handler](bool granted, const std::optional<socialaccounts::Error>& storeError) {
            runOnMainQueue([weak, handler, granted, storeError]() {
                const std::shared_ptr<TwitterService> self = weak.lock();
                if (self == nullptr)
                    return;
                std::optional<SocialError> error = convertAccountsError(storeError);
                // A refusal and a device without accounts both end in an empty list, and so in the
                // failure branch.
                const std::vector<socialaccounts::Account> accounts =
                    granted ? self->deviceAccounts() : std::vector<socialaccounts::Account>();
                if (!accounts.empty())
                {
                    lang::log::write(kSocialLogTag, lang::log::Info, "%s login", kServiceName);
                    // The account is settled before the flag is raised, and the notification comes
                    // last, so its listeners already see the finished login and its persisted
                    // values.
                    self->updatePreferredAccount(accounts);
                    self->m_loggedIn = true;
                    self->updateUserDefaults();
                    postSocialServiceNotification(kSocialServiceLoggedInNotification, self.get());
                }
                else
                {
                    lang::log::write(kSocialLogTag, lang::log::Warning, "%s login failed!", kServiceName);
                    // With permission given and no accounts, the remembered one cannot exist any
                    // more and is cleared. After a refusal it is kept, so that a later login can
                    // pick it again.
                    if (granted)
                        self->setPreferredAccount("");
                    self->logout();
                    // An error from the account store takes precedence; the general login error
                    // only fills the gap.
                    if (!error)
                        error = twitterError(kSocialErrorLoginFailed);
                }
                if (handler)
                    handler(self->m_preferredAccount, error);
            });
        });
}

void TwitterService::logout()
{
    // A second call does nothing, so the logout notification goes out once per login. The
    // preferred account and the profiles stay, which lets updatePreferredAccount choose the same
    // account at the next login.
    if (!m_loggedIn)
        return;
    m_loggedIn = false;
    updateUserDefaults();
    postSocialServiceNotification(kSocialServiceDidLogoutNotification, this);
}

void TwitterService::accessAccountWithCompletionHandler(AccountsHandler handler)
{
    const std::weak_ptr<TwitterService> weak = weak_from_this();
    // The callback gets its own copy of the store, so it can list the accounts without reaching
    // into the service from another thread.
    const socialaccounts::AccountStore store = m_accountStore;
    m_accountStore.RequestAccessToAccountsWithType(
        socialaccounts::kAccountTypeTwitter,
        [weak, handler, store](bool granted, const std::optional<socialaccounts::Error>& storeError) {
            // No value means that access was refused; an empty list means that it was granted but
            // the device has no such account.
            std::optional<std::vector<std::string>> descriptions;
            if (granted)
            {
                descriptions.emplace();
                for (const socialaccounts::Account& account :
                     store.AccountsWithAccountType(socialaccounts::kAccountTypeTwitter))
                    descriptions->push_back(account.accountDescription);
            }
            runOnMainQueue([weak, handler, granted, storeError, descriptions]() {
                const std::shared_ptr<TwitterService> self = weak.lock();
                if (self == nullptr)
                    return;
                // A refusal also replaces the cached list, so descriptions from an earlier grant
                // do not linger.
                self->m_cachedAccounts = descriptions;
                if (handler)
                    handler(descriptions, granted, convertAccountsError(storeError));
            });
        });
}

void TwitterService::startRequest(const std::shared_ptr<SocialServiceRequest>& request,
                                  SocialServiceRequestHandler handler)
{
    // This failure is reported before startRequest returns, on the caller's thread, so a caller
    // must be ready for its handler to run inside the call.
    if (!m_loggedIn)
    {
        if (handler)
        {
            const SocialServiceResponsePtr response = newResponse();
            response->error = twitterError(kSocialErrorNotLoggedIn);
            handler(response);
        }
        return;
    }
    const std::weak_ptr<TwitterService> weak = weak_from_this();
    // Access is asked for again with each request, since permission and accounts can change after
    // login. The store's error is not passed on: a refusal shows up as kSocialErrorNotLoggedIn.
    m_accountStore.RequestAccessToAccountsWithType(
        socialaccounts::kAccountTypeTwitter,
        [weak, request, handler](bool granted, const std::optional<socialaccounts::Error>&) {
            runOnMainQueue([weak, request, handler, granted]() {
                if (const std::shared_ptr<TwitterService> self = weak.lock())
                    self->answerRequestOnMain(request, handler, granted);
            });
        });
}

void TwitterService::answerRequestOnMain(const std::shared_ptr<SocialServiceRequest>& request,
                                         const SocialServiceRequestHandler& handler, bool granted)
{
    const SocialServiceResponsePtr response = newResponse();
    std::optional<socialaccounts::Account> chosen;
    // The first account whose description equals the preferred one is taken. It is copied because
    // the list is a temporary that ends with the loop.
    if (granted)
        for (const socialaccounts::Account& account : deviceAccounts())
            if (account.accountDescription == m_preferredAccount)
            {
                chosen = account;
                break;
            }
    if (!chosen)
    {
        // Without a usable account the login itself is over. A refusal clears the preferred
        // account here too, unlike in loginWithParams. The state is reset before the handler runs,
        // so a handler that asks isLoggedIn gets false.
        setPreferredAccount("");
        logout();
        if (handler)
        {
            response->error = twitterError(kSocialErrorNotLoggedIn, {{"Reason", "preferredAccount is invalid"}});
            handler(response);
        }
        return;
    }
    // A cast to a pointer gives null for another type and also for a null request, so a null
    // request falls through to the last branch, where it is logged as "(null)". The references
    // passed on are valid only during the call, so the methods must copy what their callbacks
    // need.
    if (const auto* sharing = dynamic_cast<const SocialSharingRequest*>(request.get()))
        share(*sharing, response, *chosen, handler);
    else if (const auto* friends = dynamic_cast<const SocialGetFriendsRequest*>(request.get()))
        getFriends(*friends, response, *chosen, handler);
    else if (const auto* profile = dynamic_cast<const SocialGetUserProfileRequest*>(request.get()))
        getUserProfile(*profile, response, *chosen, handler);
    else
    {
        lang::log::write(kSocialLogTag, lang::log::Warning, "Unknown request type: %s",
                         request != nullptr ? request->className() : "(null)");
        if (handler)
        {
            response->error = twitterError(kSocialErrorUnsupportedRequest);
            handler(response);
        }
    }
}

// Builds the status from the text, the link and the mention stored for this service, in that
// order, and posts it. The text "Hi", the link "L" and the mention "@x" give "Hi L @x".
void TwitterService::share(const SocialSharingRequest& request, const SocialServiceResponsePtr& response,
                           const socialaccounts::Account& account, const SocialServiceRequestHandler& handler)
{
    std::string status = request.text;
    const auto append = [&status](const std::string& part) {
        if (part.empty())
            return;
        // The blank goes only between two parts, so a status without text starts directly with the
        // link.
        if (!status.empty())
            status += ' ';
        status += part;
    };
    append(request.url);
    const auto mention = request.serviceMentions.find(kServiceName);
    if (mention != request.serviceMentions.end())
        append(mention->second);

    socialaccounts::SignedRequest update("POST", statusesUpdateAPI(), {{"status", status}});
    update.SetAccount(account);
    const std::weak_ptr<TwitterService> weak = weak_from_this();
    update.PerformRequestWithHandler([weak, response, handler](const std::string& body, int httpStatus,
                                                               const std::optional<socialaccounts::Error>& error) {
        // Without a handler the post is still sent; only reading the answer is skipped.
        if (!handler)
            return;
        // When the request itself failed, its error is reported and the body is not read.
        if (error)
            response->error = convertAccountsError(error);
        else
        {
            const TwitterStatusAnswer answer = readStatusUpdateAnswer(body, httpStatus);
            if (answer.errorCode)
                response->error = twitterError(*answer.errorCode);
            else
            {
                auto result = std::make_shared<SocialSharingResult>();
                result->sharedPostId = answer.sharedPostId;
                response->result = result;
            }
        }
        // The response is complete before it is queued, and this callback does not touch it
        // afterwards, so the two threads do not use it at the same time.
        runOnMainQueue([weak, response, handler]() {
            if (weak.lock() != nullptr)
                handler(response);
        });
    });
}

void TwitterService::getFriends(const SocialGetFriendsRequest& request, const SocialServiceResponsePtr& response,
                                const socialaccounts::Account& account, const SocialServiceRequestHandler& handler)
{
    // Fetching friends has no effect beyond its answer, so without a handler no request is sent,
    // unlike in share.
    if (!handler)
        return;
    // The cursor "-1" asks for the first page. Later pages are fetched by passing the nextPage of
    // the previous result as the pagination.
    socialaccounts::SignedRequest page("GET", friendsAPI(),
                                       {{"cursor", request.pagination.empty() ? "-1" : request.pagination}});
    page.SetAccount(account);
    const std::weak_ptr<TwitterService> weak = weak_from_this();
    page.PerformRequestWithHandler([weak, response, handler](const std::string& body, int,
                                                             const std::optional<socialaccounts::Error>& error) {
        if (error)
            response->error = convertAccountsError(error);
        else
        {
            auto result = std::make_shared<SocialGetFriendsResult>();
            std::string reason;
            // The result is attached only when the whole page was read, so a list cut short by a
            // bad id never reaches the handler.
            if (readFriendsPage(body, *result, reason))
                response->result = result;
            else
                response->error = SocialError(kServiceName, kSocialErrorFriendsNotLoaded, {}, reason);
        }
        runOnMainQueue([weak, response, handler]() {
            if (weak.lock() != nullptr)
                handler(response);
        });
    });
}

// Answers from the profiles kept by account description, or else runs the reverse authentication
// and stores what it yields. The description is copied because the account reference does not
// outlive the call, while the callback needs the key.
void TwitterService::getUserProfile(const SocialGetUserProfileRequest&, const SocialServiceResponsePtr& response,
                                    const socialaccounts::Account& account, const SocialServiceRequestHandler& handler)
{
    const std::string description = account.accountDescription;
    const auto cached = m_userProfiles.find(description);
    // A cached profile is delivered at once, inside the call. Without a handler the cache does not
    // stop the request, so such a call renews the stored profile.
    if (cached != m_userProfiles.end() && handler)
    {
        response->result = cached->second;
        handler(response);
        return;
    }
    const socialaccounts::ReverseAuthClient client(twitterApiRoot(), twitterConsumerKey(), twitterConsumerSecret());
    const std::weak_ptr<TwitterService> weak = weak_from_this();
    client.PerformReverseAuthForAccount(account, [weak, response, handler, description](
                                                     const std::string& body,
                                                     const std::optional<socialaccounts::Error>& error) {
        const std::map<std::string, std::string> pairs = readReverseAuthAnswer(body);
        // The pairs hold the access token and its secret, so they must go through
        // describeReverseAuthAnswer before they reach the log.
        lang::log::write(kSocialLogTag, lang::log::Info, "TwitterService getUserProfile: %s",
                         describeReverseAuthAnswer(pairs).c_str());
        runOnMainQueue([weak, response, handler, description, pairs, error]() {
            const std::shared_ptr<TwitterService> self = weak.lock();
            if (self == nullptr)
                return;
            // An answer without pairs leaves the stored profile as it was.
            if (!pairs.empty())
                self->m_userProfiles[description] = self->createUserProfile(pairs);
            if (!handler)
                return;
            // The profile is looked up again instead of being taken from this answer, so one
            // stored earlier is still delivered when the answer brought nothing. The response can
            // then carry both a profile and an error.
            const auto stored = self->m_userProfiles.find(description);
            if (stored != self->m_userProfiles.end())
                response->result = stored->second;
            response->error = convertAccountsError(error);
            handler(response);
        });
    });
}

void TwitterService::updatePreferredAccount(const std::vector<socialaccounts::Account>& accounts)
{
    if (accounts.empty())
        return;
    // With "b" preferred and the accounts "a" and "b", nothing changes; with "c" preferred, "a"
    // takes its place and is persisted by setPreferredAccount.
    for (const socialaccounts::Account& account : accounts)
        if (!m_preferredAccount.empty() && account.accountDescription == m_preferredAccount)
            return;
    setPreferredAccount(accounts.front().accountDescription);
}

// A key that is absent from the pairs leaves its field empty. This reads the preferred account, so
// it has to run on the main thread, as the callback of getUserProfile does.
std::shared_ptr<SocialUserProfile> TwitterService::createUserProfile(
    const std::map<std::string, std::string>& pairs) const
{
    auto profile = std::make_shared<SocialUserProfile>();
    const auto value = [&pairs](const char* key) {
        const auto found = pairs.find(key);
        return found != pairs.end() ? found->second : std::string();
    };
    profile->accessToken = value("oauth_token");
    profile->userId = value("user_id");
    // The preferred account's description wins over the answer's "screen_name", which serves only
    // when no account is preferred.
    profile->userName = !m_preferredAccount.empty() ? m_preferredAccount : value("screen_name");
    return profile;
}

void TwitterService::updateUserDefaults()
{
    uikit::UserDefaults& defaults = uikit::UserDefaults::Standard();
    defaults.Set(kKeyLoggedIn, m_loggedIn);
    // No preferred account is stored as a missing key, not as an empty text; the constructor then
    // leaves the member empty.
    if (m_preferredAccount.empty())
        defaults.Remove(kKeyPreferredAccount);
    else
        defaults.Set(kKeyPreferredAccount, m_preferredAccount);
    // Written at once: the service lives until the process ends.
    defaults.Synchronize();
}

std::string TwitterService::statusesUpdateAPI()
{
    return twitterApiRoot() + "/1.1/statuses/update.json";
}

std::string TwitterService::friendsAPI()
{
    return twitterApiRoot() + "/1.1/friends/ids.json";
}

}
