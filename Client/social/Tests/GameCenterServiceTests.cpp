#include <gtest/gtest.h>

#include "Client/social/GameCenterService.h"
#include "Client/social/Social.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceUtils.h"
#include "Client/social/Tests/SocialFixture.h"
#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/GameKit/ScriptedGameKit.h"
#include "Platform/UIKit/ViewController.h"

using gamekit::ScriptedGameKit;
using svc::Social;

class GameCenter : public socialtest::SocialTest
{
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        ScriptedGameKit::SetLocalPlayer("G:1", "Ace");
        social.configure({Social::PLATFORM});
        service = svc::SocialServiceManager::sharedInstance().socialServiceForName("Platform");
        ASSERT_NE(service, nullptr);
    }

    // Logs in through the facade; the reports it got.
    std::vector<std::string> login()
    {
        auto reports = std::make_shared<std::vector<std::string>>();
        social.login(Social::PLATFORM, [reports](bool success, const std::string& account) {
            reports->push_back((success ? "yes " : "no ") + account);
        });
        runPostedTasks();
        m_reports.push_back(reports);
        return *reports;
    }

    Social social;
    svc::BaseSocialService* service = nullptr;

private:
    std::vector<std::shared_ptr<std::vector<std::string>>> m_reports;
};

TEST_F(GameCenter, ALoginIsReportedOnceWhateverTheKeptHandlerDoesLater)
{
    socialtest::NotificationCounter notifications(service);
    ScriptedGameKit::SetSignIn(gamekit::SignIn::kNeedsView);
    auto reports = std::make_shared<std::vector<std::string>>();
    social.login(Social::PLATFORM, [reports](bool success, const std::string& account) {
        reports->push_back((success ? "yes " : "no ") + account);
    });
    runPostedTasks();
    // The sign-in screen is presented over the top controller.
    ASSERT_NE(ScriptedGameKit::GetSignInViewController(), nullptr);
    EXPECT_EQ(driver->GetRootController().GetPresentedViewController(), ScriptedGameKit::GetSignInViewController());
    EXPECT_TRUE(reports->empty());

    ScriptedGameKit::FinishSignInView(true);
    runPostedTasks();
    EXPECT_EQ(*reports, std::vector<std::string>{"yes G:1"});
    EXPECT_EQ(notifications.loggedIn, 1);

    ScriptedGameKit::CallAuthenticateHandlerAgain();
    runPostedTasks();
    ScriptedGameKit::SignOut();
    runPostedTasks();
    EXPECT_EQ(*reports, std::vector<std::string>{"yes G:1"});
    EXPECT_EQ(notifications.loggedIn, 2);
    EXPECT_EQ(notifications.loggedOut, 1);
    EXPECT_FALSE(social.isLoggedIn(Social::PLATFORM));
}

TEST_F(GameCenter, LoginsWaitingForTheSameSignInAreEachReportedOnce)
{
    ScriptedGameKit::SetSignIn(gamekit::SignIn::kNeedsView);
    std::vector<std::string> reports;
    social.login(Social::PLATFORM, [&](bool success, const std::string&) { reports.push_back(success ? "1 yes" : "1 no"); });
    social.login(Social::PLATFORM, [&](bool success, const std::string&) { reports.push_back(success ? "2 yes" : "2 no"); });
    runPostedTasks();
    ScriptedGameKit::FinishSignInView(false);
    runPostedTasks();
    EXPECT_EQ(reports, (std::vector<std::string>{"1 no", "2 no"}));

    ScriptedGameKit::SetSignIn(gamekit::SignIn::kSucceeds);
    EXPECT_EQ(login(), std::vector<std::string>{"yes G:1"});
    // Logged in already: answered without asking the network.
    const int asked = ScriptedGameKit::GetCalls().authenticate;
    EXPECT_EQ(login(), std::vector<std::string>{"yes G:1"});
    EXPECT_EQ(ScriptedGameKit::GetCalls().authenticate, asked);
}

TEST_F(GameCenter, TheOlderSignInReportsFailureAsNotLoggedIn)
{
    ScriptedGameKit::SetRespondsToSetAuthenticateHandler(false);
    ScriptedGameKit::SetSignIn(gamekit::SignIn::kFails);
    EXPECT_EQ(login(), std::vector<std::string>{"no "});
    std::optional<svc::SocialError> error;
    service->loginWithParams({}, [&](const std::string&, const std::optional<svc::SocialError>& e) { error = e; });
    runPostedTasks();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 2002);
    EXPECT_EQ(error->domain, "Platform");
}

TEST_F(GameCenter, TheProfileIsAnsweredAtOnceAndFriendsAsAsked)
{
    login();
    Social::GetUserProfileResponse profile;
    social.getUserProfile(Social::PLATFORM, [&](const Social::GetUserProfileResponse& r) { profile = r; });
    EXPECT_EQ(profile.result, Social::Response::SUCCESS);
    EXPECT_EQ(profile.user.userId, "G:1");
    EXPECT_EQ(profile.user.name, "Ace");
    EXPECT_EQ(profile.user.userName, "Ace");

    ScriptedGameKit::SetFriends({"G:2", "G:3"});
    ScriptedGameKit::SetPlayers({{"G:3", "three", "Three"}, {"G:2", "two", "Two"}});
    Social::GetFriendsResponse friends;
    Social::GetFriendsRequest idsOnly;
    social.getFriends(idsOnly, Social::PLATFORM, [&](const Social::GetFriendsResponse& r) { friends = r; });
    runPostedTasks();
    ASSERT_EQ(friends.friends.size(), 2u);
    EXPECT_EQ(friends.friends[0].userId, "G:2");
    EXPECT_EQ(friends.friends[0].name, "");
    EXPECT_EQ(ScriptedGameKit::GetCalls().loadFriends, 1);
    EXPECT_EQ(ScriptedGameKit::GetCalls().loadPlayers, 0);

    Social::GetFriendsRequest withNames;
    withNames.friendsType = 1;
    social.getFriends(withNames, Social::PLATFORM, [&](const Social::GetFriendsResponse& r) { friends = r; });
    runPostedTasks();
    ASSERT_EQ(friends.friends.size(), 2u);
    EXPECT_EQ(friends.friends[1].userId, "G:3");
    EXPECT_EQ(friends.friends[1].name, "Three");
    EXPECT_EQ(friends.friends[1].userName, "three");
    EXPECT_EQ(friends.nextPage, "");

    ScriptedGameKit::SetPlayersFail(true);
    std::optional<svc::SocialError> error;
    service->startRequest(svc::SocialServiceUtils::convertGetFriendsRequest(withNames),
                          [&](const svc::SocialServiceResponsePtr& r) { error = r->error; });
    runPostedTasks();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 2004);
}

TEST_F(GameCenter, RequestsWhileLoggedOutAndSharesAreRefused)
{
    std::vector<int64_t> codes;
    const auto record = [&](const svc::SocialServiceResponsePtr& r) { codes.push_back(r->error ? r->error->code : 0); };
    service->startRequest(std::make_shared<svc::SocialGetFriendsRequest>(), record);
    service->startRequest(std::make_shared<svc::SocialSharingRequest>(), record);
    EXPECT_EQ(codes, (std::vector<int64_t>{2002, 2002}));
    EXPECT_EQ(ScriptedGameKit::GetCalls().loadFriends, 0);
    EXPECT_FALSE(log.contains("Unknown request type"));

    login();
    service->startRequest(std::make_shared<svc::SocialSharingRequest>(), record);
    EXPECT_EQ(codes.back(), 2003);
    EXPECT_TRUE(log.contains("GameCenterService - Unknown request type: SocialSharingRequest"));
    // Requests without a handler are answered to nobody.
    service->startRequest(std::make_shared<svc::SocialGetFriendsRequest>(), nullptr);
    runPostedTasks();
    bool called = false;
    service->accessAccountWithCompletionHandler([&](const auto&, bool, const auto&) { called = true; });
    runPostedTasks();
    EXPECT_FALSE(called);
}
