#pragma once
// The shell's Game Center platform as the Game Center calls reach it: one operation per call, run
// on the main thread, answering later through the script-level GameCenterPlatform's named methods.
// The shell installs it at start-up; without it the calls answer neutrally (not signed in, empty
// names, no image) and start nothing.
//
// A leaderboard request is the native object behind one script-level GcLeaderboard: it owns the
// platform's score query and names the GcLeaderboard as the owner of its answers. Releasing it
// detaches the owner, so that an answer still on its way is dropped.
#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingTypes.h"

class GameCenterOperations
{
public:
    virtual ~GameCenterOperations() = default;

    // ---- The local player, friends and other players ----
    virtual void Authenticate() = 0;
    virtual bool Authenticated() = 0;
    virtual std::string UserName() = 0;
    virtual std::string UserID() = 0;
    virtual bool Underage() = 0;
    // A texture wrapper.
    virtual managed::Object* UserImage() = 0;
    virtual void LoadFriends() = 0;
    // A script-level string array (null elements stand for empty identifiers); null loads nobody.
    virtual void LoadUsers(managed::ArrayBase* identifiers) = 0;

    // ---- Achievements, scores and screens ----
    virtual void LoadAchievementDescriptions() = 0;
    virtual void LoadAchievements() = 0;
    virtual void ReportProgress(const std::string& identifier, double percent) = 0;
    virtual void ReportScore(int64_t score, const std::string& category) = 0;
    // The best all-time score of the board, answered without owner.
    virtual void LoadScores(const std::string& category) = 0;
    virtual void ResetAllAchievements() = 0;
    virtual void ShowDefaultAchievementBanner(bool show) = 0;
    virtual void ShowAchievementsUI() = 0;
    // Without a category the screen shows the platform's choice and the time scope plays no part.
    virtual void ShowLeaderboardUI(const std::string* category, int32_t timeScope) = 0;

    // ---- Leaderboard requests ----
    // A new request owned by the caller, answering to `owner`; with identifiers (a script-level
    // string array) the query covers only those players.
    virtual void* CreateLeaderboardRequest(managed::Object* owner, managed::ArrayBase* identifiers, bool forPlayers) = 0;
    virtual void LoadLeaderboardScores(void* request, const std::string& category, int32_t rangeStart, int32_t rangeLength,
                                       int32_t playerScope, int32_t timeScope) = 0;
    virtual bool IsLeaderboardLoading(void* request) = 0;
    // Gives up the query, detaches the owner and frees the request.
    virtual void ReleaseLeaderboardRequest(void* request) = 0;
};

// Not owned; null removes it.
void SetGameCenterOperations(GameCenterOperations* operations);
GameCenterOperations* GetGameCenterOperations();
