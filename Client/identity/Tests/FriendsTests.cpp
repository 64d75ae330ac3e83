#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/core/LocalStorage.h"
#include "Client/identity/Friends.h"
#include "Client/identity/FriendsCache.h"
#include "Client/identity/FriendsImpl.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/SocialNetworkUser.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "Client/identity/UserProfile.h"
#include "Quillon/source/lang/Event.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/FakeFriendsService.h"

using svc::Friends;
using svc::FriendsCache;
using svc::Social;
using svc::User;
using testsupport::FakeAnswer;
using testsupport::FakeFriendsService;

namespace friendstest {

Social::GetUserProfileResponse profileAnswer(const std::string& userId, const std::string& token)
{
    Social::GetUserProfileResponse response;
    response.result = Social::Response::SUCCESS;
    response.service = Social::FACEBOOK;
    response.user.userId = userId;
    response.user.name = "Player " + userId;
    response.user.profileImageURL = "https://pictures.test/" + userId;
    response.accessToken = token;
    response.appId = "app-1";
    return response;
}

Social::GetFriendsResponse friendsAnswer(const std::vector<std::string>& ids)
{
    Social::GetFriendsResponse response;
    response.result = Social::Response::SUCCESS;
    response.service = Social::FACEBOOK;
    for (const std::string& id : ids)
    {
        Social::User user;
        user.userId = id;
        user.userName = "user " + id;
        response.friends.push_back(user);
    }
    return response;
}

// What one connect or check reported, in order of arrival.
struct Report
{
    std::vector<std::string> events;
    int code = 0;
    Friends::Profile account;
    Friends::Profile social;

    bool done() const { return !events.empty(); }
};

}

using friendstest::friendsAnswer;
using friendstest::profileAnswer;
using friendstest::Report;

class FriendsService : public identitytest::GuestFixture
{
protected:
    FriendsService() : service(fake)
    {
        account = logInAsGuest();
        m_link = lang::event::listen(svc::friends::socialNetworkConnected,
                                     [this](User::SocialNetwork network) {
                                         connectedEvents.push_back(network);
                                         if (report != nullptr)
                                             report->events.push_back("event");
                                     });
    }
    ~FriendsService() override
    {
        EXPECT_TRUE(pumpUntil([]() { return svc::friends::FriendsImpl::runningWorkers() == 0; }));
        drainEvents();
    }

    std::unique_ptr<Friends> makeFriends(const std::vector<User::SocialNetwork>& networks = {User::Facebook})
    {
        return std::make_unique<Friends>(identity.get(), networks);
    }

    void connect(Friends& friends, Report& outcome, User::SocialNetwork network = User::Facebook)
    {
        report = &outcome;
        friends.connect(
            network,
            [&outcome](User::SocialNetwork, const Friends::Profile& profile) {
                outcome.events.push_back("connected");
                outcome.social = profile;
            },
            [&outcome](User::SocialNetwork, Friends::ConnectError code) {
                outcome.events.push_back("error");
                outcome.code = static_cast<int>(code);
            });
    }

    void check(Friends& friends, Report& outcome, User::SocialNetwork network = User::Facebook)
    {
        friends.isConnected(
            network,
            [&outcome](User::SocialNetwork, const Friends::Profile& a, const Friends::Profile& s) {
                outcome.events.push_back("connected");
                outcome.account = a;
                outcome.social = s;
            },
            [&outcome](User::SocialNetwork, const Friends::Profile& a, const Friends::Profile& s,
                       Friends::IsConnectedError code) {
                outcome.events.push_back("error");
                outcome.code = static_cast<int>(code);
                outcome.account = a;
                outcome.social = s;
            });
    }

    void settle(const Report& outcome)
    {
        EXPECT_TRUE(pumpUntil([&outcome]() { return outcome.done(); }));
        EXPECT_TRUE(pumpUntil([]() { return svc::friends::FriendsImpl::runningWorkers() == 0; }));
        social.waitForAnswers();
        drainEvents();
    }

    void loggedInToFacebook(const std::string& userId, const std::vector<std::string>& friendIds)
    {
        social.setLoggedIn(Social::FACEBOOK, true);
        social.setUserProfile(Social::FACEBOOK, profileAnswer(userId, "fb-token"));
        social.setFriends(Social::FACEBOOK, friendsAnswer(friendIds));
    }

    FakeFriendsService service;
    std::string account;
    std::vector<User::SocialNetwork> connectedEvents;
    Report* report = nullptr;

private:
    lang::Ptr<lang::event::Link> m_link;
};

TEST(SocialNetworkUser, ParametersLeaveOutEmptyValues)
{
    svc::SocialNetworkConnectUser full(User::Facebook, profileAnswer("7", "tok"));
    EXPECT_EQ(full.getParameters(), (svc::SocialNetworkUser::Parameters{{"accessToken", "tok"},
                                                                          {"clientId", "app-1"},
                                                                          {"userId", "7"},
                                                                          {"name", "Player 7"},
                                                                          {"avatarUrl", "https://pictures.test/7"}}));
    EXPECT_EQ(full.getProviderName(), "facebook");
    Social::GetUserProfileResponse bare;
    bare.user.userId = "9";
    svc::SocialNetworkConnectUser partial(User::KakaoTalk, bare);
    EXPECT_EQ(partial.getParameters(), (svc::SocialNetworkUser::Parameters{{"userId", "9"}}));
    EXPECT_EQ(partial.getProviderName(), "kakaotalk");
    EXPECT_EQ(svc::SocialNetworkConnectUser(User::SocialNetworkNone, bare).getProviderName(), "");
}

TEST_F(FriendsService, NetworkZeroIsRefusedAtOnce)
{
    std::unique_ptr<Friends> friends = makeFriends();
    Report connected;
    connect(*friends, connected, User::SocialNetworkNone);
    EXPECT_EQ(connected.events, std::vector<std::string>{"error"});
    EXPECT_EQ(connected.code, 1);
    Report checked;
    check(*friends, checked, User::SocialNetworkNone);
    EXPECT_EQ(checked.events, std::vector<std::string>{"error"});
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.account.socialNetwork, User::SocialNetworkNone);
    EXPECT_EQ(checked.account.userId, "");
    try
    {
        Friends none(nullptr, {});
        ADD_FAILURE() << "built without an identity";
    }
    catch (const svc::Exception& e)
    {
        EXPECT_STREQ(e.what(), "VantorFriendsImpl::VantorFriendsImpl: Invalid 'identity' argument.");
    }
}

TEST_F(FriendsService, AConnectLinksTheNetworkUploadsTheFriendIdsAndThenPostsTheEvent)
{
    loggedInToFacebook("fb-1", {"f3", "f1", "f2"});
    std::unique_ptr<Friends> friends = makeFriends();
    Report outcome;
    connect(*friends, outcome);
    settle(outcome);
    EXPECT_EQ(outcome.events, (std::vector<std::string>{"connected", "event"}));
    EXPECT_EQ(outcome.social.userId, "fb-1");
    EXPECT_EQ(outcome.social.name, "Player fb-1");
    EXPECT_EQ(connectedEvents, std::vector<User::SocialNetwork>{User::Facebook});

    util::JSON body;
    body.parse(fake.requestsTo(FakeFriendsService::ConnectPath).back().body);
    EXPECT_EQ(body.getString("provider"), "facebook");
    EXPECT_EQ(body.at("externalAttributes").toString(false),
              "{\"accessToken\":\"fb-token\",\"avatarUrl\":\"https:\\/\\/pictures.test\\/fb-1\",\"clientId\":\"app-1\","
              "\"name\":\"Player fb-1\",\"userId\":\"fb-1\"}");
    const testsupport::FormFields upload =
        testsupport::parseForm(fake.requestsTo(FakeFriendsService::FriendsPath).back().body);
    EXPECT_EQ(upload, (testsupport::FormFields{{"networkId", "f3"},
                                                {"networkId", "f1"},
                                                {"networkId", "f2"},
                                                {"networkProvider", "facebook"}}));
    EXPECT_EQ(service.linkedUser(account, "facebook"), "fb-1");

    // The reloaded profile holds the link, and the device's user matches it.
    Report checked;
    check(*friends, checked);
    settle(checked);
    EXPECT_EQ(checked.events, std::vector<std::string>{"connected"});
    EXPECT_EQ(checked.account.userId, "fb-1");
    EXPECT_EQ(checked.social.userId, "fb-1");
}

TEST_F(FriendsService, AUserWithoutFriendsSendsOnlyTheConnect)
{
    loggedInToFacebook("fb-1", {});
    std::unique_ptr<Friends> friends = makeFriends();
    Report outcome;
    connect(*friends, outcome);
    settle(outcome);
    EXPECT_EQ(outcome.events.front(), "connected");
    EXPECT_EQ(fake.requestCount(FakeFriendsService::ConnectPath), 1u);
    EXPECT_EQ(fake.requestCount(FakeFriendsService::FriendsPath), 0u);
}

TEST_F(FriendsService, AFinishedConnectKeepsNeitherCallback)
{
    loggedInToFacebook("fb-1", {});
    std::unique_ptr<Friends> friends = makeFriends();
    for (bool succeeds : {true, false})
    {
        if (!succeeds)
        {
            friends->disconnect(User::Facebook, nullptr, nullptr);
            social.setLoginAnswer(Social::FACEBOOK, false, "");
            social.setLoggedIn(Social::FACEBOOK, false);
        }
        const auto held = std::make_shared<int>(0);
        Report outcome;
        friends->connect(
            User::Facebook,
            [held, &outcome](User::SocialNetwork, const Friends::Profile&) { outcome.events.push_back("connected"); },
            [held, &outcome](User::SocialNetwork, Friends::ConnectError) { outcome.events.push_back("error"); });
        settle(outcome);
        EXPECT_EQ(outcome.events.front(), succeeds ? "connected" : "error");
        EXPECT_EQ(held.use_count(), 1) << succeeds;
    }
}

TEST_F(FriendsService, ASecondConnectWhileOneRunsIsRefusedAndTheFirstCompletes)
{
    loggedInToFacebook("fb-1", {"f1"});
    std::unique_ptr<Friends> friends = makeFriends();
    Report first;
    Report second;
    connect(*friends, first);
    connect(*friends, second);
    EXPECT_EQ(second.events, std::vector<std::string>{"error"});
    EXPECT_EQ(second.code, 2);
    settle(first);
    EXPECT_EQ(first.events.front(), "connected");
}

TEST_F(FriendsService, ARefusedSocialLoginFailsAndLeavesTheNetworkFree)
{
    social.setLoginAnswer(Social::FACEBOOK, false, "");
    std::unique_ptr<Friends> friends = makeFriends();
    Report refused;
    connect(*friends, refused);
    settle(refused);
    EXPECT_EQ(refused.events, std::vector<std::string>{"error"});
    EXPECT_EQ(refused.code, 3);
    EXPECT_TRUE(connectedEvents.empty());

    // Not left connecting: the next attempt runs.
    social.setLoginAnswer(Social::FACEBOOK, true, "fb-1");
    social.setUserProfile(Social::FACEBOOK, profileAnswer("fb-1", "fb-token"));
    social.setFriends(Social::FACEBOOK, friendsAnswer({}));
    Report again;
    connect(*friends, again);
    settle(again);
    EXPECT_EQ(again.events.front(), "connected");
}

TEST_F(FriendsService, ChecksTellUnlinkedLoggedOutAndOtherUsersApart)
{
    std::unique_ptr<Friends> friends = makeFriends();
    social.setLoggedIn(Social::FACEBOOK, true);
    Report unlinked;
    check(*friends, unlinked);
    EXPECT_EQ(unlinked.code, 2);

    loggedInToFacebook("fb-1", {});
    Report outcome;
    connect(*friends, outcome);
    settle(outcome);

    social.setUserProfile(Social::FACEBOOK, profileAnswer("fb-other", "t"));
    Report other;
    check(*friends, other);
    settle(other);
    EXPECT_EQ(other.events, std::vector<std::string>{"error"});
    EXPECT_EQ(other.code, 4);
    EXPECT_EQ(other.account.userId, "fb-1");
    EXPECT_EQ(other.social.userId, "fb-other");

    social.setLoggedIn(Social::FACEBOOK, false);
    Report loggedOut;
    check(*friends, loggedOut);
    EXPECT_EQ(loggedOut.code, 3);
}

TEST_F(FriendsService, FriendsAreTheAccountsLinkedThroughTheUploadedIds)
{
    std::unique_ptr<Friends> friends = makeFriends();
    int answers = 0;
    std::vector<User> users;
    auto fetch = [&]() {
        friends->getFriends(
            [&](const std::vector<User>& all) {
                ++answers;
                users = all;
            },
            [&](Friends::GetFriendsError) { ++answers; });
        EXPECT_TRUE(pumpUntil([&]() { return answers > 0; }));
        answers = 0;
    };
    fake.queueAnswer("GET", FakeFriendsService::FriendsPath, FakeAnswer::withStatus(200, "{\"other\":[]}"));
    fetch();
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(fake.requestCount("/identity/2.0/profile/search"), 0u);

    service.link("pal", "facebook", "f2", "Pal");
    loggedInToFacebook("fb-1", {"f1", "f2"});
    Report outcome;
    connect(*friends, outcome);
    settle(outcome);
    fetch();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].getAccountId(), "pal");
    ASSERT_EQ(users[0].getSocialNetworkProfiles().size(), 1u);
    EXPECT_EQ(users[0].getSocialNetworkProfiles()[0].userId, "f2");

    int failures = 0;
    fake.queueAnswer("GET", FakeFriendsService::FriendsPath, FakeAnswer::withStatus(500));
    friends->getFriends([&](const std::vector<User>&) {},
                        [&](Friends::GetFriendsError code) { failures = static_cast<int>(code); });
    EXPECT_TRUE(pumpUntil([&]() { return failures != 0; }));
    EXPECT_EQ(failures, static_cast<int>(Friends::GetFriendsError::ServiceError));
}

TEST_F(FriendsService, ReadinessWaitsForTheFirstChecksAfterALogin)
{
    EXPECT_TRUE(makeFriends({})->isReady());
    EXPECT_TRUE(makeFriends({User::Facebook})->isReady());

    identity = makeIdentity();
    identity->logout();
    std::unique_ptr<Friends> friends = makeFriends({User::Facebook, User::Weibo});
    EXPECT_FALSE(friends->isReady());
    EXPECT_EQ(friends->getSocialNetworks(), (std::vector<User::SocialNetwork>{User::Facebook, User::Weibo}));
    bool done = false;
    identity->fetchAccessToken([&done](const std::string&) { done = true; },
                               [&done](svc::Identity::ErrorCode, const std::string&) { done = true; });
    ASSERT_TRUE(pumpUntil([&done]() { return done; }));
    EXPECT_TRUE(pumpUntil([&friends]() { return friends->isReady(); }));
}

TEST_F(FriendsService, ResultsOfADestroyedServiceAreDroppedAndDisconnectPostsNoEvent)
{
    int answers = 0;
    {
        std::unique_ptr<Friends> friends = makeFriends();
        fake.queueAnswer("GET", FakeFriendsService::FriendsPath, FakeAnswer::delayed(200, 200, "{}"));
        friends->getFriends([&](const std::vector<User>&) { ++answers; }, [&](Friends::GetFriendsError) { ++answers; });
        ASSERT_TRUE(fake.waitForRequests(FakeFriendsService::FriendsPath, 1, 10000));
    }
    EXPECT_TRUE(pumpUntil([]() { return svc::friends::FriendsImpl::runningWorkers() == 0; }));
    pumpFor(0.4);
    drainEvents();
    EXPECT_EQ(answers, 0);

    service.link(account, "facebook", "fb-1");
    std::unique_ptr<Friends> friends = makeFriends();
    bool disconnected = false;
    friends->disconnect(User::Facebook, [&](User::SocialNetwork) { disconnected = true; },
                        [&](User::SocialNetwork) { ADD_FAILURE() << "disconnect failed"; });
    ASSERT_TRUE(pumpUntil([&]() { return disconnected; }));
    drainEvents();
    EXPECT_EQ(service.linkedUser(account, "facebook"), "");
    EXPECT_TRUE(connectedEvents.empty());
    EXPECT_EQ(testsupport::formValue(
                  testsupport::parseForm(fake.requestsTo(FakeFriendsService::DisconnectPath).back().body), "provider"),
              "facebook");
}

class FriendsCacheTest : public FriendsService
{
protected:
    std::string storeName() const
    {
        return "vantor_friends_store_" + identity->getIdentityLevel2()->getUser().getPublicAccountId();
    }

    // Every later pass of the cache counts too.
    void update(FriendsCache& cache)
    {
        const int before = passes;
        cache.update([this]() { ++passes; });
        ASSERT_TRUE(pumpUntil([this, before]() { return passes > before; }));
        social.waitForAnswers();
        drainEvents();
    }

    int passes = 0;
};

TEST_F(FriendsCacheTest, EmptyAndForeignStoresGiveEmptyLists)
{
    std::unique_ptr<Friends> friends = makeFriends({});
    for (const std::string content : {"{\"friends\":[],\"socialNetworkFriends\":[]}", "not json", ""})
    {
        {
            svc::LocalStorage store(storeName());
            store.setContent(content);
        }
        FriendsCache cache(friends.get());
        cache.update(nullptr);
        EXPECT_TRUE(cache.getFriends().empty()) << content;
        EXPECT_TRUE(cache.getSocialNetworkFriends(User::Facebook).empty()) << content;
        EXPECT_EQ(cache.getFriend("x"), nullptr);
        EXPECT_EQ(cache.getFriendsService(), friends.get());
    }
}

TEST_F(FriendsCacheTest, NetworkFriendsAreKeptByIdWithPicturesAndNamesFilledIn)
{
    service.link("pal", "facebook", "f2");
    service.link("bud", "facebook", "f4", "Bud's own name");
    loggedInToFacebook("fb-1", {"f2", "f4"});
    std::unique_ptr<Friends> friends = makeFriends();
    Report connected;
    connect(*friends, connected);
    settle(connected);
    ASSERT_TRUE(friends->isReady());

    Social::GetFriendsResponse network = friendsAnswer({"f5", "f2", "f4", "f1", "f3"});
    network.friends[1].name = "Pal on the network";
    network.friends[2].name = "Bud on the network";
    network.friends[0].profileImageURL = "https://pictures.test/f5";
    social.setFriends(Social::FACEBOOK, network);

    {
        FriendsCache cache(friends.get());
        update(cache);
        const std::vector<User::SocialNetworkProfile> two = cache.getSocialNetworkFriends(User::Facebook, 2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[0].userId, "f1");
        EXPECT_EQ(two[1].userId, "f2");
        EXPECT_EQ(two[0].name, "user f1");
        EXPECT_EQ(two[0].avatarUrl, Friends::getAvatarUrl(User::Facebook, "f1"));
        const std::vector<User::SocialNetworkProfile> all = cache.getSocialNetworkFriends(User::Facebook);
        ASSERT_EQ(all.size(), 5u);
        EXPECT_EQ(all[4].avatarUrl, "https://pictures.test/f5");

        ASSERT_EQ(cache.getFriends().size(), 2u);
        ASSERT_NE(cache.getFriend("pal"), nullptr);
        EXPECT_EQ(cache.getFriend("pal")->getSocialNetworkProfiles()[0].name, "Pal on the network");
        EXPECT_EQ(cache.getFriend("bud")->getSocialNetworkProfiles()[0].name, "Bud's own name");
    }

    // A new cache reads the store before anything arrives.
    social.setFriends(Social::FACEBOOK, friendsAnswer({}));
    FriendsCache restarted(friends.get());
    restarted.update(nullptr);
    EXPECT_EQ(restarted.getSocialNetworkFriends(User::Facebook).size(), 5u);
    EXPECT_EQ(restarted.getFriends().size(), 2u);
}

TEST_F(FriendsCacheTest, AConnectedNetworkRereadsTheAccountFriendsThenOnlyThatNetwork)
{
    loggedInToFacebook("fb-1", {"f1"});
    std::unique_ptr<Friends> friends = makeFriends({User::Facebook, User::Weibo});
    Social::GetFriendsResponse weibo;
    weibo.result = Social::Response::SUCCESS;
    weibo.service = Social::WEIBO;
    social.setFriends(Social::WEIBO, weibo);
    ASSERT_TRUE(pumpUntil([&friends]() { return friends->isReady(); }));
    FriendsCache cache(friends.get());
    update(cache);
    const size_t friendReads = fake.requestsTo(FakeFriendsService::FriendsPath).size();

    Report connected;
    connect(*friends, connected);
    settle(connected);
    auto networkReads = [this]() {
        std::vector<std::string> reads;
        for (const std::string& call : social.calls())
            if (call.rfind("getFriends", 0) == 0 && call.find(" 1 ") != std::string::npos)
                reads.push_back(call);
        return reads;
    };
    ASSERT_TRUE(pumpUntil([&]() { return networkReads().size() == 3 && passes == 2; }));
    social.waitForAnswers();
    drainEvents();
    size_t accountReads = 0;
    for (const auto& request : fake.requestsTo(FakeFriendsService::FriendsPath))
        accountReads += request.method == "GET" ? 1 : 0;
    EXPECT_EQ(fake.requestsTo(FakeFriendsService::FriendsPath).size(), friendReads + 2);
    EXPECT_EQ(accountReads, 2u);
    EXPECT_EQ(networkReads(), (std::vector<std::string>{"getFriends Facebook 1 ", "getFriends Weibo 1 ",
                                                      "getFriends Facebook 1 "}));
}
