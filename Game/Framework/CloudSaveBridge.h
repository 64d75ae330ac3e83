#pragma once
// CloudSaveBridge: values kept as text under a key on the player's online account, through the
// online services' cloud storage (or a service installed in its place). A call made before either
// exists fails at once through its failure callback (logged once), so no caller waits for ever.
#include "Game/Services/CloudStorageService.h"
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
    // Takes the place of the online services' storage (the progress store's tests).
    static managed::Ref<CloudSaveService> service;
    // The online services' storage, fetched again while it is absent.
    static managed::Ref<CloudStorageService> storage;
    static bool notReadyLogged;

    // The progress store's forms.
    static void GetValue(managed::Ref<managed::String> key, managed::Ref<CloudSaveService::Success> onSuccess,
                         managed::Ref<CloudSaveService::Failure> onFailure);
    static void SetValue(managed::Ref<managed::String> key, managed::Ref<managed::String> text);

    // Any callback may be null; without a merge callback a merge keeps the value being written.
    static void Set(managed::Ref<managed::String> key, managed::Ref<managed::String> value,
                    managed::Ref<CloudStorageService::SetSuccess> onSuccess,
                    managed::Ref<CloudStorageService::SetFailure> onFailure, managed::Ref<CloudStorageService::Merge> merge);
    static void Get(managed::Ref<managed::String> key, managed::Ref<CloudStorageService::GetSuccess> onSuccess,
                    managed::Ref<CloudStorageService::GetFailure> onFailure);

private:
    static managed::Ref<CloudStorageService> Storage();
};
}  // namespace Game
