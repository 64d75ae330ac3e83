/*
 * Checks that the facade turns service answers, errors and missing networks into plain response
 * values, and that application events and opened addresses reach the services. Most cases register
 * a scripted service, configure the facade, set the answer on the service and read what the
 * callback received. Facades share one service manager, so a network configured through one is
 * visible through another. The last cases cover which instance the process-wide getter returns as
 * instances are installed and removed.
 */
#include <gtest/gtest.h>

#include "Client/core/Cloud.h"
#include "Client/social/Social.h"
#include "Client/social/SocialDirector.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/Tests/ScriptedService.h"
#include "Client/social/Tests/SocialFixture.h"

using socialtest::ScriptedService;

namespace {

// Takes the first list by value, so the caller's list stays unchanged while the second is
// appended.
std::vector<std::string> operator+(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}
using svc::Social;

class SocialFacade : public socialtest::SocialTest
{
protected:
    // A service under the Twitter name, registered.
    std::shared_ptr<ScriptedService> scripted()
    {
        auto service = std::make_shared<ScriptedService>("Twitter");
        ScriptedService::registerAs("TwitterService", service);
        social.configure({Social::TWITTER});
        return service;
    }

    Social social;
};

TEST_F(SocialFacade, UnconfiguredNetworksFailAtOnce)
{
    int calls = 0;
    Social::SharingResponse shared;
    // Starts out non-empty so that the blank id checked below proves the response was overwritten.
    shared.sharedPostId = "x";
    social.share(Social::SharingRequest(), Social::TWITTER, [&](const Social::SharingResponse& response) {
        ++calls;
        shared = response;
    });
    // A count of 1 here means the callback ran once, and before share returned.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shared.result, Social::Response::FAILURE);
    EXPECT_EQ(shared.service, Social::TWITTER);
    EXPECT_EQ(shared.socialNetworkReturnCode, -32767);
    EXPECT_EQ(shared.sharedPostId, "");

    bool loggedIn = true;
    std::string account = "x";
    social.login(Social::FACEBOOK, [&](bool success, const std::string& name) {
        loggedIn = success;
        account = name;
    });
    EXPECT_FALSE(loggedIn);
    EXPECT_EQ(account, "");
    EXPECT_TRUE(log.contains("Service: 'Facebook' appears to be invalid or unavailable"));

    Social::Response response;
    // The value 9 is reported back as NONE, whereas the unconfigured TWITTER above kept its own
    // value in the response.
    social.sendAppRequest(Social::AppRequest(), static_cast<Social::Service>(9),
                          [&](const Social::Response& r) { response = r; });
    EXPECT_EQ(response.result, Social::Response::FAILURE);
    EXPECT_EQ(response.service, Social::NONE);
    EXPECT_FALSE(social.isLoggedIn(Social::TWITTER));
    social.logout(Social::TWITTER);
    // With no callback there is nobody to tell about the failure, and the call must simply return.
    social.share(Social::SharingRequest(), Social::TWITTER, nullptr);
}

TEST_F(SocialFacade, OthersAloneRegistersNoService)
{
    social.configure({Social::OTHERS});
    EXPECT_EQ(social.getNumOfServices(), 0u);
    EXPECT_TRUE(social.getServices().empty());
    // OTHERS shows up as a flag on the shared manager, not as a service, so the count stays 0.
    EXPECT_TRUE(svc::SocialServiceManager::sharedInstance().isOtherEnabled());
    social.configure({Social::TWITTER, Social::PLATFORM});
    // The list does not follow the order given to configure, where TWITTER came first.
    EXPECT_EQ(social.getServices(), (std::vector<Social::Service>{Social::PLATFORM, Social::TWITTER}));
}

TEST_F(SocialFacade, AnswersBecomeResponseValues)
{
    const auto service = scripted();
    auto result = std::make_shared<svc::SocialSharingResult>();
    result->sharedPostId = "post-7";
    service->result = result;
    Social::SharingResponse shared;
    social.share(Social::SharingRequest(), Social::TWITTER, [&](const Social::SharingResponse& r) { shared = r; });
    EXPECT_EQ(shared.result, Social::Response::SUCCESS);
    EXPECT_EQ(shared.service, Social::TWITTER);
    EXPECT_EQ(shared.sharedPostId, "post-7");
    EXPECT_EQ(shared.socialNetworkReturnCode, 0);

    auto profile = std::make_shared<svc::SocialUserProfile>();
    profile->userId = "42";
    profile->accessToken = "token";
    service->result = profile;
    Social::GetUserProfileResponse user;
    social.getUserProfile(Social::TWITTER, [&](const Social::GetUserProfileResponse& r) { user = r; });
    EXPECT_EQ(user.user.userId, "42");
    EXPECT_EQ(user.accessToken, "token");
    // The token is masked in the text form although the field itself holds it in full; empty
    // fields keep their labels.
    EXPECT_EQ(user.toString(), "userId: 42, userName: , name: , profileImageURL: , accessToken: ****, appId: ");

    // An error with a cancelled result is a cancellation; a result of another kind is left out.
    auto appResult = std::make_shared<svc::SocialAppRequestResult>();
    appResult->canceled = true;
    // The service shares this object, so changing its flag further down changes the next answer
    // without setting the result again. The error also stays set for the remaining calls.
    service->result = appResult;
    service->error = svc::SocialError("Twitter", 2003);
    Social::Response app;
    social.sendAppRequest(Social::AppRequest(), Social::TWITTER, [&](const Social::Response& r) { app = r; });
    EXPECT_EQ(app.result, Social::Response::CANCELLED);
    social.sendAppInviteRequest(Social::AppInviteRequest(), Social::TWITTER, [&](const Social::Response& r) { app = r; });
    EXPECT_EQ(app.result, Social::Response::CANCELLED);
    appResult->canceled = false;
    social.sendAppRequest(Social::AppRequest(), Social::TWITTER, [&](const Social::Response& r) { app = r; });
    EXPECT_EQ(app.result, Social::Response::FAILURE);
    Social::GetFriendsResponse friends;
    // An app request result does not fit a friends request, so the error alone decides: FAILURE
    // with an empty list.
    social.getFriends(Social::GetFriendsRequest(), Social::TWITTER, [&](const Social::GetFriendsResponse& r) { friends = r; });
    EXPECT_EQ(friends.result, Social::Response::FAILURE);
    EXPECT_TRUE(friends.friends.empty());
}

TEST_F(SocialFacade, LoginsCarryTheParametersAndReportTheAccount)
{
    const auto service = scripted();
    social.setSocialNetworkParameters({{"permission_request_birthday", "false"}});
    bool success = false;
    std::string account;
    social.login(Social::TWITTER, [&](bool ok, const std::string& name) {
        success = ok;
        account = name;
    });
    EXPECT_TRUE(success);
    EXPECT_EQ(account, "acct");
    EXPECT_EQ(service->lastParams, social.getSocialNetworkParameters());
    service->loginError = svc::SocialError("Twitter", 2001);
    social.login(Social::TWITTER, [&](bool ok, const std::string&) { success = ok; });
    EXPECT_FALSE(success);
    social.unregister(Social::TWITTER);
    EXPECT_EQ(service->calls.back(), "unregister");
}

TEST_F(SocialFacade, TheApplicationsPauseAndResumeReachTheServices)
{
    const auto service = scripted();
    svc::Cloud::onPause();
    const size_t paused = service->calls.size();
    svc::Cloud::onResume();
    // Every live facade passes the events on (the process-wide one too, once it exists).
    ASSERT_GE(paused, 1u);
    // With two live facades the calls read inactive, inactive, active, active, so each word is
    // repeated as often as the pause was seen.
    EXPECT_EQ(service->calls, (std::vector<std::string>(paused, "inactive")) + std::vector<std::string>(paused, "active"));
}

TEST_F(SocialFacade, TheProcessWideInstanceIsTheFacade)
{
    Social* director = svc::getSocialDirector();
    EXPECT_EQ(svc::getSocialDirector(), director);
    const auto service = std::make_shared<ScriptedService>("Facebook");
    service->takesUrls = true;
    ScriptedService::registerAs("FacebookService", service);
    director->configure({Social::FACEBOOK});
    // Configured through the director but counted through the fixture's own facade, since both
    // work on the same manager.
    EXPECT_EQ(social.getNumOfServices(), 1u);
    svc::Cloud::handleOpenUrl("fb123456://authorize", "source.app");
    // There is a single entry although two facades are alive, so the address is delivered once.
    EXPECT_EQ(service->calls, std::vector<std::string>{"openUrl fb123456://authorize"});
}

TEST_F(SocialFacade, AnInstalledInstanceGoesBackToTheDefaultWhichTheHostMayReplace)
{
    Social* builtIn = svc::getSocialDirector();
    Social replacement;
    svc::setDefaultSocialDirector(&replacement);
    EXPECT_EQ(svc::getSocialDirector(), &replacement);
    svc::setSocialDirector(&social);
    EXPECT_EQ(svc::getSocialDirector(), &social);
    // Null removes the installed instance and falls back to the host's default, not to the
    // built-in one.
    svc::setSocialDirector(nullptr);
    EXPECT_EQ(svc::getSocialDirector(), &replacement);
    // Clearing the default brings the built-in instance back. It also matters for lifetime:
    // replacement is a local, so its pointer must not stay registered past the end of the test.
    svc::setDefaultSocialDirector(nullptr);
    EXPECT_EQ(svc::getSocialDirector(), builtIn);
}
