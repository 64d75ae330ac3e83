#pragma once
// OnlineEventHub: the game's layer over the online service client. It signs the player in, loads
// achievements, boards and scores, reports achievement progress (kept in the local achievement
// store so that nothing is lost offline) and submits scores, and publishes every result through
// static events the menus listen to. It is the platform behind the achievement reporter. Service
// notices show one at a time, in menu scenes only; elsewhere they wait in a queue. While the
// leaderboard panel is open it tells the failures of its boards and scores itself: no notice closes
// it. Its list of boards opens signed out too: a sign-in is asked for, and the boards come with it.
#include "Game/Services/IPlatformService.h"
#include "Game/Services/PlaceholderServiceClient.h"
#include "Platform/Managed/Collections/Queue.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class OnlineEventHub;

class LeaderboardEntry final : public managed::Object
{
    MANAGED_CLASS(LeaderboardEntry, managed::Object)
public:
    managed::Ref<managed::String> name;
    managed::Ref<ServiceBoard> info;
    managed::Ref<PlaceholderServiceClient::Scores> scores;
    bool needsReload = true;
};

class OnlineEventHub : public ZelvoEngine::MonoBehaviour, public IPlatformService
{
    MANAGED_CLASS(OnlineEventHub, ZelvoEngine::MonoBehaviour)
public:
    using Entries = managed::List<managed::Ref<LeaderboardEntry>>;
    using AchievementsHandler = managed::Delegate<void(managed::Ref<OnlineEventHub>, managed::Ref<PlaceholderServiceClient::Achievements>)>;
    using LeaderboardsHandler = managed::Delegate<void(managed::Ref<OnlineEventHub>, managed::Ref<Entries>)>;
    using ScoresHandler = managed::Delegate<void(managed::Ref<OnlineEventHub>, managed::Ref<PlaceholderServiceClient::Scores>)>;
    using FailureHandler = managed::Delegate<void(managed::Ref<OnlineEventHub>)>;
    using NoticeHandler = managed::Delegate<void(managed::Ref<OnlineEventHub>, managed::Ref<ServiceNotice>)>;
    using SignInHandler = managed::Delegate<void(bool)>;
    using Completion = managed::Delegate<void(bool)>;

    static constexpr const char* kBusyChildName = "Busy";
    static constexpr const char* kEpisodeKeyPrefix = "episode_";
    static constexpr const char* kEpisodeBoardPrefix = "episode_time_";
    static constexpr int32_t kEpisodeCount = 8;

    managed::Ref<ZelvoEngine::GameObject> achievementsPanelPrefab;
    managed::Ref<ZelvoEngine::GameObject> leaderboardPanelPrefab;
    managed::Ref<ZelvoEngine::GameObject> noticePrefab;
    managed::Ref<ZelvoEngine::GameObject> leaderboardPanel;
    managed::Ref<ZelvoEngine::GameObject> achievementsPanel;
    managed::Ref<ZelvoEngine::GameObject> noticePopup;
    managed::Ref<PlaceholderServiceClient> service;
    managed::Ref<PlaceholderServiceClient::Achievements> achievements;
    managed::Ref<Entries> leaderboards;
    ZelvoEngine::Vector3 spawnPosition{0, 0, -90};
    bool achievementsStale = false;
    bool leaderboardsStale = false;
    bool achievementsLoading = false;
    bool leaderboardsLoading = false;
    bool scoresLoading = false;
    bool signingIn = false;
    managed::Ref<managed::Queue<managed::Ref<ServiceNotice>>> noticeQueue;

    static managed::Ref<AchievementsHandler> AchievementsLoaded;
    static managed::Ref<LeaderboardsHandler> LeaderboardsLoaded;
    static managed::Ref<ScoresHandler> ScoresLoaded;
    // A board's scores did not come: signed out, no boards, or the service failed to answer.
    static managed::Ref<FailureHandler> ScoresFailed;
    // The boards did not come: the sign-in or the service failed.
    static managed::Ref<FailureHandler> LeaderboardsFailed;
    static managed::Ref<NoticeHandler> NoticeShown;
    static managed::Ref<SignInHandler> SignInChanged;
    // The scene kind notices show in (the level context's; tests set their own).
    static int32_t (*sceneKind)();

    void Construct();
    void Start();
    void Update();
    void OnDestroy();

    bool IsLoggedIn() override;
    void Login() override;
    // With askAgain a session that seems alive is checked with the service too.
    void SignIn(bool askAgain);
    // Signed in, or the service keeps its achievements itself: they show signed out too.
    bool CanShowAchievements();
    void ShowAchievements() override;
    void ShowLeaderboards() override;
    void LoadAchievements() override;
    void LoadLeaderboards() override;
    // Loads the board's scores for the leaderboard panel; scores kept from an earlier answer come at
    // once, and with the cloud behind the service come again once it is known to answer (scoresLoading
    // stays set until then), or its failure is raised.
    void ShowLeaderboard(managed::Ref<managed::String> name) override;
    void ReportProgress(managed::Ref<managed::String> id, double percent) override { ReportAchievementProgress(id, percent); }
    void ReportScore(managed::Ref<managed::String> board, int64_t score, managed::Ref<ScoreReported> callback) override
    {
        SubmitScore(board, score, callback);
    }
    void ResendProgress() override { ResendStoredProgress(nullptr, nullptr); }
    // The service keeps no reset of its own.
    void ResetAchievements() override {}
    void CloseOverlay() override;
    bool IsOverlayOpen() override { return IsAnyPanelOpen(); }

    virtual void ReportAchievementProgress(managed::Ref<managed::String> id, double percent);
    virtual void SubmitScore(managed::Ref<managed::String> name, int64_t score, managed::Ref<Completion> callback);
    virtual bool IsAnyPanelOpen();
    void ResendStoredProgress(managed::Ref<OnlineEventHub> hub, managed::Ref<PlaceholderServiceClient::Achievements> list);
    void SubmitEpisodeTimes();
    void ShowNotice(managed::Ref<ServiceNotice> notice);
    void SendStatus(int32_t code);
    static void ShowBusy(managed::Ref<ZelvoEngine::GameObject> panel);
    static void HideBusy(managed::Ref<ZelvoEngine::GameObject> panel);
    // Run at destruction and before a notice shows: the open panels close.
    virtual void OnClosing();

private:
    managed::Ref<ZelvoEngine::GameObject> Spawn(const managed::Ref<ZelvoEngine::GameObject>& prefab);
    managed::Ref<LeaderboardEntry> EntryNamed(const managed::Ref<managed::String>& name) const;
    void ShowKeptScores(const managed::Ref<LeaderboardEntry>& entry);
    void RaiseScoresFailed();
    // The open leaderboard panel hears the failure (raised with `failed`); without it the notice shows.
    void TellFailure(const managed::Ref<ServiceNotice>& notice, const managed::Ref<FailureHandler>& failed);
    bool IsLeaderboardPanelOpen() const;
};
}  // namespace Game
