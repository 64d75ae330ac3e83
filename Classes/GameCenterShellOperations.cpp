/*
 * Connects the engine's GameCenterOperations interface to the shell's free functions through one
 * stateless object that InstallGameCenterOperations registers. Calls are passed on directly, and
 * those about the local player fetch the bridge anew each time. Leaderboard requests cross the
 * interface as untyped pointers: they are created here, cast back for loading and polling, and end
 * with the release call.
 */
#include "Classes/GameCenterShellOperations.h"

#include "Classes/GameCenterAchievements.h"
#include "Classes/GameCenterBridge.h"
#include "Classes/GameCenterLeaderboards.h"
#include "Runtime/ScriptingCalls/GameCenterOperations.h"

namespace gamecentershelloperations_detail
{
// Each call runs the operation of the same name; the local player's calls go through the bridge.
class ShellGameCenterOperations final : public GameCenterOperations
{
public:
    void Authenticate() override { GameCenterAuthenticate(GetGameCenterBridge()); }
    bool Authenticated() override { return GameCenterAuthenticated(GetGameCenterBridge()); }
    std::string UserName() override { return GameCenterUserName(GetGameCenterBridge()); }
    std::string UserID() override { return GameCenterUserID(GetGameCenterBridge()); }
    bool Underage() override { return GameCenterUnderage(GetGameCenterBridge()); }
    managed::Object* UserImage() override { return GameCenterUserImage(GetGameCenterBridge()); }
    void LoadFriends() override { GameCenterLoadFriends(GetGameCenterBridge()); }
    void LoadUsers(managed::ArrayBase* identifiers) override { GameCenterLoadUsers(identifiers); }
    void LoadAchievementDescriptions() override { GameCenterLoadAchievementDescriptions(); }
    void LoadAchievements() override { GameCenterLoadAchievements(); }
    void ReportProgress(const std::string& identifier, double percent) override
    {
        GameCenterReportProgress(identifier, percent);
    }
    void ReportScore(int64_t score, const std::string& category) override { GameCenterReportScore(score, category); }
    void LoadScores(const std::string& category) override { GameCenterLoadScores(category); }
    void ResetAllAchievements() override { GameCenterResetAllAchievements(); }
    void ShowDefaultAchievementBanner(bool show) override { GameCenterShowDefaultAchievementBanner(show); }
    void ShowAchievementsUI() override { GameCenterShowAchievementsUI(); }
    // The category stays a pointer all the way through, because null has a meaning of its own: no
    // board was chosen.
    void ShowLeaderboardUI(const std::string* category, int32_t timeScope) override
    {
        GameCenterShowLeaderboardUI(category, timeScope);
    }
    // The caller gets the request as an opaque handle and owns it until it passes it to
    // ReleaseLeaderboardRequest.
    void* CreateLeaderboardRequest(managed::Object* owner, managed::ArrayBase* identifiers, bool forPlayers) override
    {
        return CreateGcLeaderboardRequest(owner, identifiers, forPlayers);
    }
    void LoadLeaderboardScores(void* request, const std::string& category, int32_t rangeStart, int32_t rangeLength,
                               int32_t playerScope, int32_t timeScope) override
    {
        // The cast is unchecked, so the handle must come from CreateLeaderboardRequest, must not
        // be null and must not have been released yet.
        LoadGcLeaderboardScores(*static_cast<GcLeaderboardRequest*>(request), category, rangeStart, rangeLength,
                                playerScope, timeScope);
    }
    bool IsLeaderboardLoading(void* request) override
    {
        return IsGcLeaderboardLoading(*static_cast<GcLeaderboardRequest*>(request));
    }
    void ReleaseLeaderboardRequest(void* request) override
    {
        // This frees the request, so the handle must not be used for loading or polling
        // afterwards.
        ReleaseGcLeaderboardRequest(static_cast<GcLeaderboardRequest*>(request));
    }
};
}  // namespace gamecentershelloperations_detail

void InstallGameCenterOperations()
{
    // The object is built on the first call and lasts until the process exits, so the pointer
    // given to the engine stays valid. A second call installs the same object again.
    static gamecentershelloperations_detail::ShellGameCenterOperations s_Operations;
    SetGameCenterOperations(&s_Operations);
}
