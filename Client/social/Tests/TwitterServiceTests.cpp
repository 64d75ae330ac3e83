#include <gtest/gtest.h>

#include <variant>

#include "Client/social/Social.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/Tests/SocialFixture.h"
#include "Client/social/TwitterAnswers.h"
#include "Client/social/TwitterService.h"
#include "TestSupport/TwitterServer/TwitterServer.h"

using socialaccounts::Account;
using svc::Social;
using testsupport::TwitterServer;

namespace {

Account deviceAccount(const testsupport::TwitterTestAccount& test)
{
    Account account;
    account.accountType = socialaccounts::kAccountTypeTwitter;
    account.accountDescription = test.description;
    account.username = test.username;
    account.credential = {test.consumerKey, test.consumerSecret, test.token, test.tokenSecret};
    return account;
}

}

class Twitter : public socialtest::SocialTest
{
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        server = std::make_unique<TwitterServer>();
        uikit::Bundle::Main().SetInfoValue("TwitterAPIRoot", server->root() + "/");
        uikit::Bundle::Main().SetInfoValue("TwitterConsumerKey", std::string(TwitterServer::kAppConsumerKey));
        uikit::Bundle::Main().SetInfoValue("TwitterConsumerSecret", std::string(TwitterServer::kAppConsumerSecret));
        setDeviceAccounts({"ann", "bob"});
        social.configure({Social::TWITTER});
        service = dynamic_cast<svc::TwitterService*>(
            svc::SocialServiceManager::sharedInstance().socialServiceForName("Twitter"));
        ASSERT_NE(service, nullptr);
    }

    void TearDown() override
    {
        settle();
        server.reset();
        SocialTest::TearDown();
    }

    void setDeviceAccounts(const std::vector<std::string>& names)
    {
        std::vector<Account> accounts;
        for (const std::string& name : names)
        {
            const testsupport::TwitterTestAccount test = TwitterServer::testAccount(name, name == "ann" ? "42" : "43");
            server->addAccount(test);
            accounts.push_back(deviceAccount(test));
        }
        socialaccounts::DeviceAccounts::SetScriptedAccounts(accounts);
    }

    // A login through the facade; the account it reported ("" on failure).
    std::string login()
    {
        std::string reported = "(none)";
        social.login(Social::TWITTER, [&reported](bool success, const std::string& account) {
            reported = success ? account : "";
        });
        EXPECT_TRUE(pumpUntil([&reported]() { return reported != "(none)"; }));
        return reported;
    }

    svc::SocialServiceResponsePtr request(const std::shared_ptr<svc::SocialServiceRequest>& what)
    {
        svc::SocialServiceResponsePtr answer;
        service->startRequest(what, [&answer](const svc::SocialServiceResponsePtr& response) { answer = response; });
        EXPECT_TRUE(pumpUntil([&answer]() { return answer != nullptr; }));
        return answer;
    }

    Social::SharingResponse share(const std::string& text, const std::string& url, const std::string& mention)
    {
        Social::SharingRequest sharing;
        sharing.text = text;
        sharing.url = url;
        sharing.twitterMention = mention;
        bool answered = false;
        Social::SharingResponse response;
        social.share(sharing, Social::TWITTER, [&](const Social::SharingResponse& r) {
            answered = true;
            response = r;
        });
        EXPECT_TRUE(pumpUntil([&answered]() { return answered; }));
        return response;
    }

    static int64_t codeOf(const svc::SocialServiceResponsePtr& response)
    {
        return response != nullptr && response->error ? response->error->code : 0;
    }

    std::unique_ptr<TwitterServer> server;
    Social social;
    svc::TwitterService* service = nullptr;
};

TEST_F(Twitter, StatusUpdatesAreSignedAndJoinTextLinkAndMention)
{
    EXPECT_EQ(login(), "@ann");
    share("Hello", "", "");
    share("Hello", "L", "M");
    share("", "http://x/y", "");
    EXPECT_EQ(server->statuses(), (std::vector<std::string>{"Hello", "Hello L M", "http://x/y"}));
    EXPECT_EQ(server->badSignatures(), 0u);

    server->queueStatusReply(testsupport::LoopbackReply::json(200, "{\"id\":123}"));
    const Social::SharingResponse posted = share("Again", "", "");
    EXPECT_EQ(posted.result, Social::Response::SUCCESS);
    EXPECT_EQ(posted.sharedPostId, "123");
}

TEST_F(Twitter, RefusedUpdatesGiveTheirCodes)
{
    login();
    const auto sharing = std::make_shared<svc::SocialSharingRequest>();
    sharing->text = "dup";
    const struct
    {
        int status;
        const char* body;
        int64_t code;
    } cases[] = {
        {403, "{\"errors\":[{\"code\":187,\"message\":\"Status is a duplicate.\"}]}", 2006},
        {403, "{\"errors\":[{\"code\":186}]}", 2005},
        {403, "{\"errors\":[]}", 2005},
        {403, "{\"errors\":[{\"code\":\"187\"}]}", 2005},
        {200, "not json", 2005},
        {200, "{\"id\":true}", 2005},
        {401, "{\"errors\":[{\"code\":32}]}", 2005},
    };
    for (const auto& entry : cases)
    {
        server->queueStatusReply(testsupport::LoopbackReply::json(entry.status, entry.body));
        const svc::SocialServiceResponsePtr answer = request(sharing);
        EXPECT_EQ(codeOf(answer), entry.code) << entry.body;
        EXPECT_EQ(answer->result, nullptr);
    }
    // Without an API root nothing is sent; the layer's error comes back as it is.
    uikit::Bundle::Main().SetInfoValue("TwitterAPIRoot", std::string());
    const size_t sent = server->statuses().size();
    const svc::SocialServiceResponsePtr unsent = request(sharing);
    ASSERT_TRUE(unsent->error.has_value());
    EXPECT_EQ(unsent->error->domain, "SocialAccounts");
    EXPECT_EQ(server->statuses().size(), sent);
}

TEST_F(Twitter, FriendsComeInPagesOfFiveThousand)
{
    login();
    server->setFriendsPage("-1", 5000, "1505");
    server->setFriendsPage("1505", 4999, "0");
    Social::GetFriendsResponse page;
    bool answered = false;
    const auto fetch = [&](const std::string& cursor) {
        Social::GetFriendsRequest friends;
        friends.pagination = cursor;
        answered = false;
        social.getFriends(friends, Social::TWITTER, [&](const Social::GetFriendsResponse& r) {
            page = r;
            answered = true;
        });
        EXPECT_TRUE(pumpUntil([&answered]() { return answered; }));
    };
    fetch("");
    ASSERT_EQ(page.friends.size(), 5000u);
    EXPECT_EQ(page.friends[0].userId, "1000");
    EXPECT_EQ(page.nextPage, "1505");
    fetch(page.nextPage);
    EXPECT_EQ(page.friends.size(), 4999u);
    EXPECT_EQ(page.nextPage, "");
    EXPECT_EQ(server->cursors(), (std::vector<std::string>{"-1", "1505"}));

    for (const char* body : {"[1,2]", "{\"ids\":7}", "{\"ids\":[1,{}]}", "garbage"})
    {
        server->setFriendsReply("bad", testsupport::LoopbackReply::json(200, body));
        fetch("bad");
        EXPECT_EQ(page.result, Social::Response::FAILURE) << body;
    }
}

TEST_F(Twitter, ThePreferredAccountPersistsAndAGoneAccountLogsOut)
{
    service->setPreferredAccount("@bob");
    EXPECT_EQ(login(), "@bob");
    const auto stored = uikit::UserDefaults::Standard().Get(svc::TwitterService::kKeyPreferredAccount);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(std::get<std::string>(*stored), "@bob");
    EXPECT_TRUE(std::get<bool>(*uikit::UserDefaults::Standard().Get(svc::TwitterService::kKeyLoggedIn)));
    {
        // A later run starts logged in with the same account.
        svc::TwitterService next;
        EXPECT_TRUE(next.isLoggedIn());
        EXPECT_EQ(next.preferredAccount(), "@bob");
    }

    socialtest::NotificationCounter notifications(service);
    setDeviceAccounts({"ann"});
    const svc::SocialServiceResponsePtr answer = request(std::make_shared<svc::SocialGetFriendsRequest>());
    EXPECT_EQ(codeOf(answer), 2002);
    EXPECT_EQ(answer->error->userInfo.at("Reason"), "preferredAccount is invalid");
    EXPECT_FALSE(service->isLoggedIn());
    EXPECT_EQ(notifications.loggedOut, 1);
    EXPECT_EQ(uikit::UserDefaults::Standard().Get(svc::TwitterService::kKeyPreferredAccount), std::nullopt);
    EXPECT_EQ(login(), "@ann");

    // Logged out, a request is refused at once and logging out again posts nothing.
    service->logout();
    service->logout();
    EXPECT_EQ(notifications.loggedOut, 2);
    EXPECT_EQ(codeOf(request(std::make_shared<svc::SocialGetFriendsRequest>())), 2002);
}

TEST_F(Twitter, LoginWithoutUsableAccountsFails)
{
    setDeviceAccounts({});
    EXPECT_FALSE(service->isAccountAvailable());
    std::optional<svc::SocialError> error;
    bool answered = false;
    service->loginWithParams({}, [&](const std::string&, const std::optional<svc::SocialError>& e) {
        error = e;
        answered = true;
    });
    ASSERT_TRUE(pumpUntil([&answered]() { return answered; }));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 2001);
    EXPECT_TRUE(log.contains("Twitter login failed!"));

    setDeviceAccounts({"ann", "bob"});
    EXPECT_TRUE(service->isAccountAvailable());
    std::optional<std::vector<std::string>> accounts;
    answered = false;
    service->accessAccountWithCompletionHandler([&](const auto& list, bool granted, const auto&) {
        accounts = list;
        answered = granted;
    });
    ASSERT_TRUE(pumpUntil([&answered]() { return answered; }));
    EXPECT_EQ(accounts, (std::vector<std::string>{"@ann", "@bob"}));
    EXPECT_EQ(service->cachedAccounts(), accounts);

    socialaccounts::DeviceAccounts::SetAccessGranted(false);
    EXPECT_EQ(login(), "");
}

TEST_F(Twitter, TheProfileCarriesTheApplicationsTokenAndIsKeptPerAccount)
{
    login();
    Social::GetUserProfileResponse profile;
    bool answered = false;
    social.getUserProfile(Social::TWITTER, [&](const Social::GetUserProfileResponse& r) {
        profile = r;
        answered = true;
    });
    ASSERT_TRUE(pumpUntil([&answered]() { return answered; }));
    EXPECT_EQ(profile.result, Social::Response::SUCCESS);
    EXPECT_EQ(profile.accessToken, "app-token-ann");
    EXPECT_EQ(profile.user.userId, "42");
    EXPECT_EQ(profile.user.userName, "@ann");
    EXPECT_EQ(server->accessTokenRequests(), 1u);
    // The answer is logged without the token and its secret.
    EXPECT_TRUE(log.contains("TwitterService getUserProfile: {oauth_token: ****, oauth_token_secret: ****, "
                             "screen_name: ann, user_id: 42}"));
    EXPECT_FALSE(log.contains("app-token-ann"));
    EXPECT_FALSE(log.contains("app-secret-ann"));

    const svc::SocialServiceResponsePtr again = request(std::make_shared<svc::SocialGetUserProfileRequest>());
    ASSERT_NE(std::dynamic_pointer_cast<svc::SocialUserProfile>(again->result), nullptr);
    EXPECT_EQ(server->accessTokenRequests(), 1u);

    // Another application's secret: no answer to store, no result.
    uikit::Bundle::Main().SetInfoValue("TwitterConsumerSecret", std::string("wrong"));
    service->setPreferredAccount("@bob");
    const svc::SocialServiceResponsePtr refused = request(std::make_shared<svc::SocialGetUserProfileRequest>());
    EXPECT_EQ(refused->result, nullptr);
    EXPECT_TRUE(refused->error.has_value());
}

TEST_F(Twitter, OtherRequestKindsAreRefusedWithoutLoggingOut)
{
    login();
    EXPECT_EQ(codeOf(request(std::make_shared<svc::SocialAppRequest>())), 2003);
    EXPECT_TRUE(log.contains("Unknown request type: SocialAppRequest"));
    EXPECT_TRUE(service->isLoggedIn());
}

TEST(TwitterAnswers, ProfilesTakeTheAccountDescriptionOverTheScreenName)
{
    svc::TwitterService service;
    service.setPreferredAccount("");
    auto profile = service.createUserProfile({{"oauth_token", "t"}, {"user_id", "42"}, {"screen_name", "ann"}});
    EXPECT_EQ(profile->userName, "ann");
    EXPECT_EQ(profile->accessToken, "t");
    service.setPreferredAccount("@ann (device)");
    EXPECT_EQ(service.createUserProfile({{"screen_name", "ann"}})->userName, "@ann (device)");
    EXPECT_EQ(service.createUserProfile({})->userId, "");
    uikit::UserDefaults::Standard().Close();
}

TEST(TwitterAnswers, PostIdentifiersKeepEveryDigit)
{
    EXPECT_EQ(svc::readStatusUpdateAnswer("{\"id\":1234567890123456789}", 200).sharedPostId, "1234567890123456789");
    EXPECT_EQ(svc::readStatusUpdateAnswer("{\"id\":\"s1\"}", 200).sharedPostId, "s1");
    EXPECT_EQ(svc::readStatusUpdateAnswer("{\"id\":1.5}", 200).sharedPostId, "1.5");
    EXPECT_EQ(svc::readStatusUpdateAnswer("{\"id\":null}", 200).errorCode, 2005);
    EXPECT_EQ(svc::readStatusUpdateAnswer("", 403).errorCode, 2005);
}
