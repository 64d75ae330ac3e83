#include "Client/identity/IdentityImpl.h"

#include <exception>

#include "Client/core/Body.h"
#include "Client/core/Cloud.h"
#include "Client/core/CloudRegistry.h"
#include "Client/core/Configuration.h"
#include "Client/core/Exception.h"
#include "Client/core/FormParams.h"
#include "Client/core/HttpClient.h"
#include "Client/core/PostCallback.h"
#include "Client/core/Request.h"
#include "Client/core/Tokens.h"
#include "Client/identity/DetachedWorker.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/ServerLogger.h"
#include "Client/identity/SessionAnswer.h"
#include "Client/identity/SocialNetworkConversions.h"
#include "Client/identity/SocialNetworkLoginProvider.h"
#include "Client/identity/TamberDeviceIdentity.h"
#include "Client/identity/VantorLoginUI.h"
#include "Client/social/Social.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace identity {

lang::event::Event<void()> loggedIn;
lang::event::Event<void(int)> loginFailed;
lang::event::Event<void()> loggedOut;

namespace {

const int32_t BadRequest = 400;
const int32_t Unauthorized = 401;
const int32_t Forbidden = 403;
const int32_t PreconditionFailed = 412;

// Error codes of the identity's reports.
const int32_t UserCancelled = 1;
const int32_t NotAuthorized = 2;
const int32_t PreconditionFailedCode = 3;
const int32_t InvalidClientCredentials = 4;
const int32_t LoginFailed = 5;

const char* const InvalidResponse = "Login failed: Invalid response string";

}

// One login: its failure callback and whether the login has ended. Only this
// login's own workers report to it.
struct IdentityImpl::LoginAttempt
{
    Failure onFailure;
    bool ended = false;
};

namespace {

// The login whose worker runs the session login on this thread.
thread_local std::shared_ptr<void> t_attempt;

}

IdentityImpl::IdentityImpl(TamberDeviceIdentity* device, Social* social)
    : IdentityLevel2(device),
      m_device(device),
      m_social(social),
      m_configuration(new Configuration(device)),
      m_sentWithoutRefreshToken(false),
      m_revoked(false)
{
    Cloud::initialize("", "");
    m_configuration->loadConfigrationFromCache();
}

IdentityImpl::~IdentityImpl()
{
    removeCallbackOwner(this);
    m_configuration.reset();
    m_socialLoginProvider.reset();
    m_loginUI.reset();
}

void IdentityImpl::revoke()
{
    m_revoked = true;
    removeCallbackOwner(this);
}

void IdentityImpl::post(const std::function<void()>& call)
{
    if (!call || m_revoked.load())
        return;
    IdentityImpl* self = this;
    // Runs only while this identity's registration stands, so `self` is alive.
    postCallback(this, [self, call]() {
        if (!self->m_revoked.load())
            call();
    });
}

std::string IdentityImpl::refreshTokenKey()
{
    return "TamberIdentityRefreshToken";
}

void IdentityImpl::onLoginRequired()
{
    throw TamberLoginRequiredException("Missing or invalid refresh token, automatic login not available");
}

Configuration& IdentityImpl::getConfiguration()
{
    return *m_configuration;
}

VantorLoginUI* IdentityImpl::getLoginUI()
{
    return m_loginUI.get();
}

void IdentityImpl::applyServerLogLevel(const std::string& levelName)
{
    ServerLogger::getInstance(this)->setLogLevel(levelName);
}

IdentityImpl::Attempt IdentityImpl::beginLogin(const Failure& onFailure)
{
    Attempt attempt = std::make_shared<LoginAttempt>();
    attempt->onFailure = onFailure;
    std::lock_guard<std::mutex> lock(m_loginMutex);
    m_login = attempt;
    return attempt;
}

void IdentityImpl::endLogin(const Attempt& attempt)
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    attempt->ended = true;
    attempt->onFailure = nullptr;
    if (m_login == attempt)
        m_login.reset();
}

void IdentityImpl::callOnFailure(const Attempt& attempt, int32_t code, const std::string& message)
{
    if (attempt == nullptr)
        return;
    Failure onFailure;
    {
        std::lock_guard<std::mutex> lock(m_loginMutex);
        if (attempt->ended)
            return;
        onFailure = attempt->onFailure;
    }
    endLogin(attempt);
    if (onFailure)
        post([onFailure, code, message]() { onFailure(code, message); });
}

// ---- the session login ----

void IdentityImpl::renewTokens()
{
    lang::Mutex::Lock lock(getTokenMutex());
    if (isLoggedIn())
        return;
    IdentityBase::updateTokens(Tokens(CloudRegistry().getValue(refreshTokenKey()), ""));

    Request request(m_device->getServerUrl() + "/session/1/apps/" + m_device->getClientId() + "/sessions");
    util::JSON body;
    body["access"] = toJsonObject(m_device->getAccessParameters());
    const std::string refreshToken = getRefreshToken();
    m_sentWithoutRefreshToken = refreshToken.empty();
    if (m_sentWithoutRefreshToken)
        body["refresh"]["token"] = util::JSON();
    else
        body["refresh"]["token"] = refreshToken;
    request.setBody(JsonBody(body));

    const net::HttpResponse response = HttpClient::instance().post(request, false);
    const int32_t status = response.statusCode;
    if (status == 200)
    {
        takeSessionAnswer(response.body);
        lang::event::post(loggedIn);
        const std::string level = m_configuration->get("device.logLevel");
        if (!level.empty())
            applyServerLogLevel(level);
        return;
    }
    const Attempt attempt = std::static_pointer_cast<LoginAttempt>(t_attempt);
    if (status == Unauthorized)
    {
        CloudRegistry().setValue(refreshTokenKey(), "");
        invalidateRefreshToken();
        if (!m_sentWithoutRefreshToken)
        {
            renewTokens();
            return;
        }
    }
    else if (status == BadRequest)
    {
        callOnFailure(attempt, InvalidClientCredentials, "Client credentials are not valid");
    }
    else if (status == Forbidden)
    {
        callOnFailure(attempt, NotAuthorized, response.body);
    }
    else if (status == PreconditionFailed)
    {
        callOnFailure(attempt, PreconditionFailedCode, response.body);
    }
    lang::event::post(loginFailed, static_cast<int>(status));
    throw Exception("Login failed: " + response.body, status);
}

void IdentityImpl::takeSessionAnswer(const std::string& body)
{
    SessionAnswer answer = readSessionAnswer(body);
    try
    {
        m_configuration->readConfiguration(answer.config);
    }
    catch (const Exception&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        throw Exception(InvalidResponse, -1);
    }
    updateTokens(answer.tokens);
    CloudRegistry().setValue("CloudUserProfile_" + getProfileName(), answer.profileText);
    getUser().swap(answer.profile);
}

// ---- logins ----

void IdentityImpl::login(int32_t method, const Success& onSuccess, const Failure& onFailure)
{
    const Attempt attempt = beginLogin(onFailure);
    const lang::Ptr<IdentityImpl> self(this);
    if (socialServiceForLoginMethod(method) != Social::NONE)
    {
        if (m_socialLoginProvider == nullptr)
            m_socialLoginProvider.reset(new SocialNetworkLoginProvider(this, m_social));
        m_socialLoginProvider->login(method, [self, attempt, onSuccess](bool success, const Tokens& tokens) {
            if (!success)
            {
                self->callOnFailure(attempt, LoginFailed, "Failed to login");
                return;
            }
            startDetachedWorker([self, attempt, tokens, onSuccess]() { self->onSocialNetworkLoggedIn(attempt, tokens, onSuccess); });
        });
        return;
    }
    startDetachedWorker([self, attempt, onSuccess]() { self->loginRequest(attempt, onSuccess); });
}

void IdentityImpl::loginRequest(const Attempt& attempt, const Success& onSuccess)
{
    t_attempt = attempt;
    try
    {
        renewTokens();
    }
    catch (const Exception& e)
    {
        t_attempt.reset();
        callOnFailure(attempt, e.getErrorCode(), e.what());
        return;
    }
    catch (const std::exception& e)
    {
        t_attempt.reset();
        callOnFailure(attempt, -1, e.what());
        return;
    }
    t_attempt.reset();
    endLogin(attempt);
    post(onSuccess);
}

void IdentityImpl::completeLogin(const Tokens& tokens)
{
    const std::string publicIdBefore = getUser().getPublicAccountId();
    const int32_t before = getAccountState();
    fetchOwnProfile(tokens.getAccessToken());
    updateTokens(tokens);
    const int32_t after = getAccountState();
    // The guest account became this network's or address's account: the next
    // guest login of the device must make a new guest.
    if (before == 0 && after == 1 && getUser().getPublicAccountId() == publicIdBefore)
        resetAccountUUID();
}

void IdentityImpl::onSocialNetworkLoggedIn(const Attempt& attempt, const Tokens& tokens, const Success& onSuccess)
{
    try
    {
        completeLogin(tokens);
    }
    catch (const Exception& e)
    {
        lang::event::post(loginFailed, static_cast<int>(e.getErrorCode()));
        callOnFailure(attempt, LoginFailed, "Failed to login");
        return;
    }
    endLogin(attempt);
    lang::event::post(loggedIn);
    post(onSuccess);
}

void IdentityImpl::onViewsLoggedIn(const Attempt& attempt, Tokens* tokens, const Success& onSuccess,
                                   const Failure& onFailure)
{
    std::unique_ptr<Tokens> owned(tokens);
    if (owned == nullptr)
        owned.reset(new Tokens());
    try
    {
        completeLogin(*owned);
    }
    catch (const Exception& e)
    {
        endLogin(attempt);
        const int32_t code = e.getErrorCode();
        lang::event::post(loginFailed, static_cast<int>(code));
        if (onFailure)
            post([onFailure, code]() { onFailure(code, "Unable to fetch user profile"); });
        return;
    }
    endLogin(attempt);
    lang::event::post(loggedIn);
    post(onSuccess);
}

void IdentityImpl::loginWithUI(int32_t view, const Success& onSuccess, const Failure& onFailure)
{
    m_loginUI.reset();
    const Attempt attempt = beginLogin(onFailure);
    auto onLoggedIn = [this, attempt, onSuccess, onFailure](Tokens* tokens) {
        onViewsLoggedIn(attempt, tokens, onSuccess, onFailure);
    };
    auto onClosed = [this, attempt, onFailure]() {
        endLogin(attempt);
        if (onFailure)
            post([onFailure]() { onFailure(UserCancelled, "User cancelled login"); });
    };
    m_loginUI.reset(new VantorLoginUI(this, onLoggedIn, onClosed, 0));
    m_loginUI->setView(view == 1 ? 0 : 1);
}

void IdentityImpl::logout()
{
    const Social::Service service = socialServiceForNetwork(getUser().getSocialNetworkProfile().socialNetwork);
    if (service != Social::NONE && m_social != nullptr)
        m_social->logout(service);
    IdentityLevel2::logout();
    lang::event::post(loggedOut);
}

int32_t IdentityImpl::getAccountState()
{
    const UserProfile& user = getUser();
    if (user.getPublicAccountId().empty())
        return 2;
    if (!user.getEmail().empty() || !user.getSocialNetworkProfile().userId.empty())
        return 1;
    return 0;
}

}
}
