/*
 * Forwards a time request to the client's bridge and passes the reply to the caller's handlers, or
 * fails at once, inside the call, when no bridge is set.
 */
#include "Game/Services/NetworkTimeService.h"

#include "Bindings/generated/script/ServiceTime.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::NetworkTimeService, Game::kGameImage, "", "NetworkTimeService")
{
    MANAGED_STATIC_FIELD(installed);
    MANAGED_FIELD(service);
    MANAGED_METHOD(Get);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<NetworkTimeService> NetworkTimeService::installed;

void NetworkTimeService::Get(Ref<Success> onSuccess, Ref<Failure> onFailure)
{
    if (!service)
    {
        if (onFailure)
            onFailure->Invoke(-1, String::FromUtf8("no network time service"));
        return;
    }
    // The wrapper captures the handler by value, which keeps it alive until the reply comes; a
    // null handler just leaves that outcome unheard.
    auto received = Svc::ServiceTime::GetSucceededHandler::FromCallable(onSuccess.Get(), [onSuccess](int64_t time) {
        if (onSuccess)
            onSuccess->Invoke(time);
    });
    auto failed = Svc::ServiceTime::GetFailedHandler::FromCallable(onFailure.Get(), [onFailure](int32_t code, Ref<String> text) {
        if (onFailure)
            onFailure->Invoke(code, text);
    });
    service->get(received, failed);
}
}  // namespace Game
