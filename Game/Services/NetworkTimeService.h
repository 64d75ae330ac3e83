#pragma once
// NetworkTimeService: the cloud client's network time, the server's current time in seconds since
// 1970-01-01 00:00:00 UTC. Each Get answers once, on the main thread, through one of its handlers.
// The online services install one over the client's time bridge (service); without one nobody can
// ask the time.
#include "Bindings/generated/script/ServiceTime.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class NetworkTimeService : public managed::Object
{
    MANAGED_CLASS(NetworkTimeService, managed::Object)
public:
    using Success = managed::Delegate<void(int64_t)>;
    using Failure = managed::Delegate<void(int32_t, managed::Ref<managed::String>)>;

    static managed::Ref<NetworkTimeService> installed;
    managed::Ref<Svc::ServiceTime> service;

    virtual void Get(managed::Ref<Success> onSuccess, managed::Ref<Failure> onFailure);
};
}  // namespace Game
