#include "Game/Services/ClientAssetsService.h"

#include "Client/storage/Assets.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/CloudIdentity.h"

MANAGED_REGISTER(Game::ClientAssetsService, Game::kGameImage, "", "ClientAssetsService")
{
    builder.Sealed();
    MANAGED_FIELD(identity);
    MANAGED_NATIVE_FIELD(m_Assets);
    MANAGED_NATIVE_FIELD(m_Calls);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(GetLocalPath);
    MANAGED_METHOD(PendingCount);
}

namespace Game
{
using managed::Ref;
using managed::String;

// Running work ends on its own and calls nothing once the client's object is gone.
ClientAssetsService::~ClientAssetsService() = default;

void ClientAssetsService::Open(CloudIdentity& owner)
{
    identity = Ref<CloudIdentity>(&owner);
    m_Assets = std::make_unique<svc::Assets>(owner.GetNative());
}

void ClientAssetsService::Load(Ref<Names> names, Ref<LoadSuccess> onSuccess, Ref<LoadFailure> onFailure)
{
    std::vector<std::string> wanted;
    if (names)
        for (const Ref<String>& name : *names)
            if (name)
                wanted.push_back(name->ToUtf8());
    const auto ticket = m_Calls.Add(Handlers{std::move(onSuccess), std::move(onFailure)});
    m_Assets->load(
        wanted,
        [ticket](const svc::Assets::Paths& paths) {
            Handlers handlers;
            if (!ticket.Take(handlers) || !handlers.onSuccess)
                return;
            Ref<Paths> answer = managed::New<Paths>();
            for (const auto& [name, path] : paths)
                answer->set_Item(String::FromUtf8(name), String::FromUtf8(path));
            handlers.onSuccess->Invoke(answer);
        },
        [ticket](const std::vector<std::string>&, const std::vector<std::string>& failed, svc::Assets::ErrorCode code,
                 const std::string& message) {
            Handlers handlers;
            if (!ticket.Take(handlers) || !handlers.onFailure)
                return;
            Ref<Names> which = managed::New<Names>();
            for (const std::string& name : failed)
                which->Add(String::FromUtf8(name));
            handlers.onFailure->Invoke(which, static_cast<int32_t>(code), String::FromUtf8(message));
        });
}

Ref<String> ClientAssetsService::GetLocalPath(Ref<String> name)
{
    return String::FromUtf8(m_Assets->getLocalPath(name ? name->ToUtf8() : std::string()));
}
}  // namespace Game
