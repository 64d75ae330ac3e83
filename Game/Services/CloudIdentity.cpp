/*
 * Logs the game in through the client's identity bridge and answers whether it is logged in
 * without waiting on a busy identity. Login numbers its calls: a second one of the same method
 * adds its handlers to the one under way, and EndLogin releases them when the answer to the latest
 * number comes. LoginWithUI goes straight to the bridge and takes no part in that. IsLoggedIn
 * remembers its last certain answer for the times the native identity cannot give one.
 */
#include "Game/Services/CloudIdentity.h"

// Below the proxies: the native identity under the proxy, asked for the log-in state without a
// login and handed to the channel for its configuration (docs/game-and-cloud-client.md).
#include "Bindings/generated/native/ServiceIdentity.h"
#include "Client/core/IdentityBase.h"
#include "Client/identity/Identity.h"
#include "Bindings/generated/script/ServiceIdentity.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/OnlineServices.h"

// Not sealed, unlike its subclass ClientIdentity.
MANAGED_REGISTER(Game::CloudIdentity, Game::kGameImage, "", "CloudIdentity")
{
    MANAGED_FIELD(service);
    MANAGED_NATIVE_FIELD(m_LastLoggedIn);
    MANAGED_NATIVE_FIELD(m_LoginUnderWay);
    MANAGED_NATIVE_FIELD(m_LoginMethod);
    MANAGED_NATIVE_FIELD(m_LoginNumber);
    MANAGED_FIELD(m_JoinedSuccess);
    MANAGED_FIELD(m_JoinedFailure);
    MANAGED_METHOD(Login);
    MANAGED_METHOD(LoginWithUI);
    MANAGED_METHOD(IsLoggedIn);
}

namespace Game
{
using managed::Ref;
using managed::String;

void CloudIdentity::Login(int32_t method, Ref<Success> onSuccess, Ref<Failure> onFailure)
{
    if (!service)
    {
        if (onFailure)
            onFailure->Invoke(-1, String::FromUtf8(OnlineServices::kNoIdentityText));
        return;
    }
    // Joining needs the same method: with method 2 under way, another Login(2) only adds its
    // handlers, while Login(3) starts a login of its own.
    if (m_LoginUnderWay && method == m_LoginMethod)
    {
        m_JoinedSuccess = Success::Combine(m_JoinedSuccess, onSuccess);
        m_JoinedFailure = Failure::Combine(m_JoinedFailure, onFailure);
        return;
    }
    // The number tells the latest login from earlier ones. If login 1 is followed by login 2 of
    // another method, the answer to 1 no longer matches and leaves the state of 2 alone.
    const int32_t number = ++m_LoginNumber;
    m_LoginUnderWay = true;
    m_LoginMethod = method;
    m_JoinedSuccess = nullptr;
    m_JoinedFailure = nullptr;
    Ref<CloudIdentity> self(this);
    // The bridge's handlers are of its own types; a missing game handler hears nothing.
    auto loggedIn = Svc::ServiceIdentity::LoggedInHandler::FromCallable(onSuccess.Get(), [self, number, onSuccess]() {
        // EndLogin runs before the handlers, so one that calls Login again starts a new login
        // instead of joining the finished one. The caller's own handler is told first, then the
        // joined ones.
        const Ref<Success> joined = self->EndLogin(number).first;
        if (onSuccess)
            onSuccess->Invoke();
        if (joined)
            joined->Invoke();
    });
    auto failed = Svc::ServiceIdentity::LoginFailedHandler::FromCallable(onFailure.Get(), [self, number, onFailure](int32_t code, Ref<String> text) {
        const Ref<Failure> joined = self->EndLogin(number).second;
        if (onFailure)
            onFailure->Invoke(code, text);
        if (joined)
            joined->Invoke(code, text);
    });
    service->login(method, loggedIn, failed);
}

void CloudIdentity::LoginWithUI(int32_t view, Ref<Success> onSuccess, Ref<Failure> onFailure)
{
    if (!service)
    {
        if (onFailure)
            onFailure->Invoke(-1, String::FromUtf8(OnlineServices::kNoIdentityText));
        return;
    }
    auto loggedIn = Svc::ServiceIdentity::LoggedInHandler::FromCallable(onSuccess.Get(), [onSuccess]() {
        if (onSuccess)
            onSuccess->Invoke();
    });
    auto failed = Svc::ServiceIdentity::LoginFailedHandler::FromCallable(onFailure.Get(), [onFailure](int32_t code, Ref<String> text) {
        if (onFailure)
            onFailure->Invoke(code, text);
    });
    service->loginWithUI(view, loggedIn, failed);
}

std::pair<Ref<CloudIdentity::Success>, Ref<CloudIdentity::Failure>> CloudIdentity::EndLogin(int32_t number)
{
    // An answer to an older login gets an empty pair and must not clear the flag, which now
    // belongs to a newer one.
    if (number != m_LoginNumber)
        return {};
    m_LoginUnderWay = false;
    std::pair<Ref<Success>, Ref<Failure>> joined(m_JoinedSuccess, m_JoinedFailure);
    m_JoinedSuccess = nullptr;
    m_JoinedFailure = nullptr;
    return joined;
}

bool CloudIdentity::IsLoggedIn()
{
    if (!service)
        return false;
    svc::Identity* native = GetNative();
    // Without a native identity the bridge is asked directly.
    if (native == nullptr)
        return service->isLoggedIn();
    bool loggedIn = false;
    // The result is stored only when the try succeeds. Example: after a certain true, a call that
    // cannot get an answer returns true again.
    if (native->getIdentityBase()->tryIsLoggedIn(loggedIn))
        m_LastLoggedIn = loggedIn;
    return m_LastLoggedIn;
}

svc::Identity* CloudIdentity::GetNative() const
{
    // The cast is to the generated native class, and the return converts it to its svc::Identity
    // base.
    return static_cast<svc::ServiceIdentity*>(Svc::ServiceIdentity::getNativePtr(service));
}
}  // namespace Game
