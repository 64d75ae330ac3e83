/*
 * Plain records whose defaults describe an empty, locked or signed-out state, so a maker fills in
 * only what differs.
 */
#pragma once
// The data the placeholder online service hands out: achievements, leaderboards and their rows,
// and the error a result may carry.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace placeholderonline
{
struct PlaceholderAchievement
{
    int32_t Id = 0;
    std::string Name;
    std::string UnlockedDescription;
    std::string LockedDescription;
    int32_t Points = 0;
    bool IsUnlocked = false;
    bool SecondFlag = false;
};

struct PlaceholderLeaderboardRow
{
    int32_t Rank = 0;
    std::string PlayerName;
    // Already formatted as text, so comparing two of these compares characters, not amounts.
    std::string ScoreText;
};

struct PlaceholderLeaderboardInfo
{
    int32_t Id = 0;
    std::string Name;
    std::string DisplayName;
};

struct PlaceholderLeaderboard
{
    std::string Name;
    // Shared with whoever supplied it, so changes are seen on both sides; it may be null.
    std::shared_ptr<PlaceholderLeaderboardInfo> Info;
    std::vector<PlaceholderLeaderboardRow> Rows;
    bool HasMore = false;
};

struct PlaceholderError
{
    int32_t Code = 0;
    std::string Message;
    // Holds a PlaceholderErrorKind as a plain integer, so it needs a cast both ways.
    int32_t Kind = 0;
};

enum class PlaceholderSignInState : int32_t
{
    // Zero matches the service's initial state, which is why a new service is signed out.
    SignedOut = 0,
    SignedIn = 1,
};

enum class PlaceholderErrorKind : int32_t
{
    None = 0,
    NotSignedIn = 1,
};

enum class PlaceholderPrivilege : int32_t
{
    Denied = 0,
    Allowed = 1,
};

enum class PlaceholderAchievementKind : int32_t
{
    Standard = 0,
    Challenge = 1,
};
}  // namespace placeholderonline
