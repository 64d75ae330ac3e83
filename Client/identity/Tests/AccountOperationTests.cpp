#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Client/core/Tokens.h"
#include "Client/identity/Tests/LoginFixture.h"
#include "Client/identity/UserProfileRequest.h"

using identitytest::LoginFixture;
using identitytest::LoginOutcome;
using identitytest::TestIdentityImpl;
using testsupport::FakeAnswer;
using testsupport::FormFields;
using testsupport::parseForm;

namespace {

const std::string kRemove = "/identity/2.0/external/remove";
const std::string kDisconnect = "/identity/2.0/external/disconnect";
const std::string kNickname = "/identity/2.0/profile/nickname/validate";
const std::string kSearch = "/identity/2.0/profile/search";

struct NicknameAnswer
{
    bool done = false;
    bool failed = false;
    bool valid = false;
    std::string message;
};

}

class AccountOperations : public LoginFixture
{
protected:
    AccountOperations() : identity(makeIdentity()) {}

    void logIn(int method = 0)
    {
        LoginOutcome outcome;
        identity->login(method, succeeded(outcome), failed(outcome));
        ASSERT_TRUE(settle(outcome));
        ASSERT_EQ(outcome.successes, 1) << outcome.message;
    }

    void logInWithFacebook()
    {
        logIn();
        svc::Social::GetUserProfileResponse answer;
        answer.result = svc::Social::Response::SUCCESS;
        answer.service = svc::Social::FACEBOOK;
        answer.user.userId = "fb-7";
        answer.accessToken = "fb-token";
        social.setLoggedIn(svc::Social::FACEBOOK, true);
        social.setUserProfile(svc::Social::FACEBOOK, answer);
        logIn(3);
    }

    NicknameAnswer validate(const std::string& nickname, bool checkUnique)
    {
        NicknameAnswer answer;
        identity->validateNickname(
            nickname, checkUnique,
            [&answer](bool valid, const std::string& message) {
                answer.done = true;
                answer.valid = valid;
                answer.message = message;
            },
            [&answer](const std::string& message) {
                answer.done = answer.failed = true;
                answer.message = message;
            });
        EXPECT_TRUE(pumpUntil([&answer]() { return answer.done; }));
        return answer;
    }

    lang::Ptr<TestIdentityImpl> identity;
};

TEST_F(AccountOperations, UnregisterWithoutANetworkSendsNothing)
{
    logIn();
    LoginOutcome outcome;
    identity->unregister(succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(fake.requestCount(kRemove) + fake.requestCount(kDisconnect), 0u);
    EXPECT_TRUE(social.calls().empty());
    EXPECT_FALSE(identity->isLoggedIn());
    EXPECT_EQ(loggedOutEvents, 1);
}

TEST_F(AccountOperations, UnregisterFromFacebookRemovesThenDisconnects)
{
    logInWithFacebook();
    std::vector<std::string> order;
    auto link = lang::event::listen(svc::identity::loggedOut, [&order]() { order.push_back("loggedOut"); });
    identity->unregister([&order]() { order.push_back("success"); }, [&order](int32_t, const std::string&) {
        order.push_back("failure");
    });
    ASSERT_TRUE(pumpUntil([&order]() { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"success", "loggedOut"}));
    ASSERT_EQ(fake.requestCount(kRemove), 1u);
    ASSERT_EQ(fake.requestCount(kDisconnect), 1u);
    EXPECT_EQ(parseForm(fake.requestsTo(kRemove)[0].body), (FormFields{{"provider", "facebook"}}));
    EXPECT_EQ(parseForm(fake.requestsTo(kDisconnect)[0].body), (FormFields{{"provider", "facebook"}}));
    const auto calls = social.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "unregister Facebook");
    EXPECT_EQ(calls.back(), "logout Facebook");
    EXPECT_FALSE(identity->isLoggedIn());
}

TEST_F(AccountOperations, UnregisterRefusalsMapToTheIdentitysCodes)
{
    logInWithFacebook();
    for (const auto& c : {std::make_pair(403, 2), std::make_pair(412, 3), std::make_pair(500, 5)})
    {
        fake.queueAnswer("POST", kRemove, FakeAnswer::withStatus(c.first, "refused"));
        LoginOutcome outcome;
        identity->unregister(succeeded(outcome), failed(outcome));
        ASSERT_TRUE(settle(outcome));
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.code, c.second) << c.first;
        EXPECT_EQ(outcome.message, "refused");
    }
    EXPECT_EQ(fake.requestCount(kDisconnect), 0u);
    EXPECT_TRUE(identity->isLoggedIn());
    EXPECT_EQ(loggedOutEvents, 0);
}

TEST_F(AccountOperations, NicknameChecks)
{
    logIn();
    const NicknameAnswer plain = validate("Ace Player", false);
    EXPECT_TRUE(plain.valid);
    EXPECT_EQ(parseForm(fake.requestsTo(kNickname)[0].body),
              (FormFields{{"nickname", "Ace Player"}, {"checkUnique", "false"}}));

    const struct
    {
        const char* body;
        bool valid;
        const char* message;
    } answers[] = {{"{\"isValid\":true}", true, ""},
                   {"{\"isValid\":\"yes\",\"validationMsg\":\"hm\"}", false, "hm"},
                   {"{\"isValid\":false,\"validationMsg\":5}", false, ""},
                   {"[]", false, ""},
                   {"", false, ""}};
    for (const auto& a : answers)
    {
        fake.queueAnswer("POST", kNickname, FakeAnswer::withStatus(200, a.body));
        const NicknameAnswer answer = validate("x", true);
        EXPECT_FALSE(answer.failed) << a.body;
        EXPECT_EQ(answer.valid, a.valid) << a.body;
        EXPECT_EQ(answer.message, a.message) << a.body;
    }
    EXPECT_EQ(testsupport::formValue(parseForm(fake.requestsTo(kNickname).back().body), "checkUnique"), "true");

    fake.queueAnswer("POST", kNickname, FakeAnswer::withStatus(204, ""));
    const NicknameAnswer empty = validate("x", true);
    EXPECT_TRUE(empty.failed);
    EXPECT_EQ(empty.message, "");
    for (const std::string& body : {std::string("{\"isValid\":tr"), std::string(5000, '{')})
    {
        fake.queueAnswer("POST", kNickname, FakeAnswer::withStatus(200, body));
        EXPECT_TRUE(validate("x", true).failed) << body.size();
    }
}

TEST_F(AccountOperations, ProfileSearches)
{
    logIn();
    const std::string other = fake.logins().addEmailAccount("o@b.c", "password1");
    std::vector<svc::User> users;
    LoginOutcome outcome;
    identity->getUserProfiles(
        {"public-" + other, "public-nobody"},
        [&](const std::vector<svc::User>& found) {
            users = found;
            ++outcome.successes;
        },
        failed(outcome));
    ASSERT_TRUE(settle(outcome));
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].getAccountId(), "public-" + other);
    EXPECT_EQ(parseForm(fake.requestsTo(kSearch)[0].body),
              (FormFields{{"publicAccountId", "public-" + other}, {"publicAccountId", "public-nobody"}}));

    fake.queueAnswer("POST", kSearch, FakeAnswer::withStatus(404, "none"));
    LoginOutcome missing;
    identity->getUserProfiles({"a"}, [](const std::vector<svc::User>&) {}, failed(missing));
    ASSERT_TRUE(settle(missing));
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(missing.message, "none");

    fake.queueAnswer("POST", kSearch, FakeAnswer::withStatus(201, ""));
    const svc::Exception e = failureOf([&]() { svc::UserProfileRequest(identity.get()).search({}); });
    EXPECT_EQ(e.getErrorCode(), 201);
    EXPECT_EQ(fake.requestsTo(kSearch).back().body, "");
}
