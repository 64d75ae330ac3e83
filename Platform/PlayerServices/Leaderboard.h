#pragma once
// One score query: the board (category), which players, which time window and which ranks. The
// caller sets the query on the main thread before the load; the service keeps the loading flag
// (readable from any thread) and answers with a ScoreLoadResult.
//
// Time scopes: 0 today, 1 this week, 2 all time. Player scopes: 0 everybody, 1 the local player
// and friends. A range is the 1-based first rank and a count of ranks.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/PlayerServices/PlayerRecords.h"

namespace playerservices
{
enum TimeScope
{
    kTimeScopeToday = 0,
    kTimeScopeWeek = 1,
    kTimeScopeAllTime = 2,
};

enum PlayerScope
{
    kPlayerScopeGlobal = 0,
    kPlayerScopeFriendsOnly = 1,
};

// The longest range one load may ask for.
inline constexpr int32_t kMaxRangeLength = 100;

class Leaderboard
{
public:
    // Every player, within the player scope.
    Leaderboard() = default;
    // Only these players; the player scope and the range then play no part.
    explicit Leaderboard(std::vector<std::string> playerIDs) : m_PlayerIDs(std::move(playerIDs)) {}
    Leaderboard(const Leaderboard&) = delete;
    Leaderboard& operator=(const Leaderboard&) = delete;

    std::string category;
    int32_t timeScope = kTimeScopeAllTime;
    int32_t playerScope = kPlayerScopeGlobal;
    int32_t rangeStart = 1;
    int32_t rangeLength = 10;

    const std::optional<std::vector<std::string>>& GetPlayerIDs() const { return m_PlayerIDs; }
    bool IsLoading() const { return m_Loading.load(); }
    void SetLoading(bool loading) { m_Loading.store(loading); }

private:
    std::optional<std::vector<std::string>> m_PlayerIDs;
    std::atomic<bool> m_Loading{false};
};

struct ScoreLoadResult
{
    // The scores of the range, best first.
    std::vector<Score> scores;
    // The local player's own entry on the board (whatever the range), when there is one.
    std::optional<Score> localPlayerScore;
    // How many entries the board has for the query.
    uint32_t maxRange = 0;
    std::string title;
};

// One entry per player (the best score of each), ranked best first: the higher value, then the
// earlier date, then the player identifier.
void RankScores(std::vector<Score>& scores);
// Whether a score of that date falls in the time scope, now being `now` (seconds since 1970).
bool IsInTimeScope(double date, int32_t timeScope, double now);
// Whether the range can be asked for: a first rank of 1 or more and 1 to kMaxRangeLength ranks.
bool IsValidRange(int32_t start, int32_t length);
}  // namespace playerservices
