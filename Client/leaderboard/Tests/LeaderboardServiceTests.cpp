/*
 * Drives a Leaderboard against FakeLeaderboardService and checks three things: what the caller is
 * told, what requests were sent, and what is left in the account's local file. A typical test
 * builds a board on the guest identity, starts an operation with the callbacks of an Outcome, and
 * pumps events through settle until the report has arrived. Answers queued on the fake replace the
 * service's own reply, which is how lost connections and error statuses are produced. Restarts are
 * played by destroying one board and building a second for the same account, so whatever the
 * second one knows has come from storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/core/LocalStorage.h"
#include "Client/identity/Friends.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/UserProfile.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "Client/leaderboard/LeaderboardImpl.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"

using svc::Leaderboard;
using testsupport::FakeAnswer;
using testsupport::FakeLeaderboardService;
using Score = Leaderboard::Score;
using Result = Leaderboard::Result;

namespace leaderboardtest {

// What one operation reported.
struct Outcome
{
    // Reports are counted, not just flagged, so a callback that runs twice shows up as successes +
    // failures == 2.
    int successes = 0;
    int failures = 0;
    Leaderboard::ErrorCode code = Leaderboard::ERROR_OTHER;
    std::vector<Result> results;

    bool done() const { return successes + failures > 0; }
    // The callbacks of this struct capture this. An Outcome must therefore stay alive at the same
    // address until its report has arrived or can no longer come.
    Leaderboard::Success onDone()
    {
        return [this]() { ++successes; };
    }
    Leaderboard::ResultSuccess onResult()
    {
        return [this](const Result& result) {
            ++successes;
            // A single result is stored as a list of one, so tests read results[0] the same way
            // for one score and for many.
            results = {result};
        };
    }
    Leaderboard::ResultsSuccess onResults()
    {
        return [this](const std::vector<Result>& all) {
            ++successes;
            results = all;
        };
    }
    Leaderboard::Failure onFailure()
    {
        return [this](Leaderboard::ErrorCode failure) {
            ++failures;
            code = failure;
        };
    }
};

// Setting the points matters: a bare Score("1") is what the batch test uses as an invalid score.
Score scoreOf(const std::string& level, int64_t points)
{
    Score score(level);
    score.setPoints(points);
    return score;
}

}

using leaderboardtest::Outcome;
using leaderboardtest::scoreOf;

class LeaderboardService : public identitytest::GuestFixture
{
protected:
    // The fake belongs to the base fixture, so it already exists when service is built on it.
    // Every test starts with leaderboard "1" present and a guest logged in.
    LeaderboardService() : service(fake)
    {
        service.addLeaderboard("1");
        account = logInAsGuest();
    }

    // Pumps until the outcome arrives, then runs whatever else is queued.
    void settle(const Outcome& outcome)
    {
        // The wait is an EXPECT, so a report that never comes fails the test but lets it run on.
        // Draining afterwards gives an unwanted second report the chance to be counted.
        EXPECT_TRUE(pumpUntil([&outcome]() { return outcome.done(); }));
        drainEvents();
    }

    // Submits a score and waits for its report.
    void submit(Leaderboard& board, int64_t points, Outcome& outcome)
    {
        board.submitScore(scoreOf("1", points), outcome.onDone(), outcome.onFailure());
        settle(outcome);
    }

    // Opens the file anew for each call and does not ask the board, so a test can look at the
    // stored text even while a request is running.
    std::string storedFile() const
    {
        return svc::LocalStorage(Leaderboard::Impl::fileNameOf(account)).getContent();
    }

    // Counts the requests to the score path. Comparing the number before and after an operation
    // shows whether that operation sent queued scores first.
    size_t flushes() const { return fake.requestCount(FakeLeaderboardService::ScorePath); }

    // The bare path serves the own score; the tests append "/query/top", "/query" and "/match" for
    // the other lookups.
    const std::string level = FakeLeaderboardService::levelPath("1");
    FakeLeaderboardService service;
    std::string account;
};

TEST_F(LeaderboardService, NullIdentitiesAreRefused)
{
    try
    {
        // The constructor has to throw here. If it returns, the next line records the failure,
        // since no expectation would otherwise have run.
        Leaderboard board(nullptr);
        ADD_FAILURE() << "built without an identity";
    }
    catch (const svc::Exception& e)
    {
        EXPECT_STREQ(e.what(), "Leaderboard::Leaderboard: Invalid 'identity' argument.");
    }
}

TEST_F(LeaderboardService, ASubmittedScoreIsRankedListedAndMatched)
{
    // The rival's 5000 beats the 1200 submitted below, which is why the own rank must be 2 and a
    // top list of one holds just the rival.
    service.setPoints("1", "rival", 5000);
    Leaderboard board(identity.get());
    Outcome submitted;
    submit(board, 1200, submitted);
    EXPECT_EQ(submitted.successes, 1);
    EXPECT_EQ(service.pointsOf("1", account), 1200);
    ASSERT_EQ(fake.requestsTo(FakeLeaderboardService::ScorePath).back().header("EM"), "1");

    Outcome own;
    board.fetchScore("1", own.onResult(), own.onFailure());
    settle(own);
    ASSERT_EQ(own.results.size(), 1u);
    EXPECT_EQ(own.results[0].getRank(), 2);
    EXPECT_EQ(own.results[0].getScore().getPoints(), 1200);
    EXPECT_EQ(own.results[0].getScore().getLevel(), "1");

    Outcome top;
    board.fetchTopScores("1", 1, top.onResults(), top.onFailure());
    settle(top);
    ASSERT_EQ(top.results.size(), 1u);
    EXPECT_EQ(top.results[0].getScore().getAccountId(), "rival");
    EXPECT_EQ(fake.requestsTo(level + "/query/top").back().query, "amount=1");

    Outcome near;
    // An offset of 0 is left out of the query, while -5 is written into it, as the two recorded
    // queries below show.
    board.matchmake("1", 0, 2, near.onResults(), near.onFailure());
    settle(near);
    Outcome above;
    board.matchmake("1", -5, 4, above.onResults(), above.onFailure());
    settle(above);
    const std::vector<testsupport::RecordedRequest> matches = fake.requestsTo(level + "/match");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].query, "amount=2");
    EXPECT_EQ(matches[1].query, "amount=4&offset=-5");
    // With offset 0 the own account alone comes back although two were asked for. With offset -5
    // the range reaches upwards and takes in the rival as well.
    ASSERT_EQ(near.results.size(), 1u);
    EXPECT_EQ(near.results[0].getScore().getAccountId(), account);
    EXPECT_EQ(above.results.size(), 2u);
}

TEST_F(LeaderboardService, AScoreThatDidNotGetThroughIsSentFirstAfterARestart)
{
    {
        // The inner block ends the first board's life, so the second can know of the 700 points
        // through the file alone.
        Leaderboard board(identity.get());
        // The queued answer is used up by one request: the connection closes, the caller gets
        // ERROR_NETWORK, and the score has to stay in the file.
        fake.queueAnswer("POST", FakeLeaderboardService::ScorePath, FakeAnswer::closed());
        Outcome lost;
        submit(board, 700, lost);
        EXPECT_EQ(lost.failures, 1);
        EXPECT_EQ(lost.code, Leaderboard::ERROR_NETWORK);
        EXPECT_NE(storedFile().find("700"), std::string::npos);
    }
    // The fake gives -1 for an account without points, so the lost request did not leave a score
    // behind.
    EXPECT_EQ(service.pointsOf("1", account), -1);
    const size_t before = flushes();

    Leaderboard board(identity.get());
    Outcome top;
    board.fetchTopScores("1", 10, top.onResults(), top.onFailure());
    settle(top);
    // One extra flush happened although this board was asked for nothing but the top list. That
    // list already contains the 700 points, so the flush must have gone out before the query.
    EXPECT_EQ(flushes(), before + 1);
    ASSERT_EQ(top.results.size(), 1u);
    EXPECT_EQ(top.results[0].getScore().getPoints(), 700);
    EXPECT_EQ(storedFile().find("700"), std::string::npos);
    // The resent score has no caller left to tell. Its success must not be reported through the
    // callbacks of the operation that triggered it.
    EXPECT_EQ(top.successes + top.failures, 1);
}

TEST_F(LeaderboardService, BatchesGoInOneRequestAndInvalidOnesQueueNothing)
{
    Leaderboard board(identity.get());
    Outcome batch;
    // Three scores in one call must arrive as one submission with three entries, and the account
    // ends with 3 points.
    board.submitScores({scoreOf("1", 1), scoreOf("1", 2), scoreOf("1", 3)}, batch.onDone(), batch.onFailure());
    settle(batch);
    EXPECT_EQ(batch.successes, 1);
    ASSERT_EQ(service.submissions().size(), 1u);
    EXPECT_EQ(service.submissions()[0].size(), 3u);
    EXPECT_EQ(service.pointsOf("1", account), 3);

    // Three ways to be invalid: no scores at all, a good score next to one without points, and an
    // empty level. The second shows that one bad entry refuses the whole batch, so its valid 4
    // must not be queued either.
    const std::vector<std::vector<Score>> badBatches = {{}, {scoreOf("1", 4), Score("1")}, {scoreOf("", 4)}};
    for (const auto& bad : badBatches)
    {
        Outcome refused;
        board.submitScores(bad, refused.onDone(), refused.onFailure());
        settle(refused);
        EXPECT_EQ(refused.failures, 1);
        EXPECT_EQ(refused.code, Leaderboard::ERROR_INVALID_ARGUMENTS);
    }
    // The same rules hold for single scores: points must be set and the level must not be empty.
    for (const Score& bad : {Score("1"), scoreOf("", 5)})
    {
        Outcome refused;
        board.submitScore(bad, refused.onDone(), refused.onFailure());
        settle(refused);
        EXPECT_EQ(refused.code, Leaderboard::ERROR_INVALID_ARGUMENTS);
    }
    Outcome top;
    // Any score left in the queue would go out ahead of this query. The flush count staying at 1
    // and the points at 3 prove that the refused calls queued nothing.
    board.fetchTopScores("1", 5, top.onResults(), top.onFailure());
    settle(top);
    EXPECT_EQ(flushes(), 1u);
    EXPECT_EQ(service.pointsOf("1", account), 3);
}

TEST_F(LeaderboardService, AFlushAnswered500KeepsTheScoresAnd403DropsThem)
{
    Leaderboard board(identity.get());
    // A 500 is reported as a network error and the score of 10 stays queued for a later try.
    fake.queueAnswer("POST", FakeLeaderboardService::ScorePath, FakeAnswer::withStatus(500));
    Outcome kept;
    submit(board, 10, kept);
    EXPECT_EQ(kept.code, Leaderboard::ERROR_NETWORK);

    // This flush also covers the 10 kept from before, so the 403 has to clear both scores and not
    // just the new 20.
    fake.queueAnswer("POST", FakeLeaderboardService::ScorePath, FakeAnswer::withStatus(403));
    Outcome dropped;
    submit(board, 20, dropped);
    EXPECT_EQ(dropped.code, Leaderboard::ERROR_INVALID_ARGUMENTS);
    // Both requests were met by queued answers, so the service itself recorded no submission.
    EXPECT_EQ(service.submissions().size(), 0u);
    EXPECT_EQ(flushes(), 2u);

    Outcome own;
    board.fetchScore("1", own.onResult(), own.onFailure());
    settle(own);
    // Still two flushes after another operation: the queue is empty. The own score is then not
    // found because neither score was ever stored by the service.
    EXPECT_EQ(flushes(), 2u);
    EXPECT_EQ(own.code, Leaderboard::ERROR_NOT_FOUND);
    // The first submitter was told about the 500. The later 403 concerns its score too but must
    // not reach its callbacks again.
    EXPECT_EQ(kept.successes + kept.failures, 1);
}

TEST_F(LeaderboardService, AFlushRetriedAfter401IsEncipheredForTheRenewedToken)
{
    Leaderboard board(identity.get());
    // Taken before the 401, so that the token of the second request can be shown to be a different
    // one.
    const std::string before = fake.identity().accessTokenOf(account);
    fake.queueAnswer("POST", FakeLeaderboardService::ScorePath, FakeAnswer::withStatus(401, "expired"));
    Outcome submitted;
    submit(board, 640, submitted);
    // The caller sees one success; the 401 and the renewal behind it are not reported.
    EXPECT_EQ(submitted.successes, 1);
    EXPECT_EQ(service.pointsOf("1", account), 640);

    const std::vector<testsupport::RecordedRequest> sent = fake.requestsTo(FakeLeaderboardService::ScorePath);
    ASSERT_EQ(sent.size(), 2u);
    const std::string renewed = sent[1].header("X-Access-Token");
    EXPECT_NE(renewed, before);
    EXPECT_EQ(renewed, fake.identity().accessTokenOf(account));
    std::string plain;
    // The body is enciphered for the access token, so resending the first body with a new header
    // would not do. That the second body opens with the renewed token shows it was built again for
    // the retry.
    EXPECT_TRUE(FakeLeaderboardService::decryptScores(sent[1].body, renewed, plain));
    EXPECT_NE(plain.find("640"), std::string::npos);
}

TEST_F(LeaderboardService, TheOwnScoreFallsBackToItsCacheButNotOnA404)
{
    {
        // The first board fills the cache by a successful fetch, then answers from it when the
        // connection closes, rank included.
        Leaderboard board(identity.get());
        Outcome first;
        submit(board, 300, first);
        Outcome fetched;
        board.fetchScore("1", fetched.onResult(), fetched.onFailure());
        settle(fetched);
        ASSERT_EQ(fetched.successes, 1);

        fake.queueAnswer("GET", level, FakeAnswer::closed());
        Outcome cached;
        board.fetchScore("1", cached.onResult(), cached.onFailure());
        settle(cached);
        ASSERT_EQ(cached.successes, 1);
        EXPECT_EQ(cached.results[0].getScore().getPoints(), 300);
        EXPECT_EQ(cached.results[0].getRank(), 1);
    }
    // A new board starts without anything in memory, so the 300 points it reports after a closed
    // connection were read back from the file.
    Leaderboard board(identity.get());
    fake.queueAnswer("GET", level, FakeAnswer::closed());
    Outcome restarted;
    board.fetchScore("1", restarted.onResult(), restarted.onFailure());
    settle(restarted);
    ASSERT_EQ(restarted.successes, 1);
    EXPECT_EQ(restarted.results[0].getScore().getPoints(), 300);

    // A 404 is a real answer saying that there is no score. It must be reported as such and not be
    // covered by the cached 300 points.
    fake.queueAnswer("GET", level, FakeAnswer::withStatus(404));
    Outcome missing;
    board.fetchScore("1", missing.onResult(), missing.onFailure());
    settle(missing);
    EXPECT_EQ(missing.failures, 1);
    EXPECT_EQ(missing.code, Leaderboard::ERROR_NOT_FOUND);

    // A 200 with an empty list still counts as a success, unlike the 404 above.
    fake.queueAnswer("GET", level, FakeAnswer::withStatus(200, "{\"scores\":[]}"));
    Outcome empty;
    board.fetchScore("1", empty.onResult(), empty.onFailure());
    settle(empty);
    EXPECT_EQ(empty.successes, 1);

    // Nothing was ever fetched for leaderboard "2", so there is no cached result to fall back on
    // and the network error comes through.
    service.addLeaderboard("2");
    fake.queueAnswer("GET", FakeLeaderboardService::levelPath("2"), FakeAnswer::closed());
    Outcome unknown;
    board.fetchScore("2", unknown.onResult(), unknown.onFailure());
    settle(unknown);
    EXPECT_EQ(unknown.code, Leaderboard::ERROR_NETWORK);
}

TEST_F(LeaderboardService, EmptyNamesAndAmountZeroAreRefusedWithoutARequest)
{
    Leaderboard board(identity.get());
    // Each Outcome sits in its own heap block, so the address captured by its callbacks does not
    // depend on the vector's storage.
    std::vector<std::unique_ptr<Outcome>> outcomes;
    for (int i = 0; i < 5; ++i)
        outcomes.push_back(std::make_unique<Outcome>());
    // All five calls are made before the first wait, so each refusal must find its own callbacks.
    // The last one fails for its empty level; an empty list of ids is valid by itself, as the
    // friends test shows.
    board.fetchTopScores("1", 0, outcomes[0]->onResults(), outcomes[0]->onFailure());
    board.matchmake("", 0, 3, outcomes[1]->onResults(), outcomes[1]->onFailure());
    board.matchmake("1", 1, 0, outcomes[2]->onResults(), outcomes[2]->onFailure());
    board.fetchScore("", outcomes[3]->onResult(), outcomes[3]->onFailure());
    board.fetchScores({}, "", outcomes[4]->onResults(), outcomes[4]->onFailure());
    for (const auto& outcome : outcomes)
    {
        settle(*outcome);
        EXPECT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->code, Leaderboard::ERROR_INVALID_ARGUMENTS);
    }
    EXPECT_EQ(fake.requestCount(level + "/query/top") + fake.requestCount(level + "/match"), 0u);
}

TEST_F(LeaderboardService, NoCacheGoesWithTheFirstFriendsQueryAfterANetworkWasConnected)
{
    service.setFriends(account, {"pal"});
    service.setPoints("1", "pal", 40);
    Leaderboard board(identity.get());
    // Runs one query to its end and returns the number of results together with whether the
    // request just sent carried noCache. It waits before returning because the Outcome is local to
    // the lambda.
    auto query = [&](const std::vector<std::string>& ids) {
        Outcome outcome;
        board.fetchScores(ids, "1", outcome.onResults(), outcome.onFailure());
        settle(outcome);
        util::JSON body;
        body.parse(fake.requestsTo(level + "/query").back().body);
        return std::make_pair(outcome.results.size(), body.at("query").hasKey("noCache"));
    };
    // The order of these calls is the test: no flag at first, the flag once after a network was
    // connected, then no flag again.
    EXPECT_EQ(query({}), std::make_pair(size_t(1), false));
    lang::event::call(svc::friends::socialNetworkConnected, svc::User::Facebook);
    EXPECT_EQ(query({}), std::make_pair(size_t(1), true));
    EXPECT_EQ(query({}), std::make_pair(size_t(1), false));
    lang::event::call(svc::friends::socialNetworkConnected, svc::User::Weibo);
    // After the second event the query names its ids and goes without the flag, and so does the
    // friends query after it. "nobody" has no score, so two ids give one result.
    EXPECT_EQ(query({"pal", "nobody"}), std::make_pair(size_t(1), false));
    EXPECT_EQ(query({}), std::make_pair(size_t(1), false));
    util::JSON body;
    body.parse(fake.requestsTo(level + "/query").front().body);
    // An empty list of ids turns the query into one of type "friends", and the ids are still sent
    // as an empty array.
    EXPECT_EQ(body.toString(false), "{\"query\":{\"ids\":[]},\"type\":\"friends\"}");
}

TEST_F(LeaderboardService, DestroyingTheServiceWaitsForTheRunningRequestAndDropsItsCallbacks)
{
    service.setPoints("1", account, 90);
    // Declared outside the block so that it outlives the board: a callback arriving late would be
    // counted here instead of writing to a dead object.
    Outcome dropped;
    {
        Leaderboard board(identity.get());
        fake.queueAnswer("GET", level, FakeAnswer::delayed(300, 200,
                                                           "{\"scores\":[{\"accountId\":\"" + account +
                                                               "\",\"score\":{\"points\":90,\"ranking\":{\"rank\":1}}}]}"));
        board.fetchScore("1", dropped.onResult(), dropped.onFailure());
        // The request must have reached the fake before the board is destroyed. Otherwise the test
        // might end a task that had not started instead of a running one.
        ASSERT_TRUE(fake.waitForRequests(level, 1, 10000));
    }
    // Pumping goes on after the destruction, so a callback that was still posted would run now and
    // be noticed.
    pumpFor(0.4);
    drainEvents();
    EXPECT_FALSE(dropped.done());

    // The request ran to its end: its result was cached and saved.
    Leaderboard board(identity.get());
    // Closing this connection forces the new board to answer from what was saved, which shows that
    // the request of the destroyed board was completed.
    fake.queueAnswer("GET", level, FakeAnswer::closed());
    Outcome cached;
    board.fetchScore("1", cached.onResult(), cached.onFailure());
    settle(cached);
    ASSERT_EQ(cached.successes, 1);
    EXPECT_EQ(cached.results[0].getScore().getPoints(), 90);
}

TEST_F(LeaderboardService, EveryUnreadableFileIsKeptAsideUnderItsOwnNameBeforeItIsReplaced)
{
    const std::string fileName = Leaderboard::Impl::fileNameOf(account);
    // Two different broken texts, so that a second kept file overwriting the first would be
    // noticed.
    const std::vector<std::string> damaged = {"{\"scoresToSend\":[{\"score\":\"damaged",
                                              "{\"scoresToSend\":[{\"score\":\"damaged again"};
    for (const std::string& text : damaged)
    {
        {
            // The inner block lets go of the file before the board opens it under the same name.
            svc::LocalStorage file(fileName);
            file.setContent(text);
        }
        Leaderboard board(identity.get());
        Outcome submitted;
        submit(board, 55, submitted);
        EXPECT_EQ(submitted.successes, 1);
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(io::getAppDataPath()))
    {
        const std::string name = entry.path().filename().string();
        // A match at position 0 means that the name starts with this prefix. What follows the last
        // dot differs from file to file, so it is not compared.
        if (name.rfind(fileName + Leaderboard::Impl::KeptFileSuffix + ".", 0) == 0)
            kept.push_back(svc::LocalStorage(name).getContent());
    }
    // Directory order is not specified, so the texts are sorted first. The expected list is
    // already in order: the shorter "damaged" is a prefix of "damaged again".
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, damaged);
    EXPECT_TRUE(log.contains("was kept as " + fileName + Leaderboard::Impl::KeptFileSuffix + "."));
    util::JSON stored;
    stored.parse(storedFile());
    // After the successful submit the damaged file has been replaced by readable JSON whose queue
    // is empty.
    EXPECT_TRUE(stored.getArray("scoresToSend").empty());
}

TEST_F(LeaderboardService, QueuedScoresStayWithTheAccountTheyWereQueuedFor)
{
    Leaderboard board(identity.get());
    fake.queueAnswer("POST", FakeLeaderboardService::ScorePath, FakeAnswer::closed());
    Outcome lost;
    submit(board, 500, lost);
    ASSERT_EQ(lost.code, Leaderboard::ERROR_NETWORK);

    // The own profile now names another account.
    const std::string ownProfile = fake.identity().profileOf(account);
    util::JSON other;
    other.parse(ownProfile);
    other["accountId"] = "other-account";
    // The profile is stored under the same login, so the session stays the same while the account
    // id it reports changes.
    fake.identity().setProfile(account, other.toString(false));
    identity->getIdentityLevel2()->reloadUserProfile();
    // An ASSERT, because without the changed id the checks below would prove nothing.
    ASSERT_EQ(identity->getUser()->getAccountId(), "other-account");

    const size_t before = flushes();
    Outcome top;
    board.fetchTopScores("1", 5, top.onResults(), top.onFailure());
    settle(top);
    // No flush while the other account is active: the 500 points must not be credited to it. They
    // stay in the first account's file and are not copied into the other's.
    EXPECT_EQ(flushes(), before);
    EXPECT_NE(storedFile().find("500"), std::string::npos);
    EXPECT_EQ(svc::LocalStorage(Leaderboard::Impl::fileNameOf("other-account")).getContent().find("500"),
              std::string::npos);

    // Back on the first account, its score goes out with the next operation.
    fake.identity().setProfile(account, ownProfile);
    identity->getIdentityLevel2()->reloadUserProfile();
    Outcome back;
    board.fetchTopScores("1", 5, back.onResults(), back.onFailure());
    settle(back);
    EXPECT_EQ(flushes(), before + 1);
    ASSERT_EQ(back.results.size(), 1u);
    EXPECT_EQ(back.results[0].getScore().getPoints(), 500);
}

TEST_F(LeaderboardService, AScoreIsOnDiskWhileItsRequestIsUnderWay)
{
    Leaderboard board(identity.get());
    // The delayed answer keeps the request open long enough to look at the file in the meantime.
    fake.queueAnswer("POST", FakeLeaderboardService::ScorePath, FakeAnswer::delayed(400, 200, "{}"));
    Outcome submitted;
    board.submitScore(scoreOf("1", 321), submitted.onDone(), submitted.onFailure());
    ASSERT_TRUE(fake.waitForRequests(FakeLeaderboardService::ScorePath, 1, 10000));
    // The answer is still outstanding, so the score must have been saved before it was sent. If
    // the program ended now, the score would not be lost.
    EXPECT_NE(storedFile().find("321"), std::string::npos);
    settle(submitted);
    EXPECT_EQ(submitted.successes, 1);
    // The next operation runs after the flush has saved its outcome.
    Outcome top;
    board.fetchTopScores("1", 1, top.onResults(), top.onFailure());
    settle(top);
    EXPECT_EQ(storedFile().find("321"), std::string::npos);
}
