#pragma once
// CloudIdentity: the cloud client's account identity as the game reaches it: a login that answers
// once, on the main thread. With the client running it goes through the client's identity bridge
// (service); without one a login fails at once.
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
    bool IsLoggedIn();
    // The client's identity behind the bridge, for the game's other client services; null without one.
    svc::Identity* GetNative() const;
};
}  // namespace Game
