#pragma once
// ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform: the social service over the shell's
// Game Center platform. Requests become internal calls; the shell answers by calling this class's
// static methods by name (the names are a contract with the shell), on the main thread: at once,
// inside the request, or later, queued answers one a frame.
//
// Every request keeps its own callback until it is answered: the answers of one kind come in the
// order their requests were made, so each answer goes to the oldest request of its kind still
// waiting. Requests that need a signed-in player log and complete at once with false or an empty
// array when there is none, without reaching the engine. A score board query stays listed until
// its load has answered.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/GameCenterRecords.h"
#include "ScriptApi/Platform/SocialInterfaces.h"

namespace ZelvoEngine
{
class Texture2D;
}

namespace ZelvoEngine::SocialPlatforms
{
class AchievementInfo;
class AchievementProgress;
class LocalPlayer;
class PlayerProfile;
}  // namespace ZelvoEngine::SocialPlatforms

namespace ZelvoEngine::SocialPlatforms::GameCenter
{
class GcLeaderboard;

class GameCenterPlatform final : public managed::Object, public ISocialService
{
    MANAGED_CLASS(GameCenterPlatform, managed::Object)
public:
    template <class T>
    using Pending = managed::List<managed::Ref<T>>;
    using StringArray = managed::Array<managed::Ref<managed::String>>;

    // The requests waiting for their answers, oldest first, one list per kind.
    static managed::Ref<Pending<CompletionCallback>> s_AuthenticateCallbacks;
    static managed::Ref<Pending<CompletionCallback>> s_FriendsCallbacks;
    static managed::Ref<Pending<AchievementInfoCallback>> s_AchievementDescriptionLoaderCallbacks;
    static managed::Ref<Pending<AchievementProgressCallback>> s_AchievementLoaderCallbacks;
    static managed::Ref<Pending<CompletionCallback>> s_ProgressCallbacks;
    static managed::Ref<Pending<CompletionCallback>> s_ScoreCallbacks;
    static managed::Ref<Pending<ScoreEntryCallback>> s_ScoreLoaderCallbacks;
    static managed::Ref<Pending<CompletionCallback>> s_LeaderboardCallbacks;
    static managed::Ref<Pending<PlayerProfileCallback>> s_UsersCallbacks;
    // What the shell filled.
    static managed::Ref<RecordArray<AchievementInfo>> s_AchievementDescriptions;
    static managed::Ref<RecordArray<PlayerProfile>> s_Friends;
    static managed::Ref<RecordArray<PlayerProfile>> s_Users;
    static managed::Ref<Pending<CompletionCallback>> s_ResetAchievements;
    static managed::Ref<LocalPlayer> m_LocalUser;
    // The board queries whose loads have not answered, oldest first (with s_LeaderboardCallbacks).
    static managed::Ref<Pending<GcLeaderboard>> m_GcBoards;

    // ---- The social service ----
    managed::Ref<ILocalPlayer> get_localPlayer() override;
    void Authenticate(managed::Ref<ILocalPlayer> player, managed::Ref<CompletionCallback> callback) override;
    void LoadFriends(managed::Ref<ILocalPlayer> player, managed::Ref<CompletionCallback> callback) override;
    void LoadAchievementDescriptions(managed::Ref<AchievementInfoCallback> callback) override;
    void ReportProgress(managed::Ref<managed::String> identifier, double percent,
                        managed::Ref<CompletionCallback> callback) override;
    void LoadAchievements(managed::Ref<AchievementProgressCallback> callback) override;
    void ReportScore(int64_t score, managed::Ref<managed::String> category,
                     managed::Ref<CompletionCallback> callback) override;
    void LoadScores(managed::Ref<managed::String> category, managed::Ref<ScoreEntryCallback> callback);
    // InvalidCastException for a board that is no ScoreBoard.
    void LoadScores(managed::Ref<IScoreBoard> board, managed::Ref<CompletionCallback> callback) override;
    // From the board's latest query.
    bool IsBoardLoading(managed::Ref<IScoreBoard> board) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void LoadUsers(managed::Ref<StringArray> userIds, managed::Ref<PlayerProfileCallback> callback);
    managed::Ref<IScoreBoard> CreateScoreBoard() override;
    managed::Ref<IAchievementProgress> NewAchievementProgress();
    static void ResetAllAchievements(managed::Ref<CompletionCallback> callback);
    static void ShowDefaultAchievementBanner(bool value);
    static void ShowSpecificLeaderboardUI(managed::Ref<managed::String> category, BoardTimeScope timeScope);

    // ---- Called by the shell, by name ----
    static void AuthenticateCallbackWrapper(int32_t result);
    static void FriendsCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t index);
    static void SetFriendImage(managed::Ref<Texture2D> texture, int32_t index);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t index);
    static void SetUserImage(managed::Ref<Texture2D> texture, int32_t index);
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t index);
    static void SetAchievementDescriptionImage(managed::Ref<Texture2D> texture, int32_t index);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(managed::Ref<managed::Array<GcAchievementData>> result);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void ScoreLoaderCallbackWrapper(managed::Ref<managed::Array<GcScoreData>> result);
    static void LeaderboardCallbackWrapper(bool success);
    static void TriggerResetAchievementCallback(bool result);

    // ---- The engine's side ----
    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static managed::Ref<managed::String> Internal_UserName();
    static managed::Ref<managed::String> Internal_UserID();
    static bool Internal_Underage();
    static managed::Ref<Texture2D> Internal_UserImage();
    static void Internal_LoadFriends();
    static void Internal_LoadAchievementDescriptions();
    static void Internal_LoadAchievements();
    static void Internal_ReportProgress(managed::Ref<managed::String> id, double progress);
    static void Internal_ReportScore(int64_t score, managed::Ref<managed::String> category);
    static void Internal_LoadScores(managed::Ref<managed::String> category);
    static void Internal_ShowAchievementsUI();
    static void Internal_ShowLeaderboardUI();
    static void Internal_LoadUsers(managed::Ref<StringArray> userIds);
    static void Internal_ResetAllAchievements();
    static void Internal_ShowDefaultAchievementBanner(bool value);
    static void Internal_ShowSpecificLeaderboardUI(managed::Ref<managed::String> leaderboardID, int32_t timeScope);

    // A disposed board query answers no more: it leaves the list with its callback.
    static void ForgetLeaderboard(GcLeaderboard* leaderboard);
    // Everything back to its start (tests).
    static void ResetStaticState();

private:
    static managed::Ref<LocalPlayer> LocalUser();
    static void PopulateLocalUser();
    // Logs and answers false when the player has not signed in.
    bool VerifyAuthentication();
    static void ClearProfiles(managed::Ref<RecordArray<PlayerProfile>>& profiles, int32_t size);
    static void SetProfileImage(const managed::Ref<RecordArray<PlayerProfile>>& profiles,
                                managed::Ref<Texture2D> texture, int32_t index);
};
}  // namespace ZelvoEngine::SocialPlatforms::GameCenter
