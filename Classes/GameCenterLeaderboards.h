#pragma once
// The scores side of the shell's Game Center platform: score reports, the best score of a board
// for script code, the requests behind script-level GcLeaderboard objects, and the leaderboard
// screen. A request owns its score query and names its GcLeaderboard as the owner of the answer;
// releasing it detaches the owner, and an answer for a detached request is dropped. Answers come
// as in GameCenterBridge.h. Main thread.

#include <cstdint>
#include <memory>
#include <string>

namespace managed
{
class ArrayBase;
class Object;
}  // namespace managed

namespace playerservices
{
class Leaderboard;
}

struct GameCenterLeaderboardOwner;

struct GcLeaderboardRequest
{
    std::shared_ptr<playerservices::Leaderboard> leaderboard;
    std::shared_ptr<GameCenterLeaderboardOwner> owner;
};

void GameCenterReportScore(int64_t score, const std::string& category);
// The best all-time score (ranks 1 to 1), answered with ScoreLoaderCallbackWrapper.
void GameCenterLoadScores(const std::string& category);

// With `forPlayers` the query covers only the identifiers of the script-level string array.
GcLeaderboardRequest* CreateGcLeaderboardRequest(managed::Object* owner, managed::ArrayBase* identifiers, bool forPlayers);
void LoadGcLeaderboardScores(GcLeaderboardRequest& request, const std::string& category, int32_t rangeStart,
                             int32_t rangeLength, int32_t playerScope, int32_t timeScope);
bool IsGcLeaderboardLoading(const GcLeaderboardRequest& request);
// Gives up the query, detaches the owner and frees the request.
void ReleaseGcLeaderboardRequest(GcLeaderboardRequest* request);

// Without a category the service picks the board and the time scope plays no part.
void GameCenterShowLeaderboardUI(const std::string* category, int32_t timeScope);

// Forgets the screen (tests).
void ResetGameCenterLeaderboards();
