/*
 * Wraps the game's delegates in the storage bridge's handler types and forwards each read or write
 * to it. Set and Get follow one pattern: with no service they answer the failure handler at once
 * with code -1, otherwise each wrapper captures its delegate and tests it for null when the answer
 * comes. A caller may therefore leave out any handler.
 */
#include "Game/Services/CloudStorageService.h"

#include "Bindings/generated/script/ServiceStorage.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CloudStorageService, Game::kGameImage, "", "CloudStorageService")
{
    MANAGED_FIELD(service);
    MANAGED_METHOD(Set);
    MANAGED_METHOD(Get);
}

namespace Game
{
using managed::Ref;
using managed::String;

void CloudStorageService::Set(Ref<String> key, Ref<String> value, Ref<SetSuccess> onSuccess, Ref<SetFailure> onFailure, Ref<Merge> merge)
{
    if (!service)
    {
        // This text is a message, while a failure from the bridge passes the key in the same
        // argument.
        if (onFailure)
            onFailure->Invoke(-1, String::FromUtf8("no cloud storage"));
        return;
    }
    auto written = Svc::ServiceStorage::SetSucceededHandler::FromCallable(onSuccess.Get(), [onSuccess](Ref<String> done) {
        if (onSuccess)
            onSuccess->Invoke(done);
    });
    // The bridge reports key then code but SetFailure takes code then key, so the two are swapped
    // here; Get's failure keeps the bridge's order.
    auto failed = Svc::ServiceStorage::SetFailedHandler::FromCallable(onFailure.Get(), [onFailure](Ref<String> failedKey, Svc::Storage_ErrorCode code) {
        if (onFailure)
            onFailure->Invoke(static_cast<int32_t>(code), failedKey);
    });
    auto resolve = Svc::ServiceStorage::ResolveConflictHandler::FromCallable(
        merge.Get(), [merge](Ref<String> conflicted, Ref<String> local, Ref<String> server) {
            return merge ? merge->Invoke(conflicted, local, server) : local;
        });
    service->set(key, value, written, failed, resolve);
}

void CloudStorageService::Get(Ref<String> key, Ref<GetSuccess> onSuccess, Ref<GetFailure> onFailure)
{
    if (!service)
    {
        if (onFailure)
            onFailure->Invoke(std::move(key), -1);
        return;
    }
    auto read = Svc::ServiceStorage::GetSucceededHandler::FromCallable(onSuccess.Get(), [onSuccess](Ref<String> readKey, Ref<String> value) {
        if (onSuccess)
            onSuccess->Invoke(readKey, value);
    });
    auto failed = Svc::ServiceStorage::GetFailedHandler::FromCallable(onFailure.Get(), [onFailure](Ref<String> failedKey, Svc::Storage_ErrorCode code) {
        if (onFailure)
            onFailure->Invoke(failedKey, static_cast<int32_t>(code));
    });
    service->get(key, read, failed);
}
}  // namespace Game
