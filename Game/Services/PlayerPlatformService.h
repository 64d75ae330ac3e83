#pragma once
// PlayerPlatformService: the platform service of this system, over the engine's social facade. It
// signs the player in when the first menu scene is set up (after a short wait, never while the game
// is paused, when configured so), shows the platform's screens, loads achievements and scores, posts
// scores, and reports achievement progress: each report is merged into the achievement store and
// queued, and the queue is sent one report at a time every 3 s. When the platform confirms a report
// of 100 percent that the game has not announced, the achievement pop-up shows it and the store
// marks it announced. Platform calls do nothing while signed out or in the editor.
#include "Game/Framework/GameEvents.h"
#include "Game/Services/IPlatformService.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Platform/SocialInterfaces.h"

namespace Game
{
class AchievementPopup;

struct PendingReport
{
    MANAGED_VALUE_TYPE(PendingReport)
    managed::Ref<managed::String> Id;
    double Percent = 0;
    PendingReport() = default;
    PendingReport(managed::Ref<managed::String> id, double percent) : Id(std::move(id)), Percent(percent) {}
};

struct AchievementInfo
{
    MANAGED_VALUE_TYPE(AchievementInfo)
    managed::Ref<managed::String> Title;
    managed::Ref<managed::String> Description;
    double Percent = 0;
    bool Completed = false;
    bool Hidden = false;
};

struct BoardScore
{
    MANAGED_VALUE_TYPE(BoardScore)
    managed::Ref<managed::String> Title;
    int32_t Rank = 0;
    int64_t Value = 0;
};

class PlayerPlatformService : public ZelvoEngine::MonoBehaviour, public IPlatformService
{
    MANAGED_CLASS(PlayerPlatformService, ZelvoEngine::MonoBehaviour)
public:
    using LoginHandler = managed::Delegate<void(bool)>;
    using AchievementTable = managed::Dictionary<managed::Ref<managed::String>, AchievementInfo>;
    using BoardTable = managed::Dictionary<managed::Ref<managed::String>, BoardScore>;

    static constexpr double kReportInterval = 3.0;
    static constexpr float kLoginDelay = 2.0f;
    static constexpr int32_t kLoginSceneKind = 1;

    managed::Ref<AchievementPopup> Popup;
    managed::Ref<AchievementTable> Achievements;
    managed::Ref<BoardTable> BoardScores;
    managed::Ref<managed::List<PendingReport>> PendingReports;
    bool ReportInFlight = false;
    bool LoginStarted = false;
    managed::Ref<managed::String> InFlightId;
    managed::Ref<managed::List<managed::Ref<managed::String>>> LeaderboardIds;

    static managed::Ref<LoginHandler> LoginFinished;
    static void add_LoginFinished(managed::Ref<LoginHandler> handler) { LoginFinished = LoginHandler::Combine(LoginFinished, handler); }
    static void remove_LoginFinished(managed::Ref<LoginHandler> handler) { LoginFinished = LoginHandler::Remove(LoginFinished, handler); }

    void Construct();
    managed::Ref<AchievementTable> get_Achievements() { return Achievements; }

    bool IsLoggedIn() override;
    void Login() override;
    void ShowAchievements() override;
    void ShowLeaderboards() override;
    void LoadAchievements() override;
    void LoadLeaderboards() override;
    void ShowLeaderboard(managed::Ref<managed::String>) override {}
    void ReportProgress(managed::Ref<managed::String> achievementId, double percent) override;
    void ReportScore(managed::Ref<managed::String> boardId, int64_t score, managed::Ref<ScoreReported> callback) override;
    void ResendProgress() override;
    void ResetAchievements() override;
    // The platform's own achievements or leaderboards screen over the game.
    void CloseOverlay() override;
    bool IsOverlayOpen() override;

    void OnAuthenticated(bool success);
    void OnAchievementsLoaded(managed::Ref<ZelvoEngine::SocialPlatforms::RecordArray<ZelvoEngine::SocialPlatforms::IAchievementProgress>> achievements);
    void OnDescriptionsLoaded(managed::Ref<ZelvoEngine::SocialPlatforms::RecordArray<ZelvoEngine::SocialPlatforms::IAchievementInfo>> descriptions);
    void OnBoardLoaded(managed::Ref<ZelvoEngine::SocialPlatforms::IScoreBoard> board);
    void OnProgressReported(bool success);
    void OnGameEvent(SceneKindEvent event);

    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();

    static managed::IEnumerator LoginRoutine(managed::Ref<PlayerPlatformService> service);
    static managed::IEnumerator ReportRoutine(managed::Ref<PlayerPlatformService> service);
    // One pass of the report routine: sends the first queued report unless one is in flight.
    void SendNextReport();

private:
    bool Guarded();
};
}  // namespace Game
