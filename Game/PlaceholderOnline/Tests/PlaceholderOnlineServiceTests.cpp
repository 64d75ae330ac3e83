// The placeholder online service: everything answers before the call returns; signed out, the
// lists and the board first answer with nothing or an error; an unlock answers once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/PlaceholderOnline/PlaceholderOnlineService.h"

namespace placeholderonlinetests
{
using namespace placeholderonline;

// The callbacks append to vectors, so the test pins down both the number of answers and their
// order; a variable that is overwritten would hide the first answer behind the second.
TEST(PlaceholderOnlineService, SignedOutListsCallBackWithNothingThenTheData)
{
    PlaceholderOnlineService service;
    std::vector<std::shared_ptr<PlaceholderAchievementsResult>> achievements;
    service.GetAchievements([&](const auto& result) { achievements.push_back(result); }, 0, 100);
    // ASSERT rather than EXPECT, because the lines below index both elements and would read past
    // the end of a shorter vector.
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0], nullptr);
    ASSERT_TRUE(achievements[1]);
    ASSERT_EQ(achievements[1]->Achievements.size(), 1u);
    EXPECT_EQ(achievements[1]->Achievements[0]->Id, 1);
    EXPECT_EQ(achievements[1]->Achievements[0]->Points, 10);
    EXPECT_FALSE(achievements[1]->Achievements[0]->IsUnlocked);

    std::vector<std::shared_ptr<PlaceholderLeaderboardsResult>> boards;
    service.GetLeaderboards([&](const auto& result) { boards.push_back(result); });
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0], nullptr);
    ASSERT_EQ(boards[1]->Leaderboards.size(), 1u);

    std::vector<std::shared_ptr<PlaceholderLeaderboardResult>> board;
    service.GetLeaderboard(boards[1]->Leaderboards[0], [&](const auto& result) { board.push_back(result); }, 0, 100);
    ASSERT_EQ(board.size(), 2u);
    // Unlike the two lists, the board's first answer is not null: it is a result with Error set
    // and Leaderboard empty, so a callback must look at which member is filled before it uses the
    // board.
    ASSERT_TRUE(board[0]->Error);
    EXPECT_EQ(board[0]->Error->Kind, 1);
    EXPECT_NE(board[0]->Error->Message.find(PlaceholderOnlineService::kBoardName), std::string::npos);
    EXPECT_FALSE(board[0]->Leaderboard);
    ASSERT_TRUE(board[1]->Leaderboard);
    EXPECT_EQ(board[1]->Leaderboard->Info, boards[1]->Leaderboards[0]);
    EXPECT_FALSE(board[1]->Leaderboard->HasMore);
}

TEST(PlaceholderOnlineService, SignInHoldsAndListsAnswerOnce)
{
    PlaceholderOnlineService service;
    EXPECT_EQ(service.get_State(), 0);
    EXPECT_TRUE(service.get_Gamertag().empty());
    bool signedIn = false;
    // The flag is read straight after the call with no waiting, so this also fails if SignIn
    // answers later.
    service.SignIn([&](const auto& result) { signedIn = result->Succeeded; });
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(service.get_State(), 1);
    EXPECT_EQ(service.get_Gamertag(), PlaceholderOnlineService::kGamertag);
    int answers = 0;
    // A result adds 1 and a null adds 100, so a total of 2 after both calls means one non-null
    // answer each. The signed-out pair of a null and a result would add 101 per call.
    service.GetAchievements([&](const auto& result) { answers += result ? 1 : 100; }, 0, 100);
    service.GetLeaderboards([&](const auto& result) { answers += result ? 1 : 100; });
    EXPECT_EQ(answers, 2);
}

TEST(PlaceholderOnlineService, TheBoardsScoresRiseWithTheRank)
{
    PlaceholderOnlineService service;
    service.SignIn([](const auto&) {});
    std::shared_ptr<PlaceholderLeaderboard> board;
    // The info is freshly made, not taken from GetLeaderboards, so the board must come back for an
    // info the service never listed. The lambda overwrites board, so the last answer's board is
    // the one checked.
    service.GetLeaderboard(std::make_shared<PlaceholderLeaderboardInfo>(), [&](const auto& result) { board = result->Leaderboard; }, 0, 100);
    ASSERT_TRUE(board);
    // Scores are compared as text in row order: row 0 must have rank 1 and "2908", row 4 rank 5
    // and "19615".
    const char* expected[] = {"2908", "9610", "12634", "17672", "19615"};
    ASSERT_EQ(board->Rows.size(), 5u);
    for (size_t i = 0; i < board->Rows.size(); ++i)
    {
        EXPECT_EQ(board->Rows[i].Rank, int32_t(i + 1));
        EXPECT_EQ(board->Rows[i].ScoreText, expected[i]);
    }
    EXPECT_EQ(board->Rows[0].PlayerName, PlaceholderOnlineService::kFirstPlayerName);
}

// A refused unlock is one answer, false; never a false followed by a true.
TEST(PlaceholderOnlineService, UnlockAnswersOnceAndOnlyTrueWhenItUnlocks)
{
    PlaceholderOnlineService service;
    auto locked = std::make_shared<PlaceholderAchievement>();
    auto unlocked = std::make_shared<PlaceholderAchievement>();
    unlocked->IsUnlocked = true;
    // Gathers every answer of one unlock call. Comparing the whole vector with a one-element
    // vector catches a wrong value and also a second answer, since {false, true} does not equal
    // {false}.
    auto answers = [&](const std::shared_ptr<PlaceholderAchievement>& achievement) {
        std::vector<bool> heard;
        service.UnlockAchievement(achievement, [&](const auto& result) { heard.push_back(result->Succeeded); });
        return heard;
    };
    // The same locked achievement is tried again after signing in, so this refused call must leave
    // it locked or the last check fails.
    EXPECT_EQ(answers(locked), std::vector<bool>{false}) << "signed out";
    service.SignIn([](const auto&) {});
    EXPECT_EQ(answers(unlocked), std::vector<bool>{false}) << "already unlocked";
    EXPECT_EQ(answers(locked), std::vector<bool>{true});
}

TEST(PlaceholderOnlineService, ScoresAndPrivilegesAnswerAtOnce)
{
    PlaceholderOnlineService service;
    bool submitted = false;
    // Signed out and with a null first argument, the submission still has to report success.
    service.SubmitScore(nullptr, 12.5, [&](const auto& result) { submitted = result->Succeeded; });
    EXPECT_TRUE(submitted);
    // Starts at a value other than the expected 1, so a callback that never runs is noticed.
    int privilege = -1;
    service.QueryPrivilege([&](PlaceholderPrivilege value) { privilege = static_cast<int>(value); });
    EXPECT_EQ(privilege, 1);
}
}  // namespace placeholderonlinetests
