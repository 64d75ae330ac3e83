/*
 * Checks the conversions between scores and their JSON forms, and the enciphered submission body,
 * without any network. The converters are static, so no Impl is created and no account or file is
 * involved. The body is read back through the fake service's own decryption, which ties the
 * client's cipher to what that service accepts.
 */
#include <gtest/gtest.h>

#include <string>

#include "Client/core/Exception.h"
#include "Client/leaderboard/LeaderboardImpl.h"
#include "Client/leaderboard/ScoresBody.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeLeaderboardService.h"

using Impl = svc::Leaderboard::Impl;
using Result = svc::Leaderboard::Result;
using Score = svc::Leaderboard::Score;

namespace {

// Gives the code of the failure, or 0 when the text was accepted, so a test expecting -2 also
// fails on a missing exception. An exception of another type is not caught and fails the test as
// well.
int32_t answerFailure(const std::string& text)
{
    try
    {
        Impl::parseScores(text, "L");
    }
    catch (const svc::Exception& e)
    {
        return e.getErrorCode();
    }
    return 0;
}

}

TEST(LeaderboardRecords, ScoresRoundTripThroughTheirText)
{
    Score score("level 1", "acc");
    score.setPoints(1200);
    score.setProperty("time", "31.5");
    // The quotes check that escaping survives both directions.
    score.setProperty("name", "\"quoted\"");
    const Score back = Score::fromJSON(score.toJSON());
    EXPECT_EQ(back.getLevel(), "level 1");
    EXPECT_EQ(back.getAccountId(), "acc");
    EXPECT_EQ(back.getPoints(), 1200);
    EXPECT_EQ(back.getProperties(), score.getProperties());

    // Pins the exact text of an empty score, including the -1 points and the empty properties
    // object that reading it back requires.
    EXPECT_EQ(Score().toJSON(), "{\"accountId\":\"\",\"level\":\"\",\"points\":-1,\"properties\":{}}");
    EXPECT_EQ(Score().getProperty("absent"), "");
    EXPECT_FALSE(Score().hasProperty("absent"));
    EXPECT_THROW(Score::fromJSON("{\"level\":\"x\"}"), util::JSON::JSONException);
    EXPECT_THROW(Score::fromJSON("not json"), util::JSON::JSONException);
}

// Level and account differ throughout, so a comparison that took them into account would fail
// here.
TEST(LeaderboardRecords, ScoresCompareByPointsAlone)
{
    Score a("one", "x");
    Score b("two", "y");
    a.setPoints(5);
    b.setPoints(5);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a <= b && a >= b);
    b.setPoints(6);
    EXPECT_TRUE(a < b && b > a && a != b);
    EXPECT_FALSE(a > b || b < a);

    // Changing the copy must not reach the original, which shows that copies do not share their
    // fields.
    Score copy = a;
    copy.setProperty("k", "v");
    EXPECT_FALSE(a.hasProperty("k"));
}

TEST(LeaderboardRecords, SubmissionEntriesLetAPointsPropertyWin)
{
    Score score("L");
    score.setPoints(10);
    score.setProperty("extra", "3");
    // Members come out in alphabetical order, so "extra" precedes "points" although it was set
    // later.
    EXPECT_EQ(Impl::scoreSubmissionJson(score).toString(false),
              "{\"level\":\"L\",\"score\":{\"extra\":\"3\",\"points\":10}}");
    // The property is text, so the number 10 gives way to the string "99".
    score.setProperty("points", "99");
    EXPECT_EQ(Impl::scoreSubmissionJson(score).toString(false), "{\"level\":\"L\",\"score\":{\"extra\":\"3\",\"points\":\"99\"}}");
}

// The first entry mixes numbers with text and a flag: "time" and "half" are kept as text, the
// other two are dropped. The second has no "score", so its points and rank stay at -1.
TEST(LeaderboardRecords, AnswerEntriesGiveRanksPointsAndNumericProperties)
{
    const std::vector<Result> results = Impl::parseScores(
        "{\"scores\":[{\"accountId\":\"a\",\"score\":{\"points\":50,\"ranking\":{\"rank\":2},\"time\":7,"
        "\"label\":\"text\",\"flag\":true,\"half\":2.5}},{\"accountId\":\"b\"}]}",
        "L");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].getRank(), 2);
    EXPECT_EQ(results[0].getScore().getPoints(), 50);
    EXPECT_EQ(results[0].getScore().getLevel(), "L");
    EXPECT_EQ(results[0].getScore().getAccountId(), "a");
    EXPECT_EQ(results[0].getScore().getProperty("time"), "7");
    EXPECT_EQ(results[0].getScore().getProperty("half"), "2.5");
    EXPECT_FALSE(results[0].getScore().hasProperty("label"));
    EXPECT_FALSE(results[0].getScore().hasProperty("flag"));
    EXPECT_EQ(results[1].getRank(), -1);
    EXPECT_EQ(results[1].getScore().getPoints(), -1);
    EXPECT_EQ(results[1].getScore().getAccountId(), "b");

    // An empty list is a valid answer for many scores; only parseOwnScore refuses it.
    EXPECT_TRUE(Impl::parseScores("{\"scores\":[]}", "L").empty());
    EXPECT_EQ(Impl::parseOwnScore("{\"scores\":[{\"accountId\":\"a\"},{\"accountId\":\"b\"}]}", "L")
                  .getScore()
                  .getAccountId(),
              "a");
}

TEST(LeaderboardRecords, AnswersOfTheWrongFormAreCodeMinusTwo)
{
    // In order: a list that is an object, an entry without an account id, a ranking without a
    // rank, points given as text, no list at all, an array in place of the object, and two texts
    // that do not parse.
    const char* const answers[] = {
        "{\"scores\":{}}",
        "{\"scores\":[{\"score\":{}}]}",
        "{\"scores\":[{\"accountId\":\"a\",\"score\":{\"ranking\":{}}}]}",
        "{\"scores\":[{\"accountId\":\"a\",\"score\":{\"points\":\"many\"}}]}",
        "{}",
        "[]",
        "not json",
        "",
    };
    for (const char* answer : answers)
        EXPECT_EQ(answerFailure(answer), -2) << answer;
    try
    {
        Impl::parseOwnScore("{\"scores\":[]}", "L");
        ADD_FAILURE() << "an empty answer gave an own score";
    }
    catch (const svc::Exception& e)
    {
        EXPECT_EQ(e.getErrorCode(), -2);
    }
}

TEST(LeaderboardRecords, TheBodyIsKeyedByTheTokenAndReadByTheService)
{
    // Two objects back to back, in the form that submitAllScores builds.
    const std::string scores = "{\"level\":\"1\",\"score\":{\"points\":1}}{\"level\":\"2\",\"score\":{\"points\":2}}";
    const std::string token = "access-token-1";
    const std::string other = "access-token-2";
    const svc::ScoresBody body(scores, token);
    // Equal input gives equal output, so nothing random enters the body.
    EXPECT_EQ(body.getContent(), svc::ScoresBody(scores, token).getContent());
    EXPECT_NE(body.getContent(), svc::ScoresBody(scores, other).getContent());
    EXPECT_EQ(body.getHeaders(), (std::set<std::string>{"Content-type: application/json", "EM: 1"}));
    // These two characters belong to plain base64 and not to its URL form.
    EXPECT_EQ(body.getContent().find_first_of("+/"), std::string::npos);

    std::string plain;
    ASSERT_TRUE(testsupport::FakeLeaderboardService::decryptScores(body.getContent(), token, plain));
    EXPECT_EQ(plain, scores);
    EXPECT_EQ(testsupport::FakeLeaderboardService::splitObjects(plain).size(), 2u);
    // A wrong key can by chance yield acceptable padding, so decryption may report success; what
    // must not happen is that it also gives back the scores.
    EXPECT_FALSE(testsupport::FakeLeaderboardService::decryptScores(body.getContent(), other, plain) && plain == scores);
}
