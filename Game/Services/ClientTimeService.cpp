/*
 * Asks the client for the server's time through a native query object made by Open, which must
 * come before the first Get; until then Get goes to the base class. The game's handlers wait in
 * m_Calls, and the client's lambdas take them out by ticket.
 */
#include "Game/Services/ClientTimeService.h"

#include "Client/identity/Time.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudServiceManager.h"

MANAGED_REGISTER(Game::ClientTimeService, Game::kGameImage, "", "ClientTimeService")
{
    builder.Sealed();
    MANAGED_FIELD(manager);
    MANAGED_NATIVE_FIELD(m_Time);
    MANAGED_NATIVE_FIELD(m_Calls);
    MANAGED_METHOD(Get);
    MANAGED_METHOD(PendingCount);
}

namespace Game
{
using managed::Ref;
using managed::String;

// Results of queries still running are dropped with the client's query object.
ClientTimeService::~ClientTimeService() = default;

void ClientTimeService::Open(CloudServiceManager& owner)
{
    // The reference keeps the manager's native identity in place while m_Time works over it.
    manager = Ref<CloudServiceManager>(&owner);
    m_Time = std::make_unique<svc::Time>(owner.GetNativeIdentity());
}

void ClientTimeService::Get(Ref<Success> onSuccess, Ref<Failure> onFailure)
{
    if (!m_Time)
        return NetworkTimeService::Get(std::move(onSuccess), std::move(onFailure));
    // Several queries may wait at once, each under its own number, and their answers may come in a
    // different order.
    const auto ticket = m_Calls.Add(Handlers{std::move(onSuccess), std::move(onFailure)});
    m_Time->get(
        [ticket](int64_t time) {
            Handlers handlers;
            // The call is already out of the book when the handler runs, so PendingCount no longer
            // counts it, and the handler may ask for the time again.
            if (ticket.Take(handlers) && handlers.onSuccess)
                handlers.onSuccess->Invoke(time);
        },
        [ticket](int32_t code, const std::string& message) {
            Handlers handlers;
            if (ticket.Take(handlers) && handlers.onFailure)
                handlers.onFailure->Invoke(code, String::FromUtf8(message));
        });
}
}  // namespace Game
