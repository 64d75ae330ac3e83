#pragma once
// The plain records the player services hand out: players, achievement descriptions, the player's
// achievements and scores, and the error a failed request answers with. Texts are UTF-8 as the
// service keeps them; dates are seconds since 1970-01-01 UTC.

#include <cstdint>
#include <string>
#include <vector>

namespace playerservices
{
using Bytes = std::vector<uint8_t>;

// Why a request failed.
struct Error
{
    std::string description;
};

struct Player
{
    std::string alias;
    std::string playerID;
    bool isFriend = false;
};

struct AchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
};

struct Achievement
{
    std::string identifier;
    // Not clamped: what was reported.
    double percentComplete = 0.0;
    bool hidden = false;
    double lastReportedDate = 0.0;
    // Whether the service shows its own banner once the achievement completes.
    bool showsCompletionBanner = false;

    bool IsCompleted() const { return percentComplete >= 100.0; }
};

struct Score
{
    std::string category;
    int64_t value = 0;
    double date = 0.0;
    std::string formattedValue;
    std::string playerID;
    // 1-based place on the board the score was loaded from; 0 for a score not loaded from one.
    int32_t rank = 0;
};

// The kinds of request, for failures and delays that tests script.
enum class Operation
{
    kSignIn,
    kPhoto,
    kFriends,
    kPlayers,
    kDescriptions,
    kDescriptionImage,
    kAchievements,
    kReportAchievement,
    kResetAchievements,
    kReportScore,
    kLoadScores,
};
}  // namespace playerservices
