/*
 * Tests the "Platform" social service against a scripted player-services layer, both through the
 * Social facade and by calling the service directly. A test scripts how the layer will answer,
 * makes the call, and runs settle() so that posted answers arrive before they are checked; where
 * settle() is left out, the test shows that the answer comes synchronously. The layer keeps the
 * sign-in handler and can call it again, so what a login caller hears is checked apart from the
 * notifications and the logged-in state.
 */
#include <gtest/gtest.h>

#include "Client/social/GameCenterService.h"
#include "Client/social/Social.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceUtils.h"
#include "Client/social/Tests/SocialFixture.h"
#include "Platform/PlayerServices/PlayerServices.h"
#include "Platform/UIKit/ViewController.h"

using playerservices::Operation;
using playerservices::PlayerServices;
using svc::Social;

class GameCenter : public socialtest::SocialTest
{
protected:
    void SetUp() override
    {
        SocialTest::SetUp();
        social.configure({Social::PLATFORM});
        service = svc::SocialServiceManager::sharedInstance().socialServiceForName("Platform");
        // A fatal failure in SetUp keeps the test body from running, so the tests use service
        // without checking it for null.
        ASSERT_NE(service, nullptr);
    }

    // A login through the facade; the reports it has had once the layer has answered.
    std::shared_ptr<std::vector<std::string>> login()
    {
        // Shared and captured by value, because a login waiting on the sign-in screen answers
        // after this function has returned.
        auto reports = std::make_shared<std::vector<std::string>>();
        social.login(Social::PLATFORM, [reports](bool success, const std::string& account) {
            // A success reads "yes G:1"; a failure has an empty account and so reads "no " with
            // the trailing space.
            reports->push_back((success ? "yes " : "no ") + account);
        });
        settle();
        return reports;
    }

    Social social;
    // Borrowed from the shared manager, so the test that resets the manager does not touch it
    // afterwards.
    svc::BaseSocialService* service = nullptr;
};

TEST_F(GameCenter, ALoginIsReportedOnceWhateverTheKeptHandlerDoesLater)
{
    socialtest::NotificationCounter notifications(service);
    playerServices->ScriptSignIn(PlayerServices::SignInMode::kThroughScreen);
    // login() has already settled here, yet the report list stays empty until the player finishes
    // with the screen.
    const auto reports = login();
    // The sign-in screen is presented over the top controller.
    ASSERT_NE(playerServices->GetSignInScreen(), nullptr);
    EXPECT_EQ(driver->GetRootController().GetPresentedViewController(), playerServices->GetSignInScreen());
    EXPECT_TRUE(reports->empty());

    playerServices->GetSignInScreen()->Done();
    settle();
    EXPECT_EQ(*reports, std::vector<std::string>{"yes G:1"});
    EXPECT_EQ(notifications.loggedIn, 1);

    // The layer calls the kept handler again (the screen's Done once more, then its Cancel).
    playerServices->GetSignInScreen()->Done();
    settle();
    playerServices->GetSignInScreen()->Cancel();
    settle();
    // The caller's handler was used up by the first answer. The repeated Done still posts a second
    // logged-in notification, and the Cancel logs the service out, so only the notifications and
    // the state move on.
    EXPECT_EQ(*reports, std::vector<std::string>{"yes G:1"});
    EXPECT_EQ(notifications.loggedIn, 2);
    EXPECT_EQ(notifications.loggedOut, 1);
    EXPECT_FALSE(social.isLoggedIn(Social::PLATFORM));
}

TEST_F(GameCenter, LoginsWaitingForTheSameSignInAreEachReportedOnce)
{
    playerServices->ScriptSignIn(PlayerServices::SignInMode::kThroughScreen);
    std::vector<std::string> reports;
    social.login(Social::PLATFORM, [&](bool success, const std::string&) { reports.push_back(success ? "1 yes" : "1 no"); });
    // Asked before anything settles, so both logins wait on one sign-in; the single Cancel below
    // answers both, in the order they were made.
    social.login(Social::PLATFORM, [&](bool success, const std::string&) { reports.push_back(success ? "2 yes" : "2 no"); });
    settle();
    ASSERT_NE(playerServices->GetSignInScreen(), nullptr);
    playerServices->GetSignInScreen()->Cancel();
    settle();
    EXPECT_EQ(reports, (std::vector<std::string>{"1 no", "2 no"}));

    playerServices->ScriptSignIn(PlayerServices::SignInMode::kAtOnce);
    EXPECT_EQ(*login(), std::vector<std::string>{"yes G:1"});
    // Logged in already: answered at once, without asking the layer.
    playerServices->ClearRequests();
    bool answered = false;
    social.login(Social::PLATFORM, [&](bool success, const std::string&) { answered = success; });
    // Checked without settle(): the handler has to run inside the login call itself.
    EXPECT_TRUE(answered);
    EXPECT_TRUE(playerServices->GetRequests().empty());
}

TEST_F(GameCenter, AFailedSignInIsNotLoggedIn)
{
    playerServices->ScriptSignIn(PlayerServices::SignInMode::kFails);
    EXPECT_EQ(*login(), std::vector<std::string>{"no "});
    std::optional<svc::SocialError> error;
    // The facade's handler carries just a flag and an account, so the service is asked directly to
    // see the error's code and domain.
    service->loginWithParams({}, [&](const std::string&, const std::optional<svc::SocialError>& e) { error = e; });
    settle();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 2002);
    EXPECT_EQ(error->domain, "Platform");
}

TEST_F(GameCenter, TheProfileIsAnsweredAtOnceAndFriendsAsAsked)
{
    login();
    Social::GetUserProfileResponse profile;
    social.getUserProfile(Social::PLATFORM, [&](const Social::GetUserProfileResponse& r) { profile = r; });
    // No settle() stands between the call and this check, so the profile has to come from what the
    // login already brought.
    EXPECT_EQ(profile.result, Social::Response::SUCCESS);
    EXPECT_EQ(profile.user.userId, "G:1");
    EXPECT_EQ(profile.user.name, "Ace");
    EXPECT_EQ(profile.user.userName, "Ace");

    playerServices->ScriptFriends({"G:2", "G:3"});
    playerServices->ScriptPlayer({"two", "G:2", true});
    playerServices->ScriptPlayer({"three", "G:3", true});
    playerServices->ClearRequests();
    Social::GetFriendsResponse friends;
    social.getFriends(Social::GetFriendsRequest(), Social::PLATFORM, [&](const Social::GetFriendsResponse& r) { friends = r; });
    settle();
    ASSERT_EQ(friends.friends.size(), 2u);
    EXPECT_EQ(friends.friends[0].userId, "G:2");
    // A default request brings the ids alone. The name stays empty although the player is
    // scripted, and the layer is asked once.
    EXPECT_EQ(friends.friends[0].name, "");
    EXPECT_EQ(playerServices->GetRequests().size(), 1u);

    Social::GetFriendsRequest withNames;
    // With friendsType 1 the players behind the ids are looked up too, which fills both name and
    // userName.
    withNames.friendsType = 1;
    social.getFriends(withNames, Social::PLATFORM, [&](const Social::GetFriendsResponse& r) { friends = r; });
    settle();
    ASSERT_EQ(friends.friends.size(), 2u);
    EXPECT_EQ(friends.friends[1].userId, "G:3");
    EXPECT_EQ(friends.friends[1].name, "three");
    EXPECT_EQ(friends.friends[1].userName, "three");
    EXPECT_EQ(friends.nextPage, "");

    // Just the players lookup fails here. The friends' ids could still be had, but the request as
    // a whole ends in error 2004 instead of a list without names.
    playerServices->ScriptFailure(Operation::kPlayers, "no players");
    std::optional<svc::SocialError> error;
    service->startRequest(svc::SocialServiceUtils::convertGetFriendsRequest(withNames),
                          [&](const svc::SocialServiceResponsePtr& r) { error = r->error; });
    settle();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 2004);
}

TEST_F(GameCenter, RequestsWhileLoggedOutAndSharesAreRefused)
{
    std::vector<int64_t> codes;
    // Stores 0 for an answer without an error, so an unexpected success shows up in the list of
    // codes.
    const auto record = [&](const svc::SocialServiceResponsePtr& r) { codes.push_back(r->error ? r->error->code : 0); };
    playerServices->ClearRequests();
    service->startRequest(std::make_shared<svc::SocialGetFriendsRequest>(), record);
    service->startRequest(std::make_shared<svc::SocialSharingRequest>(), record);
    // The login check comes before the look at the request's type: while logged out, even the
    // unsupported share gets 2002 and nothing is logged about its type.
    EXPECT_EQ(codes, (std::vector<int64_t>{2002, 2002}));
    EXPECT_TRUE(playerServices->GetRequests().empty());
    EXPECT_FALSE(log.contains("Unknown request type"));

    login();
    service->startRequest(std::make_shared<svc::SocialSharingRequest>(), record);
    // Once logged in, the same share gets as far as the type check and is refused with 2003.
    EXPECT_EQ(codes.back(), 2003);
    EXPECT_TRUE(log.contains("GameCenterService - Unknown request type: SocialSharingRequest"));
    // Requests without a handler are answered to nobody.
    service->startRequest(std::make_shared<svc::SocialGetFriendsRequest>(), nullptr);
    bool called = false;
    service->accessAccountWithCompletionHandler([&](const auto&, bool, const auto&) { called = true; });
    settle();
    // The accounts handler is dropped, not merely late: it has not run even after settling.
    EXPECT_FALSE(called);
}

TEST_F(GameCenter, WithoutThePlayerServicesThereIsNoService)
{
    svc::SocialServiceManager::sharedInstance().reset();
    playerservices::InstallPlayerServices(nullptr);
    playerServices = nullptr;
    social.configure({Social::PLATFORM});
    // The service is left out altogether, so configuring PLATFORM alone gives a count of zero, not
    // an entry that fails later.
    EXPECT_EQ(social.getNumOfServices(), 0u);
}
