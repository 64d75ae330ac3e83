// The local player services: sign-in as scripted, answers on the worker thread in request order,
// scripted failures and held answers, what two services on one store file see of each other, and
// how boards rank, filter and cut their scores.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/PlayerServices/PlayerServices.h"
#include "Platform/PlayerServices/ServiceLog.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/ViewController.h"
#include "TestSupport/TempDirectory.h"

namespace playerservicestests
{
using namespace playerservices;

constexpr double kNow = 1000000.0;

class PlayerServicesTest : public ::testing::Test
{
protected:
    Settings MakeSettings()
    {
        Settings settings;
        settings.alias = "Ada";
        settings.playerID = "G:1";
        settings.storePath = m_Folder.File("store.json");
        settings.clock = [this] { return m_Now; };
        return settings;
    }

    // A service whose player has signed in.
    std::unique_ptr<PlayerServices> SignedIn()
    {
        auto services = std::make_unique<PlayerServices>(MakeSettings());
        services->SetAuthenticateHandler([](uikit::ViewController*, const Error*) {});
        services->WaitUntilIdle();
        EXPECT_TRUE(services->IsAuthenticated());
        return services;
    }

    // The error text of a completion, "" for success.
    static std::string Complete(PlayerServices& services, const std::function<void(PlayerServices::CompletionHandler)>& request)
    {
        std::optional<std::string> outcome;
        request([&](const Error* error) { outcome = error != nullptr ? error->description : ""; });
        services.WaitUntilIdle();
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or("(no answer)");
    }

    static ScoreLoadResult Load(PlayerServices& services, std::shared_ptr<Leaderboard> board, std::string* error = nullptr)
    {
        ScoreLoadResult loaded;
        services.LoadScores(board, [&](const ScoreLoadResult& result, const Error* failure) {
            loaded = result;
            if (error != nullptr)
                *error = failure != nullptr ? failure->description : "";
        });
        services.WaitUntilIdle();
        EXPECT_FALSE(board->IsLoading());
        return loaded;
    }

    testsupport::TempDirectory m_Folder;
    double m_Now = kNow;
};

TEST_F(PlayerServicesTest, SignsInAtOnceOnTheWorkerThread)
{
    PlayerServices services(MakeSettings());
    EXPECT_FALSE(services.IsAuthenticated());
    std::thread::id answeredOn;
    int calls = 0;
    services.SetAuthenticateHandler([&](uikit::ViewController* screen, const Error* error) {
        answeredOn = std::this_thread::get_id();
        ++calls;
        EXPECT_EQ(screen, nullptr);
        EXPECT_EQ(error, nullptr);
    });
    services.WaitUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_TRUE(services.IsAuthenticated());
    EXPECT_EQ(services.GetAlias(), "Ada");
    EXPECT_EQ(services.GetPlayerID(), "G:1");
    EXPECT_FALSE(services.IsUnderage());
}

TEST_F(PlayerServicesTest, SignInThroughTheScreenEndsWhenTheScreenEnds)
{
    for (bool done : {true, false})
    {
        SCOPED_TRACE(done ? "done" : "cancelled");
        PlayerServices services(MakeSettings());
        services.ScriptSignIn(PlayerServices::SignInMode::kThroughScreen);
        std::vector<std::string> calls;
        std::mutex mutex;
        services.SetAuthenticateHandler([&](uikit::ViewController* screen, const Error* error) {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(std::string(screen != nullptr ? "screen" : "no screen") + (error != nullptr ? " error" : ""));
        });
        services.WaitUntilIdle();
        ASSERT_NE(services.GetSignInScreen(), nullptr);
        EXPECT_FALSE(services.IsAuthenticated());

        uikit::ViewController presenter;
        presenter.PresentViewController(services.GetSignInScreen(), true);
        if (done)
            services.GetSignInScreen()->GetDoneButton().SendActions(uikit::kControlEventTouchUpInside);
        else
            services.GetSignInScreen()->Cancel();
        services.WaitUntilIdle();
        EXPECT_EQ(presenter.GetPresentedViewController(), nullptr);
        EXPECT_EQ(services.IsAuthenticated(), done);
        EXPECT_EQ(calls, (std::vector<std::string>{"screen", done ? "no screen" : "no screen error"}));
    }
}

TEST_F(PlayerServicesTest, ScriptedFailuresComeInTurnAndRequestsNeedASignedInPlayer)
{
    PlayerServices services(MakeSettings());
    EXPECT_EQ(Complete(services, [&](auto done) { services.ReportScore("board", 5, done); }),
              "The local player has not signed in");
    services.ScriptSignIn(PlayerServices::SignInMode::kFails);
    std::optional<std::string> signIn;
    services.SetAuthenticateHandler([&](uikit::ViewController*, const Error* error) {
        signIn = error != nullptr ? error->description : "";
    });
    services.WaitUntilIdle();
    EXPECT_EQ(signIn, "The sign-in failed");
    EXPECT_FALSE(services.IsAuthenticated());

    services.ScriptAuthenticated(true);
    services.ScriptFailure(Operation::kReportScore, "offline", 2);
    EXPECT_EQ(Complete(services, [&](auto done) { services.ReportScore("board", 5, done); }), "offline");
    EXPECT_EQ(Complete(services, [&](auto done) { services.ReportScore("board", 5, done); }), "offline");
    EXPECT_EQ(Complete(services, [&](auto done) { services.ReportScore("board", 5, done); }), "");
    EXPECT_EQ(Complete(services, [&](auto done) { services.ReportScore("\xff", 5, done); }),
              "The board category is not valid");
    EXPECT_EQ(services.GetRequests(),
              (std::vector<std::string>{"report score board 5", "sign in", "report score board 5", "report score board 5",
                                        "report score board 5", "report score \xff 5"}));
}

TEST_F(PlayerServicesTest, HeldAnswersWaitAndGoOutInTheOrderReleased)
{
    auto services = SignedIn();
    services->ScriptPhoto("a", Bytes{1});
    services->ScriptPhoto("b", Bytes{2});
    services->HoldAnswers(Operation::kPhoto, true);
    std::vector<std::string> answers;
    std::mutex mutex;
    for (const char* player : {"a", "b", "c"})
        services->LoadPhoto(player, [&, player](const Bytes* photo, const Error* error) {
            std::lock_guard<std::mutex> lock(mutex);
            answers.push_back(std::string(player) + (photo != nullptr ? " photo" : "") + (error != nullptr ? " error" : ""));
        });
    services->WaitUntilIdle();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(services->GetHeldCount(Operation::kPhoto), 3);
    EXPECT_TRUE(services->ReleaseHeld(Operation::kPhoto, "c"));
    EXPECT_TRUE(services->ReleaseHeld(Operation::kPhoto));
    EXPECT_FALSE(services->ReleaseHeld(Operation::kPhoto, "a"));
    services->WaitUntilIdle();
    services->HoldAnswers(Operation::kPhoto, false);
    EXPECT_TRUE(services->ReleaseHeld(Operation::kPhoto));
    services->WaitUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"c error", "a photo", "b photo"}));
}

// Stepped, nothing is answered between the caller's waits, however long the worker is left; each
// wait gives all that was asked before it, in order; a stepped service going away still answers.
TEST_F(PlayerServicesTest, SteppedAnswersComeOnlyWhileTheCallerWaits)
{
    std::vector<std::string> answers;
    std::mutex mutex;
    const auto heard = [&](const std::string& answer) {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back(answer);
    };
    const auto heardSoFar = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return answers;
    };
    {
        PlayerServices services(MakeSettings());
        services.SetAnswersStepped(true);
        services.SetAuthenticateHandler([&](uikit::ViewController*, const Error*) { heard("signed in"); });
        services.ReportAchievement(Achievement{"first", 100.0}, [&](const Error* error) { heard(error ? "refused" : "reported"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(heardSoFar().empty());
        EXPECT_FALSE(services.IsAuthenticated());

        services.WaitUntilIdle();
        EXPECT_EQ(heardSoFar(), (std::vector<std::string>{"signed in", "reported"}));
        services.ReportScore("board", 5, [&](const Error* error) { heard(error ? "score refused" : "score kept"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(heardSoFar().size(), 2u);
    }
    EXPECT_EQ(heardSoFar().back(), "score kept") << "answered as the service went away";
}

TEST_F(PlayerServicesTest, PlayersAndFriendsAreThoseTheServiceKnows)
{
    auto services = SignedIn();
    services->ScriptPlayer(Player{"Bea", "G:2", false});
    services->ScriptPlayer(Player{"Cy", "G:3", false});
    services->ScriptFriends({"G:3"});
    std::vector<std::string> friends;
    services->LoadFriends([&](const std::vector<std::string>* identifiers, const Error*) { friends = *identifiers; });
    std::vector<Player> players;
    services->LoadPlayers({"G:3", "nobody", "G:1", "G:2"},
                          [&](const std::vector<Player>* found, const Error*) { players = *found; });
    services->WaitUntilIdle();
    EXPECT_EQ(friends, std::vector<std::string>{"G:3"});
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].alias, "Cy");
    EXPECT_TRUE(players[0].isFriend);
    EXPECT_EQ(players[1].alias, "Ada");
    EXPECT_FALSE(players[2].isFriend);
}

TEST_F(PlayerServicesTest, AchievementsKeepTheirBestProgressAcrossStartsUntilReset)
{
    {
        auto services = SignedIn();
        services->ScriptDescriptions({AchievementDescription{"first", "First", "", "", true, 10}});
        Achievement report;
        report.identifier = "first";
        report.percentComplete = 150.0;
        EXPECT_EQ(Complete(*services, [&](auto done) { services->ReportAchievement(report, done); }), "");
        report.percentComplete = 20.0;
        m_Now = kNow + 5;
        EXPECT_EQ(Complete(*services, [&](auto done) { services->ReportAchievement(report, done); }), "");
        EXPECT_EQ(services->GetRequests().back(), "report achievement first 20");
    }
    auto services = SignedIn();
    std::vector<Achievement> achievements;
    services->LoadAchievements([&](const std::vector<Achievement>* loaded, const Error*) { achievements = *loaded; });
    services->WaitUntilIdle();
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].percentComplete, 150.0);
    EXPECT_TRUE(achievements[0].IsCompleted());
    EXPECT_EQ(achievements[0].lastReportedDate, kNow + 5);

    EXPECT_EQ(Complete(*services, [&](auto done) { services->ResetAchievements(done); }), "");
    services->LoadAchievements([&](const std::vector<Achievement>* loaded, const Error*) { achievements = *loaded; });
    services->WaitUntilIdle();
    EXPECT_TRUE(achievements.empty());
}

TEST_F(PlayerServicesTest, BoardsRankFilterAndCutTheirScores)
{
    auto services = SignedIn();
    EXPECT_EQ(Complete(*services, [&](auto done) { services->ReportScore("board", 50, done); }), "");
    EXPECT_EQ(Complete(*services, [&](auto done) { services->ReportScore("board", 40, done); }), "");
    services->ScriptFriends({"G:2"});
    services->ScriptScore(Score{"board", 70, kNow - 100, "", "G:2", 0});
    services->ScriptScore(Score{"board", 90, kNow - 3 * 86400, "", "G:3", 0});
    services->ScriptScore(Score{"board", 80, kNow - 10 * 86400, "", "G:4", 0});
    services->ScriptScore(Score{"other", 999, kNow, "", "G:5", 0});
    services->ScriptBoardTitle("board", "Best runs");

    auto board = std::make_shared<Leaderboard>();
    board->category = "board";
    ScoreLoadResult all = Load(*services, board);
    ASSERT_EQ(all.scores.size(), 4u);
    EXPECT_EQ(all.scores[0].playerID, "G:3");
    EXPECT_EQ(all.scores[3].playerID, "G:1");
    EXPECT_EQ(all.scores[3].value, 50);
    EXPECT_EQ(all.scores[3].rank, 4);
    EXPECT_EQ(all.scores[3].formattedValue, "50");
    EXPECT_EQ(all.maxRange, 4u);
    EXPECT_EQ(all.title, "Best runs");
    ASSERT_TRUE(all.localPlayerScore.has_value());
    EXPECT_EQ(all.localPlayerScore->rank, 4);

    board->rangeStart = 2;
    board->rangeLength = 1;
    ScoreLoadResult cut = Load(*services, board);
    ASSERT_EQ(cut.scores.size(), 1u);
    EXPECT_EQ(cut.scores[0].playerID, "G:4");
    EXPECT_EQ(cut.localPlayerScore->rank, 4);

    board->rangeStart = 1;
    board->rangeLength = 10;
    board->timeScope = kTimeScopeWeek;
    board->playerScope = kPlayerScopeFriendsOnly;
    ScoreLoadResult friends = Load(*services, board);
    ASSERT_EQ(friends.scores.size(), 2u);
    EXPECT_EQ(friends.scores[0].playerID, "G:2");
    EXPECT_EQ(friends.maxRange, 2u);

    auto some = std::make_shared<Leaderboard>(std::vector<std::string>{"G:4", "G:5"});
    some->category = "board";
    ScoreLoadResult chosen = Load(*services, some);
    ASSERT_EQ(chosen.scores.size(), 1u);
    EXPECT_EQ(chosen.scores[0].playerID, "G:4");
    EXPECT_FALSE(chosen.localPlayerScore.has_value());

    for (auto [start, length] : std::vector<std::pair<int, int>>{{0, 10}, {1, 0}, {1, -5}, {-3, 10}, {1, 101}})
    {
        board->rangeStart = start;
        board->rangeLength = length;
        std::string error;
        EXPECT_TRUE(Load(*services, board, &error).scores.empty());
        EXPECT_EQ(error, "The board category or range is not valid");
    }
}

TEST_F(PlayerServicesTest, AScriptedScoreFailureStillCarriesTheBoardsScores)
{
    auto services = SignedIn();
    services->ScriptScore(Score{"board", 70, kNow, "", "G:2", 0});
    services->ScriptFailure(Operation::kLoadScores, "lost");
    auto board = std::make_shared<Leaderboard>();
    board->category = "board";
    std::string error;
    EXPECT_EQ(Load(*services, board, &error).scores.size(), 1u);
    EXPECT_EQ(error, "lost");
}

TEST_F(PlayerServicesTest, TheProcessServiceIsMadeOnceOrLeftAbsent)
{
    const std::string home = uikit::GetApplicationHome();
    uikit::SetApplicationHome(m_Folder.Path());
    ResetPlayerServices();
    PlayerServices* first = GetPlayerServices();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetPlayerServices(), first);
    EXPECT_EQ(first->GetStorePath(), DefaultStorePath());
    InstallPlayerServices(nullptr);
    EXPECT_EQ(GetPlayerServices(), nullptr);
    InstallPlayerServices(std::make_unique<PlayerServices>(MakeSettings()));
    ASSERT_NE(GetPlayerServices(), nullptr);
    EXPECT_EQ(GetPlayerServices()->GetPlayerID(), "G:1");
    ResetPlayerServices();
    uikit::SetApplicationHome(home);
}
}  // namespace playerservicestests
