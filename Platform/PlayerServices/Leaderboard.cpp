/*
 * Reduces a list of scores to one per player in rank order, and checks the time window and range
 * of a query for the service.
 */
#include "Platform/PlayerServices/Leaderboard.h"

#include <algorithm>
#include <map>

namespace playerservices
{
namespace leaderboard_detail
{
constexpr double kSecondsPerDay = 86400.0;

bool IsBetter(const Score& a, const Score& b)
{
    if (a.value != b.value)
        return a.value > b.value;
    // Ties fall to the earlier date, then to the identifier, which makes the order of distinct
    // players repeatable.
    if (a.date != b.date)
        return a.date < b.date;
    return a.playerID < b.playerID;
}
}  // namespace leaderboard_detail

using namespace leaderboard_detail;

void RankScores(std::vector<Score>& scores)
{
    std::map<std::string, Score> best;
    for (Score& score : scores)
    {
        auto found = best.find(score.playerID);
        if (found == best.end())
            best.emplace(score.playerID, std::move(score));
        else if (IsBetter(score, found->second))
            found->second = std::move(score);
    }
    scores.clear();
    for (auto& entry : best)
        scores.push_back(std::move(entry.second));
    std::sort(scores.begin(), scores.end(), &IsBetter);
    for (size_t i = 0; i < scores.size(); ++i)
        scores[i].rank = static_cast<int32_t>(i + 1);
}

bool IsInTimeScope(double date, int32_t timeScope, double now)
{
    // The windows reach back from now by 86400 or 604800 seconds and ignore calendar days; any
    // other scope value admits every date.
    switch (timeScope)
    {
    case kTimeScopeToday: return date >= now - kSecondsPerDay;
    case kTimeScopeWeek: return date >= now - 7.0 * kSecondsPerDay;
    default: return true;
    }
}

bool IsValidRange(int32_t start, int32_t length)
{
    return start >= 1 && length >= 1 && length <= kMaxRangeLength;
}
}  // namespace playerservices
