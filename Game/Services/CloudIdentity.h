#pragma once
// CloudIdentity: the cloud client's account identity as the game reaches it: a login that answers
// once, on the main thread.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class CloudIdentity : public managed::Object
{
    MANAGED_CLASS(CloudIdentity, managed::Object)
public:
    using Success = managed::Delegate<void()>;
    using Failure = managed::Delegate<void(int32_t, managed::Ref<managed::String>)>;

    virtual void Login(int32_t method, managed::Ref<Success> onSuccess, managed::Ref<Failure> onFailure);
};
}  // namespace Game
