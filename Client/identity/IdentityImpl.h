#pragma once
// The account identity the game holds. It logs in on demand with one session
// request (the device's access parameters and the stored refresh token in;
// tokens, own profile and session configuration out), or through a social
// network, or through the login views; it reports each login's failure once
// with its error codes, logs out, and tells the state of the account. The
// account operations (unregister, nickname check, profile search) run on
// workers of their own. Results are posted to the thread that pumps the
// event queue; events are posted there too.
//
// Held through lang::Ptr: workers keep the identity alive while they run.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/User.h"
#include "Quillon/source/lang/Event.h"

namespace svc {

class Configuration;
class Social;
class SocialNetworkLoginProvider;
class TamberDeviceIdentity;
class VantorLoginUI;

namespace identity {

// After every successful login.
extern lang::event::Event<void()> loggedIn;
// With the status of a refused session request, or the code of the error
// that ended a social network or views' login.
extern lang::event::Event<void(int)> loginFailed;
// At the end of every logout.
extern lang::event::Event<void()> loggedOut;

class IdentityImpl : public IdentityLevel2
{
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(int32_t code, const std::string& message)>;

    // Neither is owned by the caller afterwards: the device identity is held,
    // the social service is the process's.
    IdentityImpl(TamberDeviceIdentity* device, Social* social);
    ~IdentityImpl() override;

    // Methods 2 to 5 log in with a social network, any other with the session login.
    void login(int32_t method, const Success& onSuccess, const Failure& onFailure);
    // View 1 opens the sign-in view, any other the registration.
    void loginWithUI(int32_t view, const Success& onSuccess, const Failure& onFailure);
    // Also logs out of the account's social network.
    void logout() override;
    // 0 guest, 1 registered (an e-mail or a social network), 2 no account.
    int32_t getAccountState();
    // The session login; holds the token mutex throughout. svc::Exception on failure.
    void renewTokens() override;
    std::string refreshTokenKey() override;
    void onLoginRequired() override;

    void unregister(const Success& onSuccess, const Failure& onFailure);
    void validateNickname(const std::string& nickname, bool checkUnique,
                          const std::function<void(bool isValid, const std::string& message)>& onSuccess,
                          const std::function<void(const std::string& message)>& onFailure);
    void getUserProfiles(const std::vector<std::string>& publicAccountIds,
                         const std::function<void(const std::vector<User>&)>& onSuccess, const Failure& onFailure);

    Configuration& getConfiguration();
    // The views' state machine of the last loginWithUI; null before.
    VantorLoginUI* getLoginUI();
    // From now on nothing is posted to the caller; for the owner going away
    // while workers still hold the identity.
    void revoke();

protected:
    // Hands a configured log level to the process's server logger.
    virtual void applyServerLogLevel(const std::string& levelName);

private:
    struct LoginAttempt;
    using Attempt = std::shared_ptr<LoginAttempt>;

    Attempt beginLogin(const Failure& onFailure);
    void endLogin(const Attempt& attempt);
    void callOnFailure(const Attempt& attempt, int32_t code, const std::string& message);
    void loginRequest(const Attempt& attempt, const Success& onSuccess);
    void onSocialNetworkLoggedIn(const Attempt& attempt, const Tokens& tokens, const Success& onSuccess);
    void onViewsLoggedIn(const Attempt& attempt, Tokens* tokens, const Success& onSuccess, const Failure& onFailure);
    // Profile, tokens and the account UUID after a login that brought tokens.
    void completeLogin(const Tokens& tokens);
    // Configuration, tokens, profile cache and own profile from a session answer.
    void takeSessionAnswer(const std::string& body);
    void unregisterRequest(const Success& successStep, const Failure& onFailure);
    // Posts for the caller unless revoked.
    void post(const std::function<void()>& call);

    lang::Ptr<TamberDeviceIdentity> m_device;
    std::unique_ptr<VantorLoginUI> m_loginUI;
    std::mutex m_loginMutex;
    Attempt m_login;
    std::unique_ptr<SocialNetworkLoginProvider> m_socialLoginProvider;
    Social* m_social;
    std::unique_ptr<Configuration> m_configuration;
    bool m_sentWithoutRefreshToken;
    std::atomic<bool> m_revoked;
};

}
}
