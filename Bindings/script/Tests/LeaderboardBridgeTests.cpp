// Svc.Leaderboard/Score, Svc.Leaderboard/Result and Svc.ServiceLeaderboard at the script level:
// the score's properties, comparisons, hash and JSON forms (bad text included), the result's
// borrowed score, and submissions and fetches against the fake's leaderboard service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bindings/generated/script/Leaderboard.h"
#include "Bindings/generated/script/LeaderboardResults.h"
#include "Bindings/generated/script/ServiceLeaderboard.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"

namespace leaderboardbridgetests {

using accounttest::Text;
using accounttest::Utf8;
using containertest::Thrown;
using managed::New;
using managed::Ref;
using Score = Svc::Leaderboard_Score;
constexpr const char* kNullScore = "svc::Leaderboard::Score const & type is null";

Ref<Score> ScoreOf(int64_t points, const std::string& level = "", const std::string& account = "") {
    Ref<Score> score = New<Score>(Text(level), Text(account));
    score->setPoints(points);
    return score;
}

class LeaderboardRecords : public containertest::ContainerTest {};

TEST_F(LeaderboardRecords, PropertiesAreReplacedByKeyAndANullValueStoresNothing) {
    Ref<Score> score = New<Score>();
    EXPECT_EQ(Utf8(score->getProperty(Text("absent"))), "");
    EXPECT_FALSE(score->hasProperty(Text("absent")));
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());

    score->setProperty(Text("car"), Text("red"));
    score->setProperty(Text("car"), Text("blue"));
    EXPECT_EQ(Utf8(score->getProperty(Text("car"))), "blue");
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { score->setProperty(Text("wheel"), {}); }), "null string"));
    EXPECT_FALSE(score->hasProperty(Text("wheel")));
    EXPECT_EQ(score->getProperties()->get_Count(), 1);
    score->Dispose();
}

TEST_F(LeaderboardRecords, ScoresCompareAndHashByPointsAlone) {
    Ref<Score> a = ScoreOf(10, "one", "x");
    Ref<Score> b = ScoreOf(10, "two", "y");
    EXPECT_TRUE(Score::op_Equality(a, b));
    EXPECT_FALSE(Score::op_Inequality(a, b));
    EXPECT_TRUE(a->Equals(b.Get()));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode()) << "equal scores hash alike";
    EXPECT_TRUE(Score::op_LessThan(ScoreOf(-1), ScoreOf(0)));
    EXPECT_TRUE(Score::op_GreaterThanOrEqual(ScoreOf(int64_t{1} << 40), ScoreOf(3)));
    EXPECT_NE(ScoreOf(int64_t{1} << 40)->GetHashCode(), ScoreOf(0)->GetHashCode());
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_TRUE(containertest::IsExactly<managed::InvalidCastException>(Thrown([&] { a->Equals(Text("10").Get()); })));
}

TEST_F(LeaderboardRecords, MissingOperandsAreEqualOnlyToEachOtherAndCannotBeOrdered) {
    Ref<Score> none;
    EXPECT_TRUE(Score::op_Equality(none, none));
    EXPECT_FALSE(Score::op_Equality(ScoreOf(1), none));
    EXPECT_TRUE(Score::op_Inequality(none, ScoreOf(1)));
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { Score::op_LessThan(ScoreOf(1), none); }), kNullScore));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { Score::op_GreaterThan(none, ScoreOf(1)); }), kNullScore));
}

TEST_F(LeaderboardRecords, ANewScoreWritesAllFourMembersAndTheTextReadsBack) {
    util::JSON written;
    written.parse(Utf8(New<Score>()->toJson()));
    EXPECT_TRUE(written.getObject("properties").empty());
    EXPECT_EQ(written.getLong("points"), -1);
    EXPECT_EQ(written.getString("accountId"), "");
    EXPECT_EQ(written.getString("level"), "");

    Ref<Score> score = ScoreOf(1234, "demo", "äccount");
    score->setProperty(Text("car"), Text("red"));
    Ref<Score> read = Score::fromJson(score->toJson());
    ASSERT_FALSE(read.IsNull());
    EXPECT_TRUE(read->OwnsNative());
    EXPECT_EQ(Utf8(read->getLevel()), "demo");
    EXPECT_EQ(Utf8(read->getAccountId()), "äccount");
    EXPECT_EQ(read->getPoints(), 1234);
    EXPECT_EQ(Utf8(read->getProperty(Text("car"))), "red");
    EXPECT_EQ(read->getProperties()->get_Count(), 1);
    read->Dispose();
}

TEST_F(LeaderboardRecords, BadTextFromTheServerGivesNoScoreAndAnInvalidOperation) {
    for (const char* text : {"not json", "[1, 2]", "", R"({"level": 3, "accountId": "", "points": 1, "properties": {}})",
                             R"({"level": "", "accountId": "", "points": "many", "properties": {}})",
                             R"({"level": "", "accountId": "", "points": 1e999, "properties": {}})",
                             R"({"level": "", "accountId": "", "points": 1e30, "properties": {}})",
                             R"({"level": "", "accountId": "", "points": 2.5, "properties": {}})",
                             R"({"level": "", "accountId": "", "points": 1, "properties": {"a": 1}})",
                             R"({"level": "", "accountId": ""})"}) {
        Ref<Score> read;
        Ref<managed::Exception> thrown = Thrown([&] { read = Score::fromJson(Text(text)); });
        EXPECT_TRUE(containertest::IsExactly<managed::InvalidOperationException>(thrown)) << text;
        EXPECT_TRUE(read.IsNull()) << text;
    }
    // An integer literal past 64 bits wraps as the client's JSON reader reads every integer: a
    // score, never a crash.
    Ref<Score> wrapped = Score::fromJson(Text(R"({"level": "", "accountId": "", "points": 123456789012345678901234567890, "properties": {}})"));
    EXPECT_FALSE(wrapped.IsNull());
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { Score::fromJson({}); }), "null string"));
}

TEST_F(LeaderboardRecords, TheScoreOfAResultIsBorrowedAndDisposingItDeletesNothing) {
    Ref<Svc::Leaderboard_Result> result = New<Svc::Leaderboard_Result>(int64_t{3}, ScoreOf(77, "demo"));
    Ref<Score> inside = result->getScore();
    EXPECT_FALSE(inside->OwnsNative());
    inside->Dispose();
    EXPECT_EQ(result->getRank(), 3);
    EXPECT_EQ(result->getScore()->getPoints(), 77);
    EXPECT_EQ(New<Svc::Leaderboard_Result>()->getRank(), -1);
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { New<Svc::Leaderboard_Result>(int64_t{1}, Ref<Score>()); }),
                                              kNullScore));
    result->Dispose();
}

// What the game's handlers received.
struct BoardOutcome {
    accounttest::Outcomes outcomes;
    std::vector<std::string> entries;  // "account points" of a fetched list, copied in the handler
    int32_t count = -1;
    int32_t code = -1;
    bool done = false;
};

class LeaderboardBridge : public accounttest::AccountGame {
protected:
    LeaderboardBridge() {
        Start();
        hosted.addLeaderboard("demo");
        board = manager->getLeaderboard();
    }
    ~LeaderboardBridge() override { board->Dispose(); }

    Ref<Svc::ServiceLeaderboard::SubmittedHandler> Submitted(BoardOutcome& outcome) {
        return Svc::ServiceLeaderboard::SubmittedHandler::FromCallable(this, [&outcome] {
            outcome.outcomes.add("submitted");
            outcome.done = true;
        });
    }
    Ref<Svc::ServiceLeaderboard::ResultsReceivedHandler> Results(BoardOutcome& outcome) {
        return Svc::ServiceLeaderboard::ResultsReceivedHandler::FromCallable(this, [&outcome](Ref<Svc::LeaderboardResults> results) {
            outcome.outcomes.add("results");
            outcome.count = results.IsNull() ? -2 : results->get_Count();
            for (int32_t i = 0; i < outcome.count; ++i) {
                Ref<Score> score = results->get_Item(i)->getScore();
                outcome.entries.push_back(Utf8(score->getAccountId()) + " " + std::to_string(score->getPoints()));
            }
            outcome.done = true;
        });
    }
    Ref<Svc::ServiceLeaderboard::FailedHandler> Failed(BoardOutcome& outcome) {
        return Svc::ServiceLeaderboard::FailedHandler::FromCallable(this, [&outcome](Svc::Leaderboard_ErrorCode code) {
            outcome.outcomes.add("failed");
            outcome.code = static_cast<int32_t>(code);
            outcome.done = true;
        });
    }

    testsupport::FakeLeaderboardService hosted{fake};
    Ref<Svc::ServiceLeaderboard> board;
};

TEST_F(LeaderboardBridge, ASubmissionThroughTwoBridgesIsDeliveredOnceAndTheTopListHoldsIt) {
    const std::string account = LogIn();
    Ref<Svc::ServiceLeaderboard> second = manager->getLeaderboard();
    EXPECT_EQ(Svc::ServiceLeaderboard::getNativePtr(second), Svc::ServiceLeaderboard::getNativePtr(board));
    BoardOutcome submit;
    second->submitScore(ScoreOf(1234, "demo"), Submitted(submit), Failed(submit));
    ASSERT_TRUE(Frames([&] { return submit.done; }));
    MoreFrames();
    EXPECT_EQ(submit.outcomes.calls, std::vector<std::string>{"submitted"});
    EXPECT_TRUE(submit.outcomes.allOn(mainThread));
    EXPECT_EQ(hosted.pointsOf("demo", account), 1234);

    BoardOutcome top;
    board->fetchTopScores(Text("demo"), 10, Results(top), Failed(top));
    ASSERT_TRUE(Frames([&] { return top.done; }));
    EXPECT_EQ(top.entries, std::vector<std::string>{account + " 1234"});
    second->Dispose();
}

TEST_F(LeaderboardBridge, AnEmptyBoardGivesAnEmptyListAndNullArgumentsReachNoRequest) {
    LogIn();
    hosted.addLeaderboard("empty");
    BoardOutcome top;
    board->fetchTopScores(Text("empty"), 5, Results(top), Failed(top));
    ASSERT_TRUE(Frames([&] { return top.done; }));
    EXPECT_EQ(top.outcomes.calls, std::vector<std::string>{"results"});
    EXPECT_EQ(top.count, 0) << "an empty list, never null";

    BoardOutcome refused;
    EXPECT_TRUE(containertest::IsNullArgument(
        Thrown([&] { board->fetchScores({}, {}, Results(refused), Failed(refused)); }), "std::vector< std::string > const & type is null"));
    EXPECT_TRUE(containertest::IsNullArgument(
        Thrown([&] { board->submitScore({}, Submitted(refused), Failed(refused)); }), kNullScore));
    EXPECT_TRUE(containertest::IsNullArgument(
        Thrown([&] { board->fetchScore({}, Svc::ServiceLeaderboard::ResultReceivedHandler::FromCallable(this, [](Ref<Svc::Leaderboard_Result>) {}), Failed(refused)); }),
        "null string"));
    MoreFrames();
    EXPECT_TRUE(refused.outcomes.calls.empty());
}

TEST_F(LeaderboardBridge, FailedPassesTheNativeCodeUnchanged) {
    void* service = Svc::ServiceLeaderboard::getNativePtr(board);
    std::vector<int32_t> codes;
    void* handle = Svc::NewCallbackHandle(Svc::ServiceLeaderboard::FailedHandler::FromCallable(
        this, [&codes](Svc::Leaderboard_ErrorCode code) { codes.push_back(static_cast<int32_t>(code)); }));
    for (int32_t code : {0, 2, 3, 77, -5}) SvcNative::ServiceLeaderboard_onError(service, handle, code);
    SvcNative::ServiceLeaderboard_onError_base(service, handle, 1);
    EXPECT_EQ(codes, (std::vector<int32_t>{0, 2, 3, 77, -5}));
    Svc::ReleaseCallbackHandle(handle);
}

}  // namespace leaderboardbridgetests
