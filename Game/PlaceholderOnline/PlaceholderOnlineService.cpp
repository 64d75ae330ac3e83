/*
 * Builds each answer on the spot from constants and a fixed table and hands it to the callback
 * before returning. SignIn sets the state that the other calls test. Callbacks are invoked
 * unchecked, so an empty one throws std::bad_function_call. A callback given to one of the reading
 * calls while signed out must cope with being run twice, the first time without data.
 */
#include "Game/PlaceholderOnline/PlaceholderOnlineService.h"

#include <cstdio>

namespace placeholderonline
{
namespace
{
struct FixedRow
{
    int32_t rank;
    const char* player;
    float score;
};

// Rows stand in rank order with rising scores, so the lowest score, 2908, has rank 1.
const FixedRow kFixedRows[] = {
    {1, PlaceholderOnlineService::kFirstPlayerName, 2908.0f},  {2, PlaceholderOnlineService::kOtherPlayerName, 9610.0f},
    {3, PlaceholderOnlineService::kOtherPlayerName, 12634.0f}, {4, PlaceholderOnlineService::kOtherPlayerName, 17672.0f},
    {5, PlaceholderOnlineService::kOtherPlayerName, 19615.0f},
};

// A float as its shortest round-trip text ("2908", "12634.5").
std::string ScoreText(float score)
{
    char text[32];
    // Nine significant digits are enough to read any float back unchanged, and %g drops trailing
    // zeros. The text is not always the shortest one: 0.1f gives "0.100000001". The longest result
    // fits well within 32 characters.
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(score));
    return text;
}
}  // namespace

void PlaceholderOnlineService::SignIn(const Callback<PlaceholderSignInResult>& callback)
{
    // State and gamertag are set before the callback runs, so a call made from inside it already
    // counts as signed in.
    m_State = static_cast<int32_t>(PlaceholderSignInState::SignedIn);
    m_Gamertag = kGamertag;
    auto result = std::make_shared<PlaceholderSignInResult>();
    result->Succeeded = true;
    callback(result);
}

void PlaceholderOnlineService::GetAchievements(const Callback<PlaceholderAchievementsResult>& callback, int32_t,
                                               int32_t)
{
    // The null answer does not end the call; the full result below follows it.
    if (!SignedIn())
        callback(nullptr);
    // A new object is made at each call with IsUnlocked false, so a flag set on an earlier one
    // does not carry over. The skip and count arguments are ignored.
    auto achievement = std::make_shared<PlaceholderAchievement>();
    achievement->Id = 1;
    achievement->Name = kAchievementName;
    achievement->UnlockedDescription = kAchievementDescription;
    achievement->LockedDescription = kAchievementDescription;
    achievement->Points = 10;
    auto result = std::make_shared<PlaceholderAchievementsResult>();
    result->Achievements.push_back(achievement);
    callback(result);
}

void PlaceholderOnlineService::UnlockAchievement(const std::shared_ptr<PlaceholderAchievement>& achievement,
                                                 const Callback<PlaceholderUnlockResult>& callback)
{
    auto result = std::make_shared<PlaceholderUnlockResult>();
    // The null test stands before the flag is read, so a null achievement gives a failed result.
    result->Succeeded = SignedIn() && achievement && !achievement->IsUnlocked;
    callback(result);
}

void PlaceholderOnlineService::GetLeaderboards(const Callback<PlaceholderLeaderboardsResult>& callback)
{
    if (!SignedIn())
        callback(nullptr);
    auto info = std::make_shared<PlaceholderLeaderboardInfo>();
    info->Id = 1;
    info->Name = kBoardName;
    info->DisplayName = kBoardDisplayName;
    auto result = std::make_shared<PlaceholderLeaderboardsResult>();
    result->Leaderboards.push_back(info);
    callback(result);
}

void PlaceholderOnlineService::GetLeaderboard(const std::shared_ptr<PlaceholderLeaderboardInfo>& info,
                                              const Callback<PlaceholderLeaderboardResult>& callback, int32_t, int32_t)
{
    // The failed result carries an error and a null Leaderboard. A null info puts an empty name
    // into the message, and snprintf cuts a message longer than 255 characters.
    if (!SignedIn())
    {
        auto failed = std::make_shared<PlaceholderLeaderboardResult>();
        failed->Error = std::make_shared<PlaceholderError>();
        failed->Error->Kind = static_cast<int32_t>(PlaceholderErrorKind::NotSignedIn);
        char message[256];
        std::snprintf(message, sizeof(message), kNotSignedInFormat, info ? info->Name.c_str() : "");
        failed->Error->Message = message;
        callback(failed);
    }
    auto board = std::make_shared<PlaceholderLeaderboard>();
    board->Name = kBoardName;
    // This is the caller's own object, possibly null, whereas the name and rows are the same
    // whichever board was asked for.
    board->Info = info;
    for (const FixedRow& row : kFixedRows)
        board->Rows.push_back({row.rank, row.player, ScoreText(row.score)});
    auto result = std::make_shared<PlaceholderLeaderboardResult>();
    result->Leaderboard = board;
    callback(result);
}

// Succeeds even when signed out. The score is dropped, so later leaderboard answers do not change.
void PlaceholderOnlineService::SubmitScore(const std::shared_ptr<PlaceholderLeaderboardInfo>&, double,
                                           const Callback<PlaceholderSubmitScoreResult>& callback)
{
    auto result = std::make_shared<PlaceholderSubmitScoreResult>();
    result->Succeeded = true;
    callback(result);
}

// The answer does not depend on the sign-in state.
void PlaceholderOnlineService::QueryPrivilege(const PrivilegeCallback& callback)
{
    callback(PlaceholderPrivilege::Allowed);
}
}  // namespace placeholderonline
