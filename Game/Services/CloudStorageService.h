#pragma once
// CloudStorageService: the cloud client's key/value storage as the game reaches it. Each call
// answers once, on the main thread, through one of its handlers; a write whose value meets a newer
// one in the cloud asks the merge handler for the value to keep (without one the written value
// stays). With the client running the calls go through the client's storage bridge (service);
// without one every call fails at once.
#include "Bindings/generated/script/ServiceStorage.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class CloudStorageService : public managed::Object
{
    MANAGED_CLASS(CloudStorageService, managed::Object)
public:
    using SetSuccess = managed::Delegate<void(managed::Ref<managed::String>)>;
    using SetFailure = managed::Delegate<void(int32_t, managed::Ref<managed::String>)>;
    // (key, the value being written, the value in the cloud) → the value to keep.
    using Merge = managed::Delegate<managed::Ref<managed::String>(
        managed::Ref<managed::String>, managed::Ref<managed::String>, managed::Ref<managed::String>)>;
    using GetSuccess = managed::Delegate<void(managed::Ref<managed::String>, managed::Ref<managed::String>)>;
    using GetFailure = managed::Delegate<void(managed::Ref<managed::String>, int32_t)>;

    managed::Ref<Svc::ServiceStorage> service;

    virtual void Set(managed::Ref<managed::String> key, managed::Ref<managed::String> value, managed::Ref<SetSuccess> onSuccess,
                     managed::Ref<SetFailure> onFailure, managed::Ref<Merge> merge);
    virtual void Get(managed::Ref<managed::String> key, managed::Ref<GetSuccess> onSuccess, managed::Ref<GetFailure> onFailure);
};
}  // namespace Game
