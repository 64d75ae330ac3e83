/*
 * Wraps the service's records in one result type per kind of call, all sharing an optional error
 * through a common base.
 */
#pragma once
// The results the placeholder online service calls back with; each may carry an error.
#include <memory>
#include <vector>

#include "Game/PlaceholderOnline/PlaceholderRecords.h"

namespace placeholderonline
{
struct PlaceholderResult
{
    // Null means no error was reported.
    std::shared_ptr<PlaceholderError> Error;
};

struct PlaceholderSignInResult : PlaceholderResult
{
    // Starts false, so success has to be set explicitly.
    bool Succeeded = false;
};

struct PlaceholderAchievementsResult : PlaceholderResult
{
    std::vector<std::shared_ptr<PlaceholderAchievement>> Achievements;
};

struct PlaceholderUnlockResult : PlaceholderResult
{
    bool Succeeded = false;
};

struct PlaceholderLeaderboardsResult : PlaceholderResult
{
    std::vector<std::shared_ptr<PlaceholderLeaderboardInfo>> Leaderboards;
};

struct PlaceholderLeaderboardResult : PlaceholderResult
{
    // Stays null in a result that reports an error, so test it before reading the rows.
    std::shared_ptr<PlaceholderLeaderboard> Leaderboard;
};

struct PlaceholderSubmitScoreResult : PlaceholderResult
{
    bool Succeeded = false;
};
}  // namespace placeholderonline
