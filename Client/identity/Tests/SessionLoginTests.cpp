#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Client/core/Cloud.h"
#include "Client/core/Configuration.h"
#include "Client/core/Tokens.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/Tests/LoginFixture.h"
#include "Quillon/source/util/JSON.h"

using identitytest::LoginFixture;
using identitytest::LoginOutcome;
using identitytest::TestIdentityImpl;
using svc::IdentityBase;
using testsupport::FakeAnswer;

namespace {

util::JSON bodyOf(const testsupport::RecordedRequest& request)
{
    util::JSON body;
    body.parse(request.body);
    return body;
}

bool sentNullToken(const testsupport::RecordedRequest& request)
{
    return bodyOf(request).at("refresh").at("token").isNull();
}

svc::Social::GetUserProfileResponse facebookProfile(const std::string& userId)
{
    svc::Social::GetUserProfileResponse answer;
    answer.result = svc::Social::Response::SUCCESS;
    answer.service = svc::Social::FACEBOOK;
    answer.user.userId = userId;
    answer.accessToken = "fb-token";
    answer.appId = "fb-app";
    return answer;
}

}

class SessionLogin : public LoginFixture
{
};

TEST_F(SessionLogin, ANewInstallationBecomesAGuestAccount)
{
    fake.logins().setSessionConfig("{\"greeting\":\"hello\",\"device.logLevel\":\"DEBUG\"}");
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    EXPECT_EQ(identity->getAccountState(), 2);
    LoginOutcome outcome;
    identity->login(0, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());

    const auto sent = fake.requestsTo(kSession);
    ASSERT_EQ(sent.size(), 1u);
    const util::JSON body = bodyOf(sent[0]);
    EXPECT_TRUE(sentNullToken(sent[0]));
    EXPECT_EQ(body.at("access").getString("installationId"), svc::getAccountUUID());
    EXPECT_EQ(body.at("access").getString("clientId"), "test-client");
    EXPECT_FALSE(body.at("access").hasKey("clientSecret"));

    const std::string account = fake.logins().guestAccountOf(svc::getAccountUUID());
    EXPECT_EQ(identity->getAccessToken(), fake.identity().accessTokenOf(account));
    EXPECT_EQ(identity->getSegment(), "3, 7");
    EXPECT_EQ(identity->getAccountState(), 0);
    EXPECT_EQ(identity->getUser().getPublicAccountId(), "public-" + account);
    EXPECT_EQ(identity->getConfiguration().get("greeting"), "hello");
    EXPECT_EQ(storedRefreshToken(), fake.identity().refreshTokenOf(account));
    EXPECT_NE(svc::CloudRegistry().getValue("CloudUserProfile_default").find(account), std::string::npos);
    EXPECT_EQ(identity->logLevels(), std::vector<std::string>{"DEBUG"});
    EXPECT_EQ(loggedInEvents, 1);

    // A held token sends nothing.
    identity->renewTokens();
    EXPECT_EQ(fake.requestCount(kSession), 1u);
}

TEST_F(SessionLogin, A401ToANewInstallationIsReportedWithoutASecondRequest)
{
    fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(401, "go away"));
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome outcome;
    identity->login(0, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.code, 401);
    EXPECT_EQ(outcome.message, "Login failed: go away");
    EXPECT_EQ(fake.requestCount(kSession), 1u);
    EXPECT_TRUE(pumpUntil([this]() { return !failedEvents.empty(); }));
    EXPECT_EQ(failedEvents, std::vector<int>{401});
}

TEST_F(SessionLogin, A401ToAStoredTokenForgetsItAndTriesOnceWithout)
{
    storeRefreshToken("stale-token");
    fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(401, "stale"));
    fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(401, "still no"));
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome outcome;
    identity->login(0, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    const auto sent = fake.requestsTo(kSession);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(bodyOf(sent[0]).at("refresh").getString("token"), "stale-token");
    EXPECT_TRUE(sentNullToken(sent[1]));
    EXPECT_EQ(storedRefreshToken(), "");
    EXPECT_EQ(identity->getRefreshToken(), "");
    EXPECT_EQ(outcome.code, 401);
    EXPECT_EQ(outcome.message, "Login failed: still no");
}

TEST_F(SessionLogin, RefusalsAreReportedWithTheIdentitysCodes)
{
    const struct
    {
        int status;
        int code;
        const char* message;
    } cases[] = {{400, 4, "Client credentials are not valid"},
                 {403, 2, "forbidden body"},
                 {412, 3, "forbidden body"},
                 {500, 500, "Login failed: forbidden body"}};
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    for (const auto& c : cases)
    {
        failedEvents.clear();
        fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(c.status, "forbidden body"));
        LoginOutcome outcome;
        identity->login(0, succeeded(outcome), failed(outcome));
        ASSERT_TRUE(settle(outcome));
        EXPECT_EQ(outcome.failures, 1) << c.status;
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.message, c.message);
        // The event follows the report.
        EXPECT_TRUE(pumpUntil([this]() { return !failedEvents.empty(); }));
        EXPECT_EQ(failedEvents, std::vector<int>{c.status});
        EXPECT_FALSE(identity->isLoggedIn());
    }
    EXPECT_EQ(loggedInEvents, 0);
}

TEST_F(SessionLogin, AnswersThatCannotBeReadLeaveItLoggedOut)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const char* const bodies[] = {
        "not json",
        "",
        "{\"userAuth\":{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":60},\"segments\":[1],\"profile\":{}",
        "{\"userAuth\":{\"accessToken\":5,\"refreshToken\":\"r\",\"expiresIn\":60},\"segments\":[],\"profile\":{},"
        "\"config\":{}}",
        "{\"userAuth\":{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":60},\"segments\":[],\"profile\":{}}",
        "{\"userAuth\":{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":60},\"segments\":[],\"profile\":{},"
        "\"config\":[1]}",
        "{\"userAuth\":{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":60},\"segments\":\"x\","
        "\"profile\":{},\"config\":{}}",
        "[]",
        deep.c_str()};
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    for (const char* body : bodies)
    {
        fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(200, body));
        LoginOutcome outcome;
        identity->login(0, succeeded(outcome), failed(outcome));
        ASSERT_TRUE(settle(outcome));
        EXPECT_EQ(outcome.failures, 1) << std::string(body).substr(0, 60);
        EXPECT_EQ(outcome.code, -1);
        EXPECT_FALSE(identity->isLoggedIn());
    }
    EXPECT_TRUE(failedEvents.empty());
    EXPECT_EQ(loggedInEvents, 0);
    EXPECT_TRUE(identity->logLevels().empty());
}

TEST_F(SessionLogin, NotJsonGivesTheInvalidResponseMessage)
{
    fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(200, "<html>"));
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome outcome;
    identity->login(0, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    EXPECT_EQ(outcome.message, "Login failed: Invalid response string");
}

TEST_F(SessionLogin, AFinishedLoginHearsNothingOfLaterSessionLogins)
{
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome first;
    identity->login(0, succeeded(first), failed(first));
    ASSERT_TRUE(settle(first));
    ASSERT_EQ(first.successes, 1);

    identity->resetAccessToken();
    fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(403, "no"));
    const svc::Exception e = failureOf([&]() { identity->obtainAccessToken(IdentityBase::OwnTokenOnly); });
    EXPECT_EQ(e.getErrorCode(), 403);
    pumpFor(0.4);
    EXPECT_EQ(first.failures, 0);
}

TEST_F(SessionLogin, TwoThreadsAskingForATokenMakeOneRequest)
{
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    std::string tokens[2];
    std::thread a([&]() { tokens[0] = identity->obtainAccessToken(IdentityBase::OwnTokenOnly); });
    std::thread b([&]() { tokens[1] = identity->obtainAccessToken(IdentityBase::OwnTokenOnly); });
    a.join();
    b.join();
    EXPECT_EQ(fake.requestCount(kSession), 1u);
    EXPECT_FALSE(tokens[0].empty());
    EXPECT_EQ(tokens[0], tokens[1]);
}

TEST_F(SessionLogin, ASocialLoginThatFailsSendsNoSessionRequest)
{
    social.setLoginAnswer(svc::Social::FACEBOOK, false, "");
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome outcome;
    identity->login(3, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    EXPECT_EQ(outcome.code, 5);
    EXPECT_EQ(outcome.message, "Failed to login");
    EXPECT_EQ(fake.requestCount(kSession), 0u);
}

TEST_F(SessionLogin, AGuestThatKeepsItsAccountThroughASocialLoginGetsANewAccountUUID)
{
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome guest;
    identity->login(0, succeeded(guest), failed(guest));
    ASSERT_TRUE(settle(guest));
    const std::string uuid = svc::getAccountUUID();
    const std::string publicId = identity->getUser().getPublicAccountId();

    social.setLoggedIn(svc::Social::FACEBOOK, true);
    social.setUserProfile(svc::Social::FACEBOOK, facebookProfile("fb-1"));
    LoginOutcome outcome;
    identity->login(3, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    ASSERT_EQ(outcome.successes, 1) << outcome.message;
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(identity->getUser().getPublicAccountId(), publicId);
    EXPECT_EQ(identity->getAccountState(), 1);
    EXPECT_NE(svc::getAccountUUID(), uuid);
    EXPECT_EQ(loggedInEvents, 2);
    const auto calls = social.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "login Facebook"), 0);

    util::JSON auth;
    auth.parse(fake.requestsTo("/identity/2.0/external/auth")[0].body);
    EXPECT_EQ(auth.getString("provider"), "facebook");
    EXPECT_EQ(auth.at("externalAttributes").getString("clientId"), "fb-app");

    // A registered account keeps its UUID.
    const std::string registeredUuid = svc::getAccountUUID();
    LoginOutcome again;
    identity->login(3, succeeded(again), failed(again));
    ASSERT_TRUE(settle(again));
    EXPECT_EQ(svc::getAccountUUID(), registeredUuid);

    // Logging out also logs out of the network.
    identity->logout();
    EXPECT_EQ(social.calls().back(), "logout Facebook");
    EXPECT_EQ(identity->getAccountState(), 2);
}

TEST_F(SessionLogin, ExternalAuthRefusedReportsFailedToLogin)
{
    social.setLoginAnswer(svc::Social::FACEBOOK, true, "fb");
    svc::Social::GetUserProfileResponse profile = facebookProfile("fb-2");
    profile.appId.clear();
    social.setUserProfile(svc::Social::FACEBOOK, profile);
    fake.queueAnswer("POST", "/identity/2.0/external/auth", FakeAnswer::withStatus(401, "{}"));
    fake.queueAnswer("POST", "/identity/2.0/external/auth", FakeAnswer::withStatus(401, "{}"));
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome outcome;
    identity->login(3, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.code, 5);
    EXPECT_TRUE(failedEvents.empty());
    const auto calls = social.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "login Facebook"), calls.end());
    util::JSON auth;
    auth.parse(fake.requestsTo("/identity/2.0/external/auth")[0].body);
    EXPECT_FALSE(auth.at("externalAttributes").hasKey("clientId"));
    EXPECT_EQ(auth.at("externalAttributes").getString("userId"), "fb-2");
}

TEST_F(SessionLogin, LoginWithTheViewsOpensTheRightViewAndReportsClosing)
{
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome outcome;
    identity->loginWithUI(1, succeeded(outcome), failed(outcome));
    EXPECT_EQ(views.calls->back(), "showSignInView");
    identity->loginWithUI(0, succeeded(outcome), failed(outcome));
    EXPECT_EQ(views.calls->back(), "showRegisterView1");
    identity->getLoginUI()->handleAction(1);
    ASSERT_TRUE(settle(outcome));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.message, "User cancelled login");
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
}

TEST_F(SessionLogin, LogoutWithoutANetworkCallsNoSocialService)
{
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome outcome;
    identity->login(0, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    identity->logout();
    drainEvents();
    EXPECT_EQ(loggedOutEvents, 1);
    EXPECT_TRUE(social.calls().empty());
    EXPECT_FALSE(identity->isLoggedIn());
    EXPECT_EQ(storedRefreshToken(), "");
}

TEST_F(SessionLogin, NoSecretOrTokenIsLogged)
{
    svc::Cloud::enableStdoutLogging();
    lang::Ptr<TestIdentityImpl> identity = makeIdentity();
    LoginOutcome outcome;
    identity->login(0, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    fake.logins().addEmailAccount("known@b.c", "secret-password");
    identity->loginWithUI(1, succeeded(outcome), failed(outcome));
    identity->getLoginUI()->handleLogin("known@b.c", "wrong-password");
    pumpUntil([this]() { return log.contains("Login failed"); });
    svc::Cloud::disableStdoutLogging();
    const std::string text = log.allText();
    for (const std::string& secret : {std::string(testsupport::FakeIdentityService::ClientSecret),
                                      std::string("secret-password"), std::string("wrong-password"),
                                      identity->getAccessToken(), identity->getRefreshToken()})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}
