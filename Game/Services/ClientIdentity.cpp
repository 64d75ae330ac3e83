/*
 * Logs in through the native identity that the manager owns, instead of the bridge its base class
 * uses. Login files the game's handlers in m_Calls and gives the client lambdas that carry only a
 * ticket, which takes the handlers out again when the answer comes.
 */
#include "Game/Services/ClientIdentity.h"

#include "Client/identity/Identity.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudServiceManager.h"

MANAGED_REGISTER(Game::ClientIdentity, Game::kGameImage, "", "ClientIdentity")
{
    builder.Sealed();
    MANAGED_FIELD(manager);
    MANAGED_NATIVE_FIELD(m_Calls);
    MANAGED_METHOD(Login);
    MANAGED_METHOD(IsLoggedIn);
}

namespace Game
{
using managed::Ref;
using managed::String;

void ClientIdentity::Login(int32_t method, Ref<Success> onSuccess, Ref<Failure> onFailure)
{
    svc::Identity* identity = manager ? manager->GetNativeIdentity() : nullptr;
    // With no manager or no native identity the base class answers, which fails with -1 when it
    // has no service either.
    if (identity == nullptr)
        return CloudIdentity::Login(method, std::move(onSuccess), std::move(onFailure));
    // Each call gets its own ticket, so logins made here do not join one another as they do in the
    // base class.
    const auto ticket = m_Calls.Add(Handlers{std::move(onSuccess), std::move(onFailure)});
    identity->login(
        static_cast<svc::Identity::LoginMethod>(method),
        [ticket]() {
            Handlers handlers;
            // Take empties the book's entry before the handler runs, so a second answer to the
            // same login finds nothing.
            if (ticket.Take(handlers) && handlers.onSuccess)
                handlers.onSuccess->Invoke();
        },
        [ticket](int32_t code, const std::string& message) {
            Handlers handlers;
            if (ticket.Take(handlers) && handlers.onFailure)
                handlers.onFailure->Invoke(code, String::FromUtf8(message));
        });
}

bool ClientIdentity::IsLoggedIn() const
{
    svc::Identity* identity = manager ? manager->GetNativeIdentity() : nullptr;
    return identity != nullptr && identity->isLoggedIn();
}
}  // namespace Game
