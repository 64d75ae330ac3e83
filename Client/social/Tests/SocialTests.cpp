#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Client/core/Cloud.h"
#include "Client/social/Social.h"
#include "Client/social/SocialDirector.h"
#include "TestSupport/SocialFake/ScriptedSocial.h"

using svc::Social;

TEST(ClientSocial, ServiceNamesBothWays)
{
    const char* const names[] = {"", "Facebook", "Weibo", "Twitter", "Others", "Platform", "KakaoTalk"};
    for (int value = 0; value <= 6; ++value)
    {
        EXPECT_EQ(Social::getServiceName(static_cast<Social::Service>(value)), names[value]);
        EXPECT_EQ(Social::getServiceByName(names[value]), static_cast<Social::Service>(value));
    }
    EXPECT_EQ(Social::getServiceName(static_cast<Social::Service>(7)), "");
    EXPECT_EQ(Social::getServiceName(static_cast<Social::Service>(-1)), "");
    EXPECT_EQ(Social::getServiceByName("facebook"), Social::NONE);
}

TEST(ClientSocial, ResponsesDescribeThemselves)
{
    Social::Response fresh;
    EXPECT_EQ(fresh.result, Social::Response::CANCELLED);
    EXPECT_EQ(fresh.service, Social::NONE);
    EXPECT_EQ(fresh.socialNetworkReturnCode, -32767);
    EXPECT_EQ(fresh.toString(), "");

    Social::GetFriendsResponse friends;
    friends.nextPage = "p2";
    EXPECT_EQ(friends.toString(), "friends: . Next page: p2");
    Social::User user;
    user.userId = "7";
    user.name = "Bo";
    friends.friends.push_back(user);
    EXPECT_EQ(friends.toString(), "friends: {userId: 7, userName: , name: Bo, profileImageURL: } . Next page: p2");
    Social::SharingResponse shared;
    EXPECT_EQ(shared.toString(), "sharedPostId: ");
    Social::GetUserProfileResponse profile;
    EXPECT_EQ(profile.toString(), "userId: , userName: , name: , profileImageURL: , accessToken: , appId: ");
    user.customParams["k"] = "v";
    EXPECT_EQ(user.toString(), "userId: 7, userName: , name: Bo, profileImageURL: , customParams: {\"k\":\"v\"}");
}

TEST(ClientSocial, TheBuiltInInstanceStartsWithoutNetworks)
{
    Social* social = svc::getSocialDirector();
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(svc::getSocialDirector(), social);
    EXPECT_FALSE(social->isLoggedIn(Social::FACEBOOK));

    bool loginAnswered = false;
    social->login(Social::FACEBOOK, [&loginAnswered](bool success, const std::string& account) {
        loginAnswered = true;
        EXPECT_FALSE(success);
        EXPECT_EQ(account, "");
    });
    EXPECT_TRUE(loginAnswered);

    Social::GetUserProfileResponse profile;
    social->getUserProfile(Social::WEIBO, [&profile](const Social::GetUserProfileResponse& r) { profile = r; });
    EXPECT_NE(profile.result, Social::Response::SUCCESS);
    EXPECT_EQ(profile.service, Social::WEIBO);

    Social::GetFriendsResponse friends;
    friends.result = Social::Response::SUCCESS;
    social->getFriends(Social::GetFriendsRequest(), Social::KAKAOTALK,
                       [&friends](const Social::GetFriendsResponse& r) { friends = r; });
    EXPECT_NE(friends.result, Social::Response::SUCCESS);
    EXPECT_TRUE(friends.friends.empty());
    EXPECT_FALSE(social->onOpenUrl("x://y", nullptr, ""));
}

TEST(ClientSocial, OpenedUrlsReachTheProcessWideServiceBeforeTheirEvent)
{
    testsupport::ScriptedSocial fake;
    svc::setSocialDirector(&fake);
    std::vector<std::string> order;
    lang::Ptr<lang::event::Link> link = lang::event::listen(svc::Cloud::urlOpenedEvent, [&](std::string url) {
        order.push_back("event " + url + " after " + std::to_string(fake.calls().size()) + " calls");
    });
    svc::Cloud::handleOpenUrl("game://deep/link", "launcher");
    svc::setSocialDirector(nullptr);

    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"openUrl game://deep/link launcher"}));
    EXPECT_EQ(order, (std::vector<std::string>{"event game://deep/link after 1 calls"}));
    EXPECT_NE(svc::getSocialDirector(), &fake);
}

TEST(ClientSocial, TheScriptedServiceAnswersOnAThreadOfItsOwn)
{
    testsupport::ScriptedSocial fake;
    fake.setLoginAnswer(Social::FACEBOOK, true, "player");
    Social::GetUserProfileResponse scripted;
    scripted.result = Social::Response::SUCCESS;
    scripted.service = Social::FACEBOOK;
    scripted.user.userId = "42";
    fake.setUserProfile(Social::FACEBOOK, scripted);

    std::thread::id answeredOn;
    std::string account;
    fake.login(Social::FACEBOOK, [&](bool success, const std::string& name) {
        answeredOn = std::this_thread::get_id();
        account = success ? name : "";
    });
    Social::GetUserProfileResponse profile;
    fake.getUserProfile(Social::FACEBOOK, [&profile](const Social::GetUserProfileResponse& r) { profile = r; });
    Social::GetFriendsResponse friends;
    fake.getFriends(Social::GetFriendsRequest(), Social::WEIBO, [&friends](const Social::GetFriendsResponse& r) {
        friends = r;
    });
    fake.waitForAnswers();

    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(account, "player");
    EXPECT_TRUE(fake.isLoggedIn(Social::FACEBOOK));
    EXPECT_EQ(profile.user.userId, "42");
    EXPECT_EQ(friends.result, Social::Response::FAILURE);
    EXPECT_EQ(friends.service, Social::WEIBO);
}
