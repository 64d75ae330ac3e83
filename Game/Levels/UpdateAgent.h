#pragma once
// UpdateAgent: the start-up's network jobs on a persistent object of their own. It fetches the
// remote configuration text through the cloud assets service and hands it to UpdateCheck, with a
// limit of 30 s of real time (the fetch's callback runs exactly once), and offers the age and
// gender query once, from the second launch on, until it was answered or cancelled. While a
// required update waits for its deadline it stays, and removes its object when the deadline passes.
#include "Bindings/script/AgeGenderQuery.h"
#include "Game/Services/ClientAssetsService.h"
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
class UpdateAgent final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(UpdateAgent, ZelvoEngine::MonoBehaviour)
public:
    using FetchCallback = managed::Delegate<void(int32_t)>;
    using QueryCallback = managed::Delegate<void(bool)>;
    using Action = managed::Delegate<void()>;

    static constexpr const char* kConfigAssetName = "update-config.txt";
    static constexpr const char* kObjectName = "UpdateAgent";
    static constexpr const char* kAgeQueryTitleKey = "AgeQueryTitle";
    static constexpr float kFetchTimeLimit = 30.0f;
    // Progress keys.
    static constexpr const char* kDeadlineKey = "update_deadline";
    static constexpr const char* kUpdateNoticePrefix = "update_notice_";
    static constexpr const char* kConfigStatusKey = "update_config_status";
    // 0 the query is pending, 1 cancelled, 2 answered.
    static constexpr const char* kAgeQueryStateKey = "age_query_state";

    managed::Ref<managed::String> configAssetName;
    int32_t lastStatus = -1;
    bool fetching = false;
    bool ageQueryAnswered = false;
    bool ageQueryShowing = false;
    managed::Ref<FetchCallback> fetchCallback;
    managed::Ref<QueryCallback> ageQueryCallback;
    managed::Ref<Svc::AgeGenderQuery> ageQuery;
    bool timedOut = false;
    // The running fetch's time limit, stopped when the fetch ends first.
    managed::Ref<ZelvoEngine::Coroutine> fetchTimeout;

    // The real time the fetch limit is measured in (tests set their own).
    static float (*realtime)();

    void Construct();
    // A new agent on a new object that is kept across scene loads.
    static managed::Ref<UpdateAgent> Create();

    void FetchConfig(managed::Ref<FetchCallback> callback);
    void ShowAgeQuery(managed::Ref<QueryCallback> callback);
    // Whether the platform has an age dialog at all: without one a query would never be answered.
    static bool HasAgeQueryDialog();
    // The game's colours for a query: white text, a green highlight.
    static void ColourAgeQuery(const managed::Ref<Svc::AgeGenderQuery>& query);
    static void DestroyUnlessRequired(managed::Ref<UpdateAgent> agent);
    // Runs the action once 30 s of real time have passed (real time runs on while the game is paused).
    static managed::IEnumerator StartTimeout(managed::Ref<Action> action);
    void Update();

    void OnConfigLoaded(managed::Ref<ClientAssetsService::Paths> paths);
    void OnConfigFailed(managed::Ref<ClientAssetsService::Names> failed, int32_t code, managed::Ref<managed::String> message);
    void OnConfigTimeout();
    void OnAgeQueryDone(int32_t age, managed::Ref<managed::String> dateOfBirth, managed::Ref<managed::String> gender);
    void OnAgeQueryCancelled();

private:
    void EndFetch(int32_t status);
};
}  // namespace Game
