#pragma once
// CloudIdentity: the cloud client's account identity as the game reaches it: a login that answers
// once, on the main thread. With the client running it goes through the client's identity bridge
// (service); without one a login fails at once. The identity holds its token lock through a whole
// renewal, which a server that never answers makes endless, so the game never waits for it: while
// another thread holds the lock IsLoggedIn gives its last answer (false before the first), and a
// login asked for while one of the same method is under way answers with that one.
#include <utility>

#include "Bindings/generated/script/ServiceIdentity.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace svc
{
class Identity;
}

namespace Game
{
class CloudIdentity : public managed::Object
{
    MANAGED_CLASS(CloudIdentity, managed::Object)
public:
    using Success = managed::Delegate<void()>;
    using Failure = managed::Delegate<void(int32_t, managed::Ref<managed::String>)>;

    managed::Ref<Svc::ServiceIdentity> service;

    virtual void Login(int32_t method, managed::Ref<Success> onSuccess, managed::Ref<Failure> onFailure);
    // The client's login views, opened at sign-in (view 1) or registration (any other); they answer
    // once they close: a login, or failure 1 when the player closed them without one.
    void LoginWithUI(int32_t view, managed::Ref<Success> onSuccess, managed::Ref<Failure> onFailure);
    bool IsLoggedIn();
    // The client's identity behind the bridge, for the game's other client services; null without one.
    svc::Identity* GetNative() const;

private:
    // The handlers of a login that joined the one under way, once it ends; null for a login that
    // is no longer the latest.
    std::pair<managed::Ref<Success>, managed::Ref<Failure>> EndLogin(int32_t number);

    bool m_LastLoggedIn = false;
    bool m_LoginUnderWay = false;
    int32_t m_LoginMethod = 0;
    int32_t m_LoginNumber = 0;
    managed::Ref<Success> m_JoinedSuccess;
    managed::Ref<Failure> m_JoinedFailure;
};
}  // namespace Game
