#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/SocialAccounts/AccountStore.h"
#include "Platform/SocialAccounts/DeviceAccounts.h"
#include "Platform/SocialAccounts/OAuthSigner.h"
#include "Platform/SocialAccounts/ReverseAuthClient.h"
#include "Platform/SocialAccounts/SignedRequest.h"
#include "Platform/SocialAccounts/Worker.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/TwitterServer/TwitterServer.h"

using namespace socialaccounts;

namespace {

Account accountFrom(const testsupport::TwitterTestAccount& test)
{
    Account account;
    account.accountType = kAccountTypeTwitter;
    account.accountDescription = test.description;
    account.username = test.username;
    account.credential = {test.consumerKey, test.consumerSecret, test.token, test.tokenSecret};
    return account;
}

// What a handler on the worker thread reported.
struct Answer
{
    std::string body;
    int status = 0;
    std::optional<Error> error;
};

}

class SocialAccountsTest : public ::testing::Test
{
protected:
    SocialAccountsTest()
    {
        uikit::SetApplicationHome(home.Path());
        DeviceAccounts::Reset();
    }
    ~SocialAccountsTest() override
    {
        Worker::WaitUntilIdle();
        OAuthSigner::SetNonceSource(nullptr);
        OAuthSigner::SetClock(nullptr);
        DeviceAccounts::Reset();
        uikit::SetApplicationHome("");
    }

    Answer perform(const SignedRequest& request)
    {
        Answer answer;
        request.PerformRequestWithHandler(
            [&answer](const std::string& body, int status, const std::optional<Error>& error) {
                answer = Answer{body, status, error};
            });
        Worker::WaitUntilIdle();
        return answer;
    }

    void writeAccountsFile(const std::string& text, mode_t mode)
    {
        const std::string path = home.File("accounts.json");
        ASSERT_TRUE(testsupport::WriteFileText(path, text));
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        DeviceAccounts::SetAccountsFile(path);
    }

    testsupport::TempDirectory home;
};

TEST(OAuthSigning, BaseStringAndSignatureOfThePublishedExamples)
{
    // The base string of the protocol's own example request: parameters of
    // the query, the body and the header, sorted with repeated names by value.
    const Parameters parameters = {{"b5", "=%3D"},
                                   {"a3", "a"},
                                   {"c@", ""},
                                   {"a2", "r b"},
                                   {"oauth_consumer_key", "9djdj82h48djs9d2"},
                                   {"oauth_token", "kkk9d7dh3k39sjv7"},
                                   {"oauth_signature_method", "HMAC-SHA1"},
                                   {"oauth_timestamp", "137131201"},
                                   {"oauth_nonce", "7d8f3e4a"},
                                   {"c2", ""},
                                   {"a3", "2 q"}};
    EXPECT_EQ(SignatureBaseString("post", "http://EXAMPLE.com:80/request?b5=x", parameters),
              "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c%2540"
              "%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_method%3D"
              "HMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7");

    // The protocol's introductory example, signed with HMAC-SHA1.
    const Parameters photos = {{"file", "vacation.jpg"},          {"size", "original"},
                               {"oauth_consumer_key", "dpf43f3p2l4k3l03"}, {"oauth_token", "nnch734d00sl2jdk"},
                               {"oauth_signature_method", "HMAC-SHA1"}, {"oauth_timestamp", "137131202"},
                               {"oauth_nonce", "chapoH"}};
    EXPECT_EQ(HmacSha1Signature(SignatureBaseString("GET", "http://photos.example.net/photos", photos),
                                "kd94hf93k423kf44", "pfkkdhi9sl3r4s00"),
              "MdpQcU8iPSUjWoN/UDMsK2sui9I=");

    EXPECT_EQ(BaseStringURI("https://Host.Example:443"), "https://host.example/");
    EXPECT_EQ(BaseStringURI("http://127.0.0.1:8080/a/b?x=1#f"), "http://127.0.0.1:8080/a/b");
    EXPECT_EQ(PercentEncode("a b+c/~é"), "a%20b%2Bc%2F~%C3%A9");
}

TEST(OAuthSigning, TheHeaderCarriesTheInjectedNonceAndTimestamp)
{
    OAuthSigner::SetNonceSource([]() { return std::string("fixed"); });
    OAuthSigner::SetClock([]() { return int64_t(1400000000); });
    const OAuthSigner signer({"key", "secret", "tok", "toksecret"});
    const std::string header = signer.AuthorizationHeader("POST", "http://h/p", {{"status", "Hello"}});
    EXPECT_EQ(header.rfind("OAuth oauth_consumer_key=\"key\", oauth_nonce=\"fixed\", ", 0), 0u) << header;
    EXPECT_NE(header.find("oauth_timestamp=\"1400000000\""), std::string::npos);
    EXPECT_NE(header.find("oauth_token=\"tok\""), std::string::npos);
    EXPECT_EQ(header, signer.AuthorizationHeader("POST", "http://h/p", {{"status", "Hello"}}));
    EXPECT_NE(header, signer.AuthorizationHeader("POST", "http://h/p", {{"status", "Hello!"}}));
    OAuthSigner::SetNonceSource(nullptr);
    OAuthSigner::SetClock(nullptr);
    const OAuthSigner appOnly({"key", "secret", "", ""});
    EXPECT_EQ(appOnly.AuthorizationHeader("GET", "http://h/p", {}).find("oauth_token"), std::string::npos);
}

TEST_F(SocialAccountsTest, AccessIsAnsweredOnTheWorkerAndListsTheDevicesAccounts)
{
    DeviceAccounts::SetScriptedAccounts(std::vector<Account>{accountFrom(testsupport::TwitterServer::testAccount("a")),
                                                             accountFrom(testsupport::TwitterServer::testAccount("b"))});
    AccountStore store;
    std::thread::id answeredOn;
    bool granted = false;
    store.RequestAccessToAccountsWithType(kAccountTypeTwitter, [&](bool allowed, const std::optional<Error>&) {
        answeredOn = std::this_thread::get_id();
        granted = allowed;
    });
    Worker::WaitUntilIdle();
    EXPECT_TRUE(granted);
    EXPECT_TRUE(answeredOn != std::this_thread::get_id());
    ASSERT_EQ(store.AccountsWithAccountType(kAccountTypeTwitter).size(), 2u);
    EXPECT_EQ(store.AccountsWithAccountType(kAccountTypeTwitter)[1].accountDescription, "@b");
    EXPECT_TRUE(store.AccountsWithAccountType("other").empty());
    EXPECT_TRUE(CanSendTweet());

    DeviceAccounts::SetAccessGranted(false);
    DeviceAccounts::SetAccessError(Error{"SocialAccounts", 7, "refused"});
    std::optional<Error> error;
    store.RequestAccessToAccountsWithType(kAccountTypeTwitter, [&](bool allowed, const std::optional<Error>& e) {
        granted = allowed;
        error = e;
    });
    Worker::WaitUntilIdle();
    EXPECT_FALSE(granted);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 7);
    EXPECT_TRUE(store.AccountsWithAccountType(kAccountTypeTwitter).empty());
}

TEST_F(SocialAccountsTest, TheAccountsFileIsReadOnlyWhenItIsTheUsersAlone)
{
    const Account ann = accountFrom(testsupport::TwitterServer::testAccount("ann"));
    writeAccountsFile(FormatAccountsFile({ann}), 0600);
    std::string error;
    std::vector<Account> accounts = DeviceAccounts::Read(&error);
    ASSERT_EQ(accounts.size(), 1u) << error;
    EXPECT_EQ(accounts[0].accountDescription, "@ann");
    EXPECT_EQ(accounts[0].credential.tokenSecret, "secret-ann");

    writeAccountsFile(FormatAccountsFile({ann}), 0644);
    EXPECT_TRUE(DeviceAccounts::Read(&error).empty());
    EXPECT_NE(error.find("0600"), std::string::npos);
    EXPECT_FALSE(CanSendTweet());

    // Damaged files, entries of wrong types and entries without a description.
    for (const char* text : {"", "not json", "[1,2]", "{\"accounts\": 5}", "{\"accounts\": [7, {\"type\": 1}]}",
                             "{\"accounts\": [{\"type\": \"twitter\"}]}"})
    {
        writeAccountsFile(text, 0600);
        EXPECT_TRUE(DeviceAccounts::Read().empty()) << text;
    }
    DeviceAccounts::SetAccountsFile(home.File("missing.json"));
    EXPECT_TRUE(DeviceAccounts::Read(&error).empty());
}

TEST_F(SocialAccountsTest, SignedRequestsPassTheServersSignatureCheck)
{
    testsupport::TwitterServer server;
    const testsupport::TwitterTestAccount ann = testsupport::TwitterServer::testAccount("ann");
    server.addAccount(ann);
    server.setFriendsPage("-1", 3, "0");

    SignedRequest post("POST", server.root() + "/1.1/statuses/update.json", {{"status", "Hello, wörld & more"}});
    post.SetAccount(accountFrom(ann));
    const Answer posted = perform(post);
    ASSERT_FALSE(posted.error.has_value()) << posted.error->description;
    EXPECT_EQ(posted.status, 200);
    EXPECT_EQ(server.statuses(), std::vector<std::string>{"Hello, wörld & more"});

    SignedRequest get("GET", server.root() + "/1.1/friends/ids.json", {{"cursor", "-1"}});
    get.SetAccount(accountFrom(ann));
    const Answer page = perform(get);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("1002"), std::string::npos);
    EXPECT_EQ(server.badSignatures(), 0u);

    // Wrong secrets are refused by the server; no credential, by the request itself.
    Account forged = accountFrom(ann);
    forged.credential.tokenSecret = "guess";
    post.SetAccount(forged);
    EXPECT_EQ(perform(post).status, 401);
    EXPECT_EQ(server.badSignatures(), 1u);
    post.SetAccount(Account());
    EXPECT_TRUE(perform(post).error.has_value());
    SignedRequest relative("GET", "/1.1/friends/ids.json", {});
    relative.SetAccount(accountFrom(ann));
    EXPECT_TRUE(perform(relative).error.has_value());
}

TEST_F(SocialAccountsTest, ReverseAuthenticationReturnsTheAccessTokenForm)
{
    testsupport::TwitterServer server;
    const testsupport::TwitterTestAccount ann = testsupport::TwitterServer::testAccount("ann", "42");
    server.addAccount(ann);
    const ReverseAuthClient client(server.root(), testsupport::TwitterServer::kAppConsumerKey,
                                   testsupport::TwitterServer::kAppConsumerSecret);
    Answer answer;
    client.PerformReverseAuthForAccount(accountFrom(ann), [&](const std::string& body, const std::optional<Error>& e) {
        answer = Answer{body, 0, e};
    });
    Worker::WaitUntilIdle();
    ASSERT_FALSE(answer.error.has_value()) << answer.error->description;
    EXPECT_EQ(answer.body, "oauth_token=app-token-ann&oauth_token_secret=app-secret-ann&user_id=42&screen_name=ann");
    EXPECT_EQ(server.badSignatures(), 0u);

    // Another application's secret fails at the first step; no configuration at all, before any request.
    const ReverseAuthClient wrong(server.root(), testsupport::TwitterServer::kAppConsumerKey, "not-the-secret");
    wrong.PerformReverseAuthForAccount(accountFrom(ann), [&](const std::string& body, const std::optional<Error>& e) {
        answer = Answer{body, 0, e};
    });
    Worker::WaitUntilIdle();
    ASSERT_TRUE(answer.error.has_value());
    EXPECT_EQ(answer.error->code, 401);
    const size_t requests = server.http().requestCount();
    const ReverseAuthClient unconfigured(server.root(), "", "");
    unconfigured.PerformReverseAuthForAccount(accountFrom(ann),
                                              [&](const std::string& body, const std::optional<Error>& e) {
                                                  answer = Answer{body, 0, e};
                                              });
    Worker::WaitUntilIdle();
    EXPECT_TRUE(answer.error.has_value());
    EXPECT_EQ(server.http().requestCount(), requests);
}
