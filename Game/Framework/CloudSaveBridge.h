#pragma once
// CloudSaveBridge: values kept as text under a key on the player's online account. Without a
// service nothing is read or written and no callback is ever called; the cloud service installs one.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class CloudSaveService : public managed::Object
{
    MANAGED_CLASS(CloudSaveService, managed::Object)
public:
    using Success = managed::Delegate<void(managed::Ref<managed::String>)>;
    using Failure = managed::Delegate<void()>;

    // Answers later, on the main thread, through exactly one of the two handlers.
    virtual void GetValue(managed::Ref<managed::String> key, managed::Ref<Success> onSuccess,
                          managed::Ref<Failure> onFailure);
    virtual void SetValue(managed::Ref<managed::String> key, managed::Ref<managed::String> text);
};

class CloudSaveBridge final : public managed::Object
{
    MANAGED_CLASS(CloudSaveBridge, managed::Object)
public:
    static managed::Ref<CloudSaveService> service;

    static void GetValue(managed::Ref<managed::String> key, managed::Ref<CloudSaveService::Success> onSuccess,
                         managed::Ref<CloudSaveService::Failure> onFailure);
    static void SetValue(managed::Ref<managed::String> key, managed::Ref<managed::String> text);
};
}  // namespace Game
