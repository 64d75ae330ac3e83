/*
 * Runs two asynchronous start-up jobs and reports each through a callback given by the caller. A
 * fetch sets an asset load and a timeout coroutine running side by side; the first to finish
 * reaches EndFetch, which clears the stored callback so that the other finds nothing left to do.
 * The age query goes out to the platform's dialog and returns through one of two handlers, with
 * its progress kept in ProgressStore. While either job is under way, its flag keeps Update from
 * removing the object.
 */
#include "Game/Levels/UpdateAgent.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Bindings/generated/script/AgeGenderQuery.h"
// Below the proxies: whether the platform has an age dialog at all (docs/game-and-cloud-client.md).
#include "Client/identity/AgeQueryDialog.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/UpdateCheck.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Utility/LocalizationManager.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Time/DateTime.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::UpdateAgent, Game::kGameImage, "", "UpdateAgent")
{
    builder.Sealed();
    MANAGED_FIELD(configAssetName);
    MANAGED_FIELD(lastStatus);
    MANAGED_FIELD(fetching);
    MANAGED_FIELD(ageQueryAnswered);
    MANAGED_FIELD(ageQueryShowing);
    MANAGED_FIELD(fetchCallback);
    MANAGED_FIELD(ageQueryCallback);
    MANAGED_FIELD(ageQuery);
    MANAGED_FIELD(timedOut);
    MANAGED_FIELD(fetchTimeout);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(FetchConfig);
    MANAGED_METHOD(ShowAgeQuery);
    MANAGED_METHOD(DestroyUnlessRequired);
    MANAGED_METHOD(StartTimeout);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnConfigLoaded);
    MANAGED_METHOD(OnConfigFailed);
    MANAGED_METHOD(OnConfigTimeout);
    MANAGED_METHOD(OnAgeQueryDone);
    MANAGED_METHOD(OnAgeQueryCancelled);
}

namespace Game
{
using managed::Ref;
using managed::String;

float (*UpdateAgent::realtime)() = &ZelvoEngine::Time::get_realtimeSinceStartup;

namespace
{
// A configuration text is a few lines; anything far larger is not one.
constexpr std::streamoff kLargestConfigText = 1 << 20;

Ref<String> AgentKey(const char* key) { return String::FromUtf8(key); }

// The whole file as text; empty when it cannot be read or is too large.
std::string ReadConfigFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 when it fails, which is refused here along with sizes above 1048576 bytes.
    if (size < 0 || size > kLargestConfigText)
        return {};
    file.seekg(0);
    std::ostringstream text;
    text << file.rdbuf();
    return file.bad() ? std::string() : text.str();
}

// "YYYY-MM-DD" of a real calendar day.
bool ParseBirthDate(const Ref<String>& text, int32_t& year, int32_t& month, int32_t& day)
{
    if (!text)
        return false;
    const std::string date = text->ToUtf8();
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dash = date.find('-'); dash != std::string::npos; dash = date.find('-', start))
    {
        parts.push_back(date.substr(start, dash - start));
        start = dash + 1;
    }
    parts.push_back(date.substr(start));
    // The outputs may be partly written when this fails, so callers use them only after true.
    if (parts.size() != 3 || !managed::Int32::TryParse(String::FromUtf8(parts[0]), year) ||
        !managed::Int32::TryParse(String::FromUtf8(parts[1]), month) || !managed::Int32::TryParse(String::FromUtf8(parts[2]), day))
        return false;
    // Year and month are checked before DaysInMonth is asked about them. "2001-02-29" splits into
    // three good numbers but fails here, as that February has 28 days.
    return year > 0 && year <= 9999 && month > 0 && month <= 12 && day > 0 && day <= managed::DateTime::DaysInMonth(year, month);
}
}  // namespace

void UpdateAgent::Construct()
{
    MonoBehaviour::Construct();
    configAssetName = String::FromUtf8(kConfigAssetName);
}

Ref<UpdateAgent> UpdateAgent::Create()
{
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(String::FromUtf8(kObjectName));
    ZelvoEngine::Object::DontDestroyOnLoad(host.Get());
    return host->AddComponent<UpdateAgent>();
}

void UpdateAgent::FetchConfig(Ref<FetchCallback> callback)
{
    // The callback must not be null: the handlers take a missing one for a fetch already ended and
    // would leave `fetching` set. It is stored before the load because the fetch can end within
    // this call.
    fetchCallback = std::move(callback);
    fetching = true;
    timedOut = false;
    Ref<ClientAssetsService::Names> names = managed::New<ClientAssetsService::Names>();
    names->Add(configAssetName);
    // A timer left from an earlier fetch would otherwise end the new one too early, since both act
    // on the same fields.
    if (fetchTimeout)
        StopCoroutine(fetchTimeout);
    fetchTimeout = StartCoroutine(StartTimeout(Action::FromMethod(Ref<UpdateAgent>(this), &UpdateAgent::OnConfigTimeout)));
    Ref<ClientAssetsService> assets = OnlineServices::get_Assets();
    // Without the cloud services there is nothing to wait for.
    if (!assets)
    {
        // Here the caller's callback runs with -1 before FetchConfig returns.
        OnConfigFailed(nullptr, -1, String::FromUtf8("the cloud services are not set up"));
        return;
    }
    assets->Load(names, ClientAssetsService::LoadSuccess::FromMethod(Ref<UpdateAgent>(this), &UpdateAgent::OnConfigLoaded),
                 ClientAssetsService::LoadFailure::FromMethod(Ref<UpdateAgent>(this), &UpdateAgent::OnConfigFailed));
}

void UpdateAgent::EndFetch(int32_t status)
{
    // The callback is taken out and all fetch state settled before it is invoked, so it can start
    // another fetch without having that fetch's fields overwritten here.
    Ref<FetchCallback> callback = std::move(fetchCallback);
    fetchCallback = nullptr;
    // After a timeout the call comes from inside the timer routine, which is left to finish by
    // itself.
    if (fetchTimeout && !timedOut)
        StopCoroutine(fetchTimeout);
    fetchTimeout = nullptr;
    lastStatus = status;
    fetching = false;
    callback->Invoke(status);
}

void UpdateAgent::OnConfigLoaded(Ref<ClientAssetsService::Paths> paths)
{
    // A load that answers after the time limit finds no callback and is dropped, so the caller
    // does not hear twice.
    if (!fetchCallback)
        return;
    if (timedOut)
    {
        OnConfigFailed(nullptr, -1, nullptr);
        return;
    }
    int32_t status = -1;
    Ref<String> path;
    // A missing entry leaves -1. An unreadable file ends the same way, because Evaluate refuses
    // empty text.
    if (paths && paths->TryGetValue(configAssetName, path) && path)
        status = UpdateCheck::Evaluate(String::FromUtf8(ReadConfigFile(path->ToUtf8())));
    EndFetch(status);
}

void UpdateAgent::OnConfigFailed(Ref<ClientAssetsService::Names>, int32_t, Ref<String>)
{
    if (!fetchCallback)
        return;
    EndFetch(-1);
}

void UpdateAgent::OnConfigTimeout()
{
    // The routine ends by itself after this call.
    timedOut = true;
    // Cleared before the failure is reported, so EndFetch has no timer to stop while this one is
    // still running.
    fetchTimeout = nullptr;
    OnConfigFailed(nullptr, -1, nullptr);
}

managed::IEnumerator UpdateAgent::StartTimeout(Ref<Action> action)
{
    if (!action)
        co_return;
    const float start = realtime();
    // The time is checked once a frame, so the action runs on the first frame at or after the
    // limit, not at the exact moment.
    while (realtime() - start < kFetchTimeLimit)
        co_yield nullptr;
    action->Invoke();
}

void UpdateAgent::Update()
{
    // Only status 2, a required update with time left, has a deadline to watch.
    if (fetching || ageQueryShowing || ZelvoEngine::Application::get_isEditor() || UpdateCheck::GetStatus() != 2)
        return;
    // With no deadline the result is the largest int32, so the object stays. The value is in whole
    // seconds, so 0 already covers the last fraction of a second.
    if (UpdateCheck::GetSecondsUntilDeadline() == 0)
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void UpdateAgent::DestroyUnlessRequired(Ref<UpdateAgent> agent)
{
    // Status 2 still needs Update to watch the deadline, so the agent is spared. Otherwise the
    // component itself is passed to Destroy, where Update passes its whole object.
    if (agent && UpdateCheck::GetStatus() != 2)
        ZelvoEngine::Object::Destroy(agent.Get());
}

void UpdateAgent::ShowAgeQuery(Ref<QueryCallback> callback)
{
    ageQueryCallback = std::move(callback);
    Ref<String> stateKey = AgentKey(kAgeQueryStateKey);
    // The stored number steers the offer. With no key this call writes 0 and skips the dialog; the
    // next call reads 0 and may show it; once a handler has written 1 or 2, the test gives true
    // and the dialog is skipped again.
    if (ProgressStore::HasKey(stateKey, ProgressStore::LocalStore, nullptr))
        ageQueryAnswered = ProgressStore::GetInt(stateKey, 0, ProgressStore::LocalStore, nullptr) > 0;
    else
    {
        // Skipped on the very first launch, offered from the second.
        ageQueryAnswered = true;
        ProgressStore::SetInt(stateKey, 0, ProgressStore::LocalStore);
    }
    // Without the platform's dialog nothing would ever answer, and the start-up would wait for good.
    if (ZelvoEngine::Application::get_isEditor() || ageQueryAnswered || !HasAgeQueryDialog())
    {
        // The caller hears false at once, before this method returns.
        if (ageQueryCallback)
            ageQueryCallback->Invoke(false);
        return;
    }
    // Set before the dialog is shown, so that a handler answering immediately clears the flag
    // instead of having it set again afterwards.
    ageQueryShowing = true;
    Ref<String> title = String::FromUtf8(kAgeQueryTitleKey);
    // Without a localisation the key itself serves as the title.
    if (Ref<LocalizationManager> localization = LocalizationManager::get_Instance())
        title = localization->GetEntry(title, localization->currentLanguage)->text;
    ageQuery = managed::New<Svc::AgeGenderQuery>(UpdateCheck::IsAgeQueryCancellable(), title ? title : String::Empty());
    ageQuery->setRequiresGender(UpdateCheck::IsGenderRequired());
    ColourAgeQuery(ageQuery);
    ageQuery->show(Svc::AgeGenderQuery::CompletedHandler::FromMethod(Ref<UpdateAgent>(this), &UpdateAgent::OnAgeQueryDone),
                   Svc::AgeGenderQuery::CancelledHandler::FromMethod(Ref<UpdateAgent>(this), &UpdateAgent::OnAgeQueryCancelled));
}

// Asks the platform for a dialog and tests the result for null, so each call makes a new request.
bool UpdateAgent::HasAgeQueryDialog() { return svc::makeAgeQueryDialog() != nullptr; }

void UpdateAgent::ColourAgeQuery(const Ref<Svc::AgeGenderQuery>& query)
{
    // The query keeps copies of the colours.
    Ref<Svc::AgeGenderQuery_Color> white = managed::New<Svc::AgeGenderQuery_Color>(255, 255, 255, 255);
    Ref<Svc::AgeGenderQuery_Color> green = managed::New<Svc::AgeGenderQuery_Color>(0, 255, 0, 255);
    query->setTextColor(white);
    query->setHighlightColor(green);
    white->Dispose();
    green->Dispose();
}

void UpdateAgent::OnAgeQueryDone(int32_t, Ref<String> dateOfBirth, Ref<String>)
{
    ageQueryShowing = false;
    int32_t year = 0, month = 0, day = 0;
    // A date that cannot be read leaves the stored birth date alone, yet the query still counts as
    // answered and the callback gets true.
    if (ParseBirthDate(dateOfBirth, year, month, day))
        ProgressStore::SetBirthDate(year, month, day);
    ProgressStore::SetInt(AgentKey(kAgeQueryStateKey), 2, ProgressStore::LocalStore);
    if (ageQueryCallback)
        ageQueryCallback->Invoke(true);
}

void UpdateAgent::OnAgeQueryCancelled()
{
    ageQueryShowing = false;
    // Stored before the callback runs, so a query begun inside it already sees the cancelled
    // state.
    ProgressStore::SetInt(AgentKey(kAgeQueryStateKey), 1, ProgressStore::LocalStore);
    if (ageQueryCallback)
        ageQueryCallback->Invoke(false);
}
}  // namespace Game
