#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Client/identity/NetworkTime.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Client/identity/Time.h"

using identitytest::IdentityFixture;
using identitytest::TestAccountIdentity;
using svc::NetworkTime;
using testsupport::FakeAnswer;
using testsupport::FakeIdentityService;
using testsupport::FakeSessionService;

namespace {

// What reached the callbacks of one call.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    int64_t time = 0;
    int32_t code = 0;
    std::string message;

    bool done() const { return successes + failures > 0; }
    std::function<void(int64_t)> onSuccess()
    {
        return [this](int64_t t) {
            ++successes;
            time = t;
        };
    }
    std::function<void(int32_t, const std::string&)> onFailure()
    {
        return [this](int32_t c, const std::string& m) {
            ++failures;
            code = c;
            message = m;
        };
    }
};

}

class TimeQuery : public IdentityFixture
{
protected:
    TimeQuery()
    {
        storeRefreshToken(fake.identity().addAccount("tester"));
        account = makeAccount();
    }

    // Waits until the workers let go of the identity and their results were pumped.
    bool workersDone() { return pumpUntil([this]() { return account->getRefCount() == 1; }); }

    lang::Ptr<TestAccountIdentity> account;
};

TEST_F(TimeQuery, AnswersTheServerTime)
{
    fake.identity().setTime(1700000123);
    svc::Time time(account.get());
    Outcome outcome;
    time.get(outcome.onSuccess(), outcome.onFailure());
    ASSERT_TRUE(pumpUntil([&]() { return outcome.done(); }));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.time, 1700000123);
    EXPECT_EQ(fake.requestsTo(FakeIdentityService::TimePath)[0].header("X-Access-Token"),
              fake.identity().accessTokenOf("tester"));
}

TEST_F(TimeQuery, WithOneFunctionEmptyNothingIsSent)
{
    svc::Time time(account.get());
    Outcome outcome;
    time.get(outcome.onSuccess(), nullptr);
    time.get(nullptr, outcome.onFailure());
    pumpFor(1);
    EXPECT_EQ(fake.requestCount(FakeIdentityService::TimePath), 0u);
    EXPECT_FALSE(outcome.done());
}

TEST_F(TimeQuery, FailuresReachOnFailure)
{
    struct Case
    {
        FakeAnswer answer;
        int32_t code;
        std::string message;  // "" checks only that one is given
    };
    const std::vector<Case> cases = {
        {FakeAnswer::withStatus(500, "server broke"), 500, "server broke"},
        {FakeAnswer::withStatus(200, "not json"), -2, ""},
        {FakeAnswer::withStatus(200, "{\"time\":\"soon\"}"), -2, ""},
    };
    for (const Case& c : cases)
    {
        fake.queueAnswer("GET", FakeIdentityService::TimePath, c.answer);
        svc::Time time(account.get());
        Outcome outcome;
        time.get(outcome.onSuccess(), outcome.onFailure());
        ASSERT_TRUE(pumpUntil([&]() { return outcome.done(); }));
        EXPECT_EQ(outcome.successes, 0) << c.answer.body;
        EXPECT_EQ(outcome.code, c.code) << c.answer.body;
        if (c.message.empty())
        {
            EXPECT_FALSE(outcome.message.empty());
        }
        else
        {
            EXPECT_EQ(outcome.message, c.message);
        }
    }
}

TEST_F(TimeQuery, DestroyedDuringItsRequestCallsNothing)
{
    fake.queueAnswer("GET", FakeIdentityService::TimePath, FakeAnswer::delayed(200, 200, "{\"time\":5}"));
    Outcome outcome;
    {
        svc::Time time(account.get());
        time.get(outcome.onSuccess(), outcome.onFailure());
        ASSERT_TRUE(fake.waitForRequests(FakeIdentityService::TimePath, 1, 20000));
    }
    ASSERT_TRUE(workersDone());
    EXPECT_FALSE(outcome.done());
}

TEST(NetworkTimeKey, ShortSecretsArePaddedToThirtyTwoCharacters)
{
    const std::string thirty(30, 's');
    EXPECT_EQ(svc::networkTimeSigningKey(thirty), thirty + "==");
    const std::string forty(40, 's');
    EXPECT_EQ(svc::networkTimeSigningKey(forty), forty);
    EXPECT_EQ(svc::networkTimeSignature("k", 5).find('='), std::string::npos);
}

TEST_F(TimeQuery, SecretsOfThirtyAndFortyCharactersSignAsTheServerDoes)
{
    for (const std::string& secret : {std::string(30, 'a'), std::string(40, 'b')})
    {
        fake.session().setSecret(secret);
        NetworkTime networkTime(account.get(), secret);
        Outcome outcome;
        networkTime.sync(outcome.onSuccess(), outcome.onFailure());
        ASSERT_TRUE(pumpUntil([&]() { return outcome.done(); }));
        EXPECT_EQ(outcome.successes, 1) << secret << ": " << outcome.message;
        EXPECT_TRUE(networkTime.isSynced());
    }
}

TEST_F(TimeQuery, ASignedTimeFollowsTheMonotonicClock)
{
    NetworkTime networkTime(account.get(), FakeIdentityService::ClientSecret);
    EXPECT_FALSE(networkTime.isSynced());
    EXPECT_EQ(networkTime.getTime(), 0);
    Outcome outcome;
    networkTime.sync(outcome.onSuccess(), outcome.onFailure());
    ASSERT_TRUE(pumpUntil([&]() { return outcome.done(); }));
    ASSERT_EQ(outcome.successes, 1) << outcome.message;
    EXPECT_EQ(outcome.time, 1700000000);
    EXPECT_TRUE(networkTime.isSynced());
    EXPECT_EQ(networkTime.getTime(), 1700000000);
    advanceClocks(2500);
    EXPECT_EQ(networkTime.getTime(), 1700000002);

    // A second sync replaces the first time.
    fake.session().setTime(1800000000);
    Outcome second;
    networkTime.sync(second.onSuccess(), second.onFailure());
    ASSERT_TRUE(pumpUntil([&]() { return second.done(); }));
    EXPECT_EQ(networkTime.getTime(), 1800000000);
}

TEST_F(TimeQuery, RejectedOrFailedSyncsLeaveTheObjectUnsynced)
{
    struct Case
    {
        bool wrongSignature;
        FakeAnswer answer;  // status 0: the service's own
        int32_t code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {true, FakeAnswer::withStatus(0), 400, "Signature didn't match"},
        {false, FakeAnswer::withStatus(500, "down"), 500, "down"},
        {false, FakeAnswer::withStatus(200, "{\"time\":5}"), -2, ""},
        {false, FakeAnswer::withStatus(200, "<html>"), -2, ""},
    };
    for (const Case& c : cases)
    {
        fake.session().setWrongSignature(c.wrongSignature);
        if (c.answer.status != 0)
            fake.queueAnswer("GET", FakeSessionService::TimePath, c.answer);
        NetworkTime networkTime(account.get(), FakeIdentityService::ClientSecret);
        Outcome outcome;
        networkTime.sync(outcome.onSuccess(), outcome.onFailure());
        ASSERT_TRUE(pumpUntil([&]() { return outcome.done(); }));
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.code, c.code);
        if (!c.message.empty())
        {
            EXPECT_EQ(outcome.message, c.message);
        }
        EXPECT_FALSE(networkTime.isSynced());
        EXPECT_EQ(networkTime.getTime(), 0);
    }
}

TEST_F(TimeQuery, SignedTimesOutsideASaneRangeAreRefused)
{
    for (int64_t seconds : {int64_t(0), int64_t(-5), int64_t(253402300800), INT64_MAX, INT64_MIN})
    {
        fake.session().setTime(seconds);
        NetworkTime networkTime(account.get(), FakeIdentityService::ClientSecret);
        Outcome outcome;
        networkTime.sync(outcome.onSuccess(), outcome.onFailure());
        ASSERT_TRUE(pumpUntil([&]() { return outcome.done(); }));
        EXPECT_EQ(outcome.failures, 1) << seconds;
        EXPECT_EQ(outcome.code, -2) << seconds;
        EXPECT_FALSE(networkTime.isSynced()) << seconds;
    }
    fake.session().setTime(253402300799);
    NetworkTime latest(account.get(), FakeIdentityService::ClientSecret);
    Outcome outcome;
    latest.sync(outcome.onSuccess(), outcome.onFailure());
    ASSERT_TRUE(pumpUntil([&]() { return outcome.done(); }));
    EXPECT_EQ(outcome.successes, 1) << outcome.message;
    EXPECT_EQ(latest.getTime(), 253402300799);
}

TEST_F(TimeQuery, ASyncWithoutFunctionsStillSetsTheTime)
{
    NetworkTime networkTime(account.get(), FakeIdentityService::ClientSecret);
    networkTime.sync(nullptr, nullptr);
    ASSERT_TRUE(pumpUntil([&]() { return networkTime.isSynced(); }));
    EXPECT_EQ(networkTime.getTime(), 1700000000);
}

TEST_F(TimeQuery, ANetworkTimeDestroyedDuringItsRequestCallsNothing)
{
    fake.queueAnswer("GET", FakeSessionService::TimePath, FakeAnswer::delayed(200, 500, "late"));
    Outcome outcome;
    {
        NetworkTime networkTime(account.get(), FakeIdentityService::ClientSecret);
        networkTime.sync(outcome.onSuccess(), outcome.onFailure());
        ASSERT_TRUE(fake.waitForRequests(FakeSessionService::TimePath, 1, 20000));
    }
    ASSERT_TRUE(workersDone());
    EXPECT_FALSE(outcome.done());
}
