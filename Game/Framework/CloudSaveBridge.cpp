/*
 * Routes reads and writes of keyed text to one of two back ends. GetValue and SetValue look at the
 * installed service on each call and hand over to it; with none installed they adapt their
 * arguments and go through Get and Set. Those two do not consult the service: they use the storage
 * that Storage() fetches and keeps. The state is static, so callers share one service, one storage
 * and one log flag.
 */
#include "Game/Framework/CloudSaveBridge.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/OnlineServices.h"
#include "ScriptApi/Core/Debug.h"

MANAGED_REGISTER(Game::CloudSaveService, Game::kGameImage, "", "CloudSaveService")
{
    MANAGED_METHOD(GetValue);
    MANAGED_METHOD(SetValue);
}

MANAGED_REGISTER(Game::CloudSaveBridge, Game::kGameImage, "", "CloudSaveBridge")
{
    // Abstract and sealed together mark a static class in managed metadata: it can be neither
    // instantiated nor derived from.
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(service);
    MANAGED_STATIC_FIELD(storage);
    MANAGED_STATIC_FIELD(notReadyLogged);
    MANAGED_METHOD(GetValue);
    MANAGED_METHOD(SetValue);
    MANAGED_METHOD(Set);
    MANAGED_METHOD(Get);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<CloudSaveService> CloudSaveBridge::service;
Ref<CloudStorageService> CloudSaveBridge::storage;
bool CloudSaveBridge::notReadyLogged = false;

namespace
{
constexpr const char* kNotReady = "The cloud save is not ready: the online services are not set up.";

void LogNotReadyOnce()
{
    if (CloudSaveBridge::notReadyLogged)
        return;
    CloudSaveBridge::notReadyLogged = true;
    ZelvoEngine::Debug::LogWarning(String::FromUtf8(kNotReady));
}
}  // namespace

// The base versions do nothing and call neither handler, so a service that is to answer a read has
// to override GetValue.
void CloudSaveService::GetValue(Ref<String>, Ref<Success>, Ref<Failure>) {}
void CloudSaveService::SetValue(Ref<String>, Ref<String>) {}

Ref<CloudStorageService> CloudSaveBridge::Storage()
{
    // Only a found storage is kept; a null is returned as it is, so Get and Set test the result on
    // each call.
    if (!storage)
        storage = OnlineServices::get_Storage();
    return storage;
}

void CloudSaveBridge::GetValue(Ref<String> key, Ref<CloudSaveService::Success> onSuccess, Ref<CloudSaveService::Failure> onFailure)
{
    if (service)
    {
        service->GetValue(std::move(key), std::move(onSuccess), std::move(onFailure));
        return;
    }
    // The storage answers with key and value, this form with the value alone, so the key is
    // dropped here.
    auto success = CloudStorageService::GetSuccess::FromCallable(onSuccess.Get(), [onSuccess](Ref<String>, Ref<String> value) {
        if (onSuccess)
            onSuccess->Invoke(std::move(value));
    });
    // Key and code are both dropped: through this form the -1 of an absent storage looks like any
    // other failure.
    auto failure = CloudStorageService::GetFailure::FromCallable(onFailure.Get(), [onFailure](Ref<String>, int32_t) {
        if (onFailure)
            onFailure->Invoke();
    });
    Get(std::move(key), success, failure);
}

void CloudSaveBridge::SetValue(Ref<String> key, Ref<String> text)
{
    // Without a service the write goes out with no callbacks, so the caller gets no answer.
    if (service)
        service->SetValue(std::move(key), std::move(text));
    else
        Set(std::move(key), std::move(text), nullptr, nullptr, nullptr);
}

void CloudSaveBridge::Set(Ref<String> key, Ref<String> value, Ref<CloudStorageService::SetSuccess> onSuccess,
                          Ref<CloudStorageService::SetFailure> onFailure, Ref<CloudStorageService::Merge> merge)
{
    Ref<CloudStorageService> to = Storage();
    if (!to)
    {
        // The failure callback runs before Set returns, so a caller must have its own state ready
        // before the call.
        LogNotReadyOnce();
        if (onFailure)
            onFailure->Invoke(-1, String::FromUtf8(kNotReady));
        return;
    }
    auto success = CloudStorageService::SetSuccess::FromCallable(onSuccess.Get(), [onSuccess](Ref<String> text) {
        if (onSuccess)
            onSuccess->Invoke(std::move(text));
    });
    auto failure = CloudStorageService::SetFailure::FromCallable(onFailure.Get(), [onFailure](int32_t code, Ref<String> text) {
        if (onFailure)
            onFailure->Invoke(code, std::move(text));
    });
    // With no merge callback, mine "5" against theirs "7" gives "5".
    auto merging = CloudStorageService::Merge::FromCallable(merge.Get(), [merge](Ref<String> k, Ref<String> mine, Ref<String> theirs) {
        return merge ? merge->Invoke(std::move(k), std::move(mine), std::move(theirs)) : mine;
    });
    to->Set(std::move(key), std::move(value), success, failure, merging);
}

void CloudSaveBridge::Get(Ref<String> key, Ref<CloudStorageService::GetSuccess> onSuccess,
                          Ref<CloudStorageService::GetFailure> onFailure)
{
    Ref<CloudStorageService> to = Storage();
    if (!to)
    {
        // The key goes back with the code, so one handler can serve reads of several keys.
        LogNotReadyOnce();
        if (onFailure)
            onFailure->Invoke(std::move(key), -1);
        return;
    }
    auto success = CloudStorageService::GetSuccess::FromCallable(onSuccess.Get(), [onSuccess](Ref<String> k, Ref<String> value) {
        if (onSuccess)
            onSuccess->Invoke(std::move(k), std::move(value));
    });
    auto failure = CloudStorageService::GetFailure::FromCallable(onFailure.Get(), [onFailure](Ref<String> k, int32_t code) {
        if (onFailure)
            onFailure->Invoke(std::move(k), code);
    });
    to->Get(std::move(key), success, failure);
}
}  // namespace Game
