// The shell's Game Center scores through the script-level classes: reports, the best score of a
// board, board queries with their owners (released ones hear nothing), scores and dates as they
// cross, and the leaderboard screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameCenterCallbackQueue.h"
#include "Classes/Tests/GameCenterShellTest.h"
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/GcLeaderboard.h"
#include "ScriptApi/Platform/LocalPlayer.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/ScoreEntry.h"
#include "ScriptApi/Platform/SocialFacade.h"

namespace gamecenterleaderboardstests
{
using namespace gamecentershelltest;
using namespace ZelvoEngine::SocialPlatforms;
using namespace ZelvoEngine::SocialPlatforms::GameCenter;
using managed::Ref;
using playerservices::Operation;

// The tests write names as UTF-8 literals, while the script classes take managed strings. The way
// back is ToUtf8 on the result.
Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// The facade hands out its service by interface. The cast gives the tests GameCenterPlatform's own
// methods, such as IsBoardLoading and the LoadScores that takes a category and a callback.
Ref<GameCenterPlatform> Platform()
{
    return managed::Cast<GameCenterPlatform>(Ref<managed::Object>(SocialFacade::get_service()));
}

Ref<ScoreBoard> NewBoard(const char* category)
{
    Ref<ScoreBoard> board = managed::Cast<ScoreBoard>(Ref<managed::Object>(SocialFacade::CreateScoreBoard()));
    board->set_category(Text(category));
    return board;
}

Ref<ScoreEntry> Entry(const Ref<RecordArray<IScoreEntry>>& scores, int32_t index)
{
    return managed::Cast<ScoreEntry>(Ref<managed::Object>((*scores)[index]));
}

// Ticks are units of 100 nanoseconds, hence the division by 10,000,000. C++ integer division cuts
// toward zero, so -19,000,000 ticks give -1 and not -2.
int64_t Seconds(const managed::DateTime& date) { return (date.get_Ticks() - managed::DateTime::UnixEpochTicks) / 10000000; }

class GameCenterLeaderboardsTest : public GameCenterShellTest
{
protected:
    // The base constructor has already installed a fresh service, so m_Services is valid here and
    // each test starts from a scripted, successful authentication.
    GameCenterLeaderboardsTest()
    {
        m_Services->ScriptAuthenticated(true);
        SocialFacade::get_localPlayer();
    }
};

// Value and date are checked at both signs. The three scores come back in falling order of value,
// 4294967301, 7, -1, whatever order they were entered in.
TEST_F(GameCenterLeaderboardsTest, ScoresAndDatesCrossAsTheirHalvesAndWholeSeconds)
{
    // 4294967301 is 2^32 + 5, so it needs both 32-bit halves. With the upper half lost it would
    // read 5 and rank below the 7 that is added next.
    SocialFacade::ReportScore(4294967301LL, Text("runs"), Recorder("score"));
    // Settle only brings the service's answer to the main thread and into the callback queue. The
    // recorder hears it when Frame delivers the queue.
    Settle();
    Frame();
    EXPECT_EQ(m_Answers, std::vector<std::string>{"score true"});
    // -1 has every bit set in both halves, so it would show a lower half widened without its sign,
    // as 4294967295. The dates 1.9 and -1.9 must come back as 1 and -1, the fraction dropped
    // toward zero on both sides of the epoch.
    m_Services->ScriptScore(playerservices::Score{"runs", -1, 1.9, "", "G:2", 0});
    m_Services->ScriptScore(playerservices::Score{"runs", 7, -1.9, "", "G:3", 0});
    Ref<ScoreBoard> board = NewBoard("runs");
    // Without the hold, Settle would complete the load and the loading state below could not be
    // observed. The hold must be in place before LoadScores asks.
    m_Services->HoldAnswers(Operation::kLoadScores, true);
    board->LoadScores(Recorder("board"));
    Settle();
    EXPECT_TRUE(Platform()->IsBoardLoading(board));
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kLoadScores));
    Settle();
    Frame();
    EXPECT_EQ(m_Answers.back(), "board true");
    EXPECT_FALSE(Platform()->IsBoardLoading(board));
    Ref<RecordArray<IScoreEntry>> scores = board->get_scores();
    // An assertion that ends the test, because the lines below index the array by position.
    ASSERT_EQ(scores->GetLength(), 3);
    EXPECT_EQ(Entry(scores, 0)->get_value(), 4294967301LL);
    EXPECT_EQ(Entry(scores, 0)->get_rank(), 1);
    EXPECT_EQ(Entry(scores, 0)->get_playerId()->ToUtf8(), "G:1");
    EXPECT_EQ(Entry(scores, 1)->get_value(), 7);
    EXPECT_EQ(Seconds(Entry(scores, 1)->get_date()), -1);
    EXPECT_EQ(Entry(scores, 2)->get_value(), -1);
    EXPECT_EQ(Seconds(Entry(scores, 2)->get_date()), 1);
    EXPECT_EQ(board->get_maxRange(), 3u);
    EXPECT_EQ(board->get_title()->ToUtf8(), "runs");
}

// This LoadScores takes a category and a callback instead of a board. The callback runs during
// Settle without passing through the queue, which is why no Frame is needed and the queued count
// is zero at the end.
TEST_F(GameCenterLeaderboardsTest, TheBestScoreOfABoardAndAFailedLoadWithoutOwner)
{
    m_Services->ScriptScore(playerservices::Score{"runs", 70, 5.0, "", "G:2", 0});
    m_Services->ScriptScore(playerservices::Score{"runs", 90, 5.0, "", "G:3", 0});
    std::vector<Ref<RecordArray<IScoreEntry>>> heard;
    // The callback keeps a reference to the local vector, so both loads have to be settled before
    // the test returns.
    auto record = ScoreEntryCallback::FromCallable(this, [&heard](Ref<RecordArray<IScoreEntry>> scores) { heard.push_back(scores); });
    Platform()->LoadScores(Text("runs"), record);
    Settle();
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_EQ(heard[0]->GetLength(), 1);
    EXPECT_EQ(Entry(heard[0], 0)->get_value(), 90);
    // The best score is a query over the single rank 1, so of 70 and 90 only the 90 crosses.
    EXPECT_EQ(m_Services->GetRequests().back(), "load scores runs scope 0 time 2 range 1,1");

    // A failed load still calls back with an array of one entry, but that entry holds value 0 and
    // a null category. The length alone therefore doesn't tell a failure from a success.
    m_Services->ScriptFailure(Operation::kLoadScores, "offline");
    Platform()->LoadScores(Text("runs"), record);
    Settle();
    ASSERT_EQ(heard.size(), 2u);
    ASSERT_EQ(heard[1]->GetLength(), 1) << "as long as the service's scores";
    EXPECT_EQ(Entry(heard[1], 0)->get_value(), 0);
    EXPECT_TRUE(Entry(heard[1], 0)->get_category().IsNull());
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0);
}

// Once a board names players, its playerScope and its range of 5, 50 have no effect on the
// request, which goes out with range 1,10. The time scope is still passed on, as both rounds show.
TEST_F(GameCenterLeaderboardsTest, PlayersOfABoardAreLoadedOverRanksOneToTenOfEverybody)
{
    for (BoardTimeScope timeScope : {BoardTimeScope::Today, BoardTimeScope::AllTime})
    {
        Ref<ScoreBoard> board = NewBoard("runs");
        board->playerIds = GameCenterPlatform::StringArray::New(2);
        (*board->playerIds)[0] = Text("G:2");
        (*board->playerIds)[1] = Text("G:3");
        board->timeScope = timeScope;
        board->playerScope = PlayerScope::FriendsOnly;
        board->range = ScoreRange{5, 50};
        board->LoadScores(Recorder("board"));
        Settle();
        EXPECT_EQ(m_Services->GetRequests().back(),
                  "load scores runs players G:2,G:3 time " + std::to_string(static_cast<int>(timeScope)) + " range 1,10");
        // Each round leaves one queued callback, so one Frame per round is enough for the two
        // answers expected at the end.
        Frame();
    }
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"board true", "board true"}));
}

// The refusal travels the same way as a success, through Settle and Frame, and reaches the
// completion as false.
TEST_F(GameCenterLeaderboardsTest, ARangeTheServiceRefusesIsAFailedLoad)
{
    Ref<ScoreBoard> board = NewBoard("runs");
    board->range = ScoreRange{-3, 1000000};
    board->LoadScores(Recorder("board"));
    Settle();
    Frame();
    EXPECT_EQ(m_Answers, std::vector<std::string>{"board false"});
}

TEST_F(GameCenterLeaderboardsTest, AReleasedQueryHearsNothingOfItsLoad)
{
    m_Services->ScriptScore(playerservices::Score{"runs", 70, 5.0, "", "G:2", 0});
    // Holding the answer opens the gap between request and reply in which the query can be
    // disposed. Disposing after the release would test nothing, since the answer could already
    // have arrived.
    m_Services->HoldAnswers(Operation::kLoadScores, true);
    Ref<ScoreBoard> board = NewBoard("runs");
    board->LoadScores(Recorder("board"));
    Settle();
    // The fixture resets the platform's static state before each test, so the first item of the
    // list is the query this board has just started.
    Ref<GcLeaderboard> query = GameCenterPlatform::m_GcBoards->get_Item(0);
    query->Dispose();
    EXPECT_EQ(query->m_InternalLeaderboard, nullptr);
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kLoadScores));
    Settle();
    // The count is read without a Frame before it: a zero shows that the answer was dropped before
    // it was queued, not that it is still waiting for delivery.
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0);
    // The service does hold a score of 70 for this board, so a length of zero shows that the late
    // answer didn't fill it.
    EXPECT_EQ(board->get_scores()->GetLength(), 0);
    EXPECT_TRUE(m_Answers.empty());
}

TEST_F(GameCenterLeaderboardsTest, TheLeaderboardScreenIsPresentedWithOrWithoutABoardAndDoneDismissesIt)
{
    SocialFacade::ShowLeaderboardUI();
    // The cast gives null both when nothing is presented and when the presented controller is of
    // another kind. The assertion after it stops the test before the pointer is used.
    auto* screen = dynamic_cast<playerservices::LeaderboardScreen*>(m_Presenter.GetPresentedViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->HasCategory());
    EXPECT_EQ(screen->GetTimeScope(), 2) << "untouched without a board";
    screen->Done();
    EXPECT_EQ(m_Presenter.GetPresentedViewController(), nullptr);
    Settle();

    // The named board carries its time scope along: Week arrives as 1, which differs from the 2
    // seen without a board.
    GameCenterPlatform::ShowSpecificLeaderboardUI(Text("runs"), BoardTimeScope::Week);
    screen = dynamic_cast<playerservices::LeaderboardScreen*>(m_Presenter.GetPresentedViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCategory(), "runs");
    EXPECT_EQ(screen->GetTimeScope(), 1);
    screen->Done();
    EXPECT_EQ(m_Presenter.GetPresentedViewController(), nullptr);
}
}  // namespace gamecenterleaderboardstests
