/*
 * Turns the game's load requests into calls on the client's assets bridge and copies the answers
 * back into managed collections. Each request raises a pending count that its success or failure
 * callback lowers again. Local paths are looked up directly.
 */
#include "Game/Services/ClientAssetsService.h"

#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/StringList.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ClientAssetsService, Game::kGameImage, "", "ClientAssetsService")
{
    builder.Sealed();
    MANAGED_FIELD(m_Service);
    MANAGED_NATIVE_FIELD(m_Pending);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(GetLocalPath);
    MANAGED_METHOD(PendingCount);
}

namespace Game
{
using managed::Ref;
using managed::String;

void ClientAssetsService::Open(Ref<Svc::ServiceAssets> service) { m_Service = std::move(service); }

void ClientAssetsService::Load(Ref<Names> names, Ref<LoadSuccess> onSuccess, Ref<LoadFailure> onFailure)
{
    if (!m_Service)
    {
        // With no service the failure arrives inside Load itself, before it returns, with code -1.
        // Null names are reported as an empty list.
        if (onFailure)
            onFailure->Invoke(names ? names : managed::New<Names>(), -1, String::FromUtf8("no assets service"));
        return;
    }
    Ref<Svc::StringList> wanted = managed::New<Svc::StringList>();
    if (names)
        for (const Ref<String>& name : *names)
            if (name)
                wanted->Add(name);
    // Counted before the request is made, so an answer given during assetLoadAsync still finds its
    // own request in the count.
    ++*m_Pending;
    // The bridge's lists and maps are borrowed for the call: the game's handlers get their own.
    std::shared_ptr<int32_t> pending = m_Pending;
    auto loaded = Svc::ServiceAssets::LoadSucceededHandler::FromCallable(this, [pending, onSuccess](Ref<Svc::StringDict> paths) {
        // Lowered before the handler test, so a request without handlers is still counted as
        // finished, and a handler that reads the count no longer sees its own request.
        --*pending;
        if (!onSuccess)
            return;
        Ref<Paths> answer = managed::New<Paths>();
        if (paths)
        {
            Ref<managed::List<Ref<String>>> names = paths->get_Keys();
            for (const Ref<String>& name : *names)
                answer->set_Item(name, paths->get_Item(name));
        }
        onSuccess->Invoke(answer);
    });
    auto failed = Svc::ServiceAssets::LoadFailedHandler::FromCallable(
        this, [pending, onFailure](Ref<Svc::StringList>, Ref<Svc::StringList> failedNames, Svc::Assets_ErrorCode code, Ref<String> message) {
            --*pending;
            if (!onFailure)
                return;
            // Only the bridge's second list, the failed names, reaches the game; the first is
            // ignored. A null list gives an empty one.
            Ref<Names> which = managed::New<Names>();
            const int32_t count = failedNames ? failedNames->get_Count() : 0;
            for (int32_t i = 0; i < count; ++i)
                which->Add(failedNames->get_Item(i));
            onFailure->Invoke(which, static_cast<int32_t>(code), message);
        });
    m_Service->assetLoadAsync(wanted, loaded, failed);
    // The request list ends here, possibly before the answer comes, so the callbacks must not use
    // it.
    wanted->Dispose();
}

Ref<String> ClientAssetsService::GetLocalPath(Ref<String> name)
{
    // No service or a null name gives the empty string, not null.
    if (!m_Service || !name)
        return String::Empty();
    return m_Service->getAssetPath(name);
}
}  // namespace Game
