#pragma once
// The identity the game and every service of the client hold: built from
// eight strings, it logs the player in on demand and gives the services the
// identity base that authorises their requests. A thin face over the account
// identity (IdentityImpl). Operations are called on the thread that pumps the
// event queue, where their callbacks arrive.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/identity/User.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class IdentityBase;
class IdentityLevel1;
class IdentityLevel2;
class TamberDeviceIdentity;
class UserProfile;

namespace identity {
class IdentityImpl;
}

class Identity
{
public:
    struct Params
    {
        std::string serverUrl;
        std::string clientId;
        std::string clientVersion;
        std::string clientSecret;
        std::string locale;
        // "Apple" when empty.
        std::string distributionChannel;
        std::string definition;
        std::string buildId;
    };

    enum LoginMethod : int32_t
    {
        SessionLogin = 0,
        KakaoTalk = 2,
        Facebook = 3,
        GameCenter = 4,
        Weibo = 5,
    };

    enum LoginView : int32_t
    {
        RegisterView = 0,
        SignInView = 1,
    };

    enum ErrorCode : int32_t
    {
        UserCancelled = 1,
        NotAuthorized = 2,
        PreconditionFailed = 3,
        InvalidClientCredentials = 4,
        LoginFailed = 5,
    };

    using Success = std::function<void()>;
    using Failure = std::function<void(int32_t code, const std::string& message)>;

    class Impl;

    explicit Identity(const Params& params);
    ~Identity();
    Identity(const Identity&) = delete;
    Identity& operator=(const Identity&) = delete;

    void login(LoginMethod method, const Success& onSuccess, const Failure& onFailure);
    void loginWithUI(LoginView view, const Success& onSuccess, const Failure& onFailure);
    void logout();
    void unregister(const Success& onSuccess, const Failure& onFailure);
    // 0 guest, 1 registered, 2 no account.
    int32_t getAccountState();
    void getUserProfiles(const std::vector<std::string>& publicAccountIds,
                         const std::function<void(const std::vector<User>&)>& onSuccess, const Failure& onFailure);
    void validateNickname(const std::string& nickname, bool checkUnique,
                          const std::function<void(bool isValid, const std::string& message)>& onSuccess,
                          const std::function<void(const std::string& message)>& onFailure);
    bool isLoggedIn();
    // The access token held now, without any login.
    std::string getAccessToken();
    std::string getSegment();
    std::string getServerUrl();
    std::string getDistributionChannel();
    UserProfile* getUserProfile();
    UserProfile* getUser();
    std::string getPublicAccountId();
    std::string getNickName();
    std::string getAvatarUrl(int32_t size);
    // "" when absent.
    std::string getConfigurationValue(const std::string& key);

    // A valid access token, logging in first when needed. Failures: 2 for
    // 401 and 403, 3 for 412, 5 for anything else. Nothing starts without onSuccess.
    void fetchAccessToken(const std::function<void(const std::string& token)>& onSuccess,
                          const std::function<void(ErrorCode code, const std::string& message)>& onFailure);

    IdentityBase* getIdentityBase();
    IdentityLevel2* getIdentityLevel2();
    IdentityLevel1* getIdentityLevel1();
    identity::IdentityImpl* getImpl();

private:
    lang::Ptr<Impl> m_impl;
    lang::Ptr<TamberDeviceIdentity> m_device;
    // Cleared when this object goes; posted results check it.
    std::shared_ptr<Identity*> m_self;
};

}
