#include <gtest/gtest.h>

#include "Client/social/BaseSocialService.h"
#include "Client/social/Queue.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceUtils.h"
#include "Client/social/Tests/ScriptedService.h"
#include "Client/social/Tests/SocialFixture.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

using socialtest::ScriptedService;
using svc::Social;
using svc::SocialServiceManager;

namespace {

SocialServiceManager& manager()
{
    return SocialServiceManager::sharedInstance();
}

std::vector<std::string> namesOf(const std::vector<svc::SocialServiceResponsePtr>& responses)
{
    std::vector<std::string> names;
    for (const auto& response : responses)
        names.push_back(response->serviceName + (response->error ? " " + std::to_string(response->error->code) : ""));
    return names;
}

}

class SocialManager : public socialtest::SocialTest
{
};

TEST_F(SocialManager, ConfigureRegistersEachNetworkOnceAndSwitchesSharingToOthers)
{
    configure({Social::OTHERS, Social::NONE});
    EXPECT_FALSE(manager().isOtherEnabled());
    configure({Social::NONE, Social::OTHERS});
    EXPECT_TRUE(manager().isOtherEnabled());
    EXPECT_EQ(manager().getNumOfServices(), 0u);

    configure({Social::TWITTER, Social::TWITTER});
    EXPECT_EQ(manager().getServiceNames(), std::vector<std::string>{"Twitter"});
    svc::BaseSocialService* twitter = manager().socialServiceForName("Twitter");
    ASSERT_NE(twitter, nullptr);
    configure({Social::TWITTER, Social::PLATFORM, Social::WEIBO, Social::KAKAOTALK});
    EXPECT_EQ(manager().socialServiceForName("Twitter"), twitter);
    EXPECT_EQ(manager().getServiceNames(), (std::vector<std::string>{"Platform", "Twitter"}));
    EXPECT_EQ(manager().socialServiceForName("Weibo"), nullptr);
}

TEST_F(SocialManager, NothingIsMadeWhileTheSettingIsOffOrTheClassIsUnavailable)
{
    uikit::Bundle::Main().SetInfoValue("SocialServicesEnabled", false);
    configure({Social::TWITTER, Social::PLATFORM, Social::FACEBOOK});
    EXPECT_EQ(manager().getNumOfServices(), 0u);

    uikit::Bundle::Main().SetInfoValue("SocialServicesEnabled", true);
    facebooksdk::Settings::SetSdkVersion(std::string("3.13.1"));
    configure({Social::FACEBOOK});
    EXPECT_EQ(manager().getNumOfServices(), 0u);
    EXPECT_TRUE(log.contains("The Facebook SDK in use (3.13.1) is older than the one required (3.14) by this SDK."));
}

TEST_F(SocialManager, UnregisteredNamesAnswerAtOnceInNameOrder)
{
    std::vector<std::string> answered;
    bool called = false;
    manager().startRequest(std::make_shared<svc::SocialSharingRequest>(), {"Nope", "Other"},
                           [&](const std::vector<svc::SocialServiceResponsePtr>& responses) {
                               called = true;
                               answered = namesOf(responses);
                           });
    EXPECT_TRUE(called);
    EXPECT_EQ(answered, (std::vector<std::string>{"Nope 2000", "Other 2000"}));
    EXPECT_TRUE(log.contains("SocialServiceManager - unsupported service: Nope"));
    EXPECT_EQ(manager().pendingRequestCount(), 0u);

    called = false;
    manager().startRequest(std::make_shared<svc::SocialSharingRequest>(), {},
                           [&](const std::vector<svc::SocialServiceResponsePtr>& responses) {
                               called = true;
                               answered = namesOf(responses);
                           });
    EXPECT_TRUE(called);
    EXPECT_TRUE(answered.empty());
}

TEST_F(SocialManager, RequestsRunOneAfterAnotherAndAnswersComeInArrivalOrder)
{
    auto slow = std::make_shared<ScriptedService>("Slow", ScriptedService::Hold);
    auto fast = std::make_shared<ScriptedService>("Fast");
    ScriptedService::registerAs("SlowService", slow);
    ScriptedService::registerAs("FastService", fast);
    manager().createService("SlowService");
    manager().createService("FastService");

    std::vector<std::string> events;
    manager().startRequest(std::make_shared<svc::SocialSharingRequest>(), {"Slow", "Missing", "Fast"},
                           [&](const std::vector<svc::SocialServiceResponsePtr>& responses) {
                               events.push_back("first: " + testing::PrintToString(namesOf(responses)));
                           });
    manager().startRequest(std::make_shared<svc::SocialGetFriendsRequest>(), {"Fast"},
                           [&](const std::vector<svc::SocialServiceResponsePtr>& responses) {
                               events.push_back("second: " + testing::PrintToString(namesOf(responses)));
                           });
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(fast->calls, std::vector<std::string>{"request SocialSharingRequest"});
    EXPECT_EQ(manager().pendingRequestCount(), 2u);

    slow->releaseHeld();
    EXPECT_EQ(events, (std::vector<std::string>{"first: { \"Missing 2000\", \"Fast\", \"Slow\" }",
                                                "second: { \"Fast\" }"}));
    EXPECT_EQ(fast->calls.back(), "request SocialGetFriendsRequest");
    EXPECT_EQ(manager().pendingRequestCount(), 0u);
}

TEST_F(SocialManager, ASilentServiceTimesOutAndItsLateAnswerIsDropped)
{
    uikit::Bundle::Main().SetInfoValue("SocialRequestTimeout", int64_t(5));
    auto silent = std::make_shared<ScriptedService>("Silent", ScriptedService::Hold);
    ScriptedService::registerAs("SilentService", silent);
    manager().createService("SilentService");

    int answers = 0;
    std::vector<std::string> names;
    manager().startRequest(std::make_shared<svc::SocialSharingRequest>(), {"Silent"},
                           [&](const std::vector<svc::SocialServiceResponsePtr>& responses) {
                               ++answers;
                               names = namesOf(responses);
                           });
    bool secondAnswered = false;
    manager().startRequest(std::make_shared<svc::SocialSharingRequest>(), {}, [&](const auto&) { secondAnswered = true; });
    driver->Advance(4.9);
    EXPECT_EQ(answers, 0);
    driver->Advance(0.2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(names, std::vector<std::string>{"Silent 2000"});
    EXPECT_TRUE(secondAnswered);
    silent->releaseHeld();
    EXPECT_EQ(answers, 1);
}

TEST_F(SocialManager, OpenedUrlsAndActivationReachEveryService)
{
    auto first = std::make_shared<ScriptedService>("First");
    auto second = std::make_shared<ScriptedService>("Second");
    first->takesUrls = true;
    second->takesUrls = true;
    ScriptedService::registerAs("FirstService", first);
    ScriptedService::registerAs("SecondService", second);
    EXPECT_FALSE(manager().onOpenUrl("x://y", nullptr, "app"));
    manager().createService("FirstService");
    manager().createService("SecondService");
    EXPECT_TRUE(manager().onOpenUrl("x://y", nullptr, "app"));
    manager().onActivate(false);
    EXPECT_EQ(first->calls, (std::vector<std::string>{"openUrl x://y", "inactive"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"openUrl x://y", "inactive"}));
}

TEST_F(SocialManager, ClientSecretsGoOnlyToAServiceThatTakesThem)
{
    std::string secret;
    svc::SocialServiceClass kakao;
    kakao.className = "KakaoTalkService";
    kakao.isAvailable = []() { return false; };
    kakao.serviceName = []() { return std::string("KakaoTalk"); };
    kakao.create = []() { return nullptr; };
    kakao.setClientSecret = [&secret](const std::string& value) { secret = value; };
    SocialServiceManager::setClientSecret("s1", "KakaoTalk");
    EXPECT_TRUE(log.contains("SocialServiceManager - unsupported service KakaoTalk to setClientSecret"));
    svc::registerSocialServiceClass(kakao);
    Social::setClientSecret(Social::KAKAOTALK, "s2");
    EXPECT_EQ(secret, "s2");
    Social::setClientSecret(Social::TWITTER, "s3");
    EXPECT_EQ(secret, "s2");
}

TEST(SocialUtils, QueryStringsKeepOnlyWellFormedPairs)
{
    using Pairs = std::map<std::string, std::string>;
    EXPECT_EQ(svc::SocialServiceUtils::parseURLQueryString("a=1&b&c=x%20y&d=1=2"), (Pairs{{"a", "1"}, {"c", "x y"}}));
    const struct
    {
        const char* query;
        Pairs pairs;
    } cases[] = {
        {"", {}},
        {"a=1&a=2", {{"a", "2"}}},
        {"a=%", {}},
        {"a=%4", {}},
        {"a=%zz&b=ok", {{"b", "ok"}}},
        {"a=%C3%A9", {{"a", "\xC3\xA9"}}},
        {"a=%C3", {}},             // not UTF-8
        {"a=%ED%A0%80", {}},       // a surrogate
        {"a=b+c", {{"a", "b+c"}}},  // "+" stays
        {"=v&k=", {{"", "v"}, {"k", ""}}},
        {"&&&", {}},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(svc::SocialServiceUtils::parseURLQueryString(entry.query), entry.pairs) << entry.query;
}

TEST(SocialUtils, QueuesAreFirstInFirstOut)
{
    svc::Queue<int> queue;
    EXPECT_FALSE(queue.pop().has_value());
    EXPECT_FALSE(queue.top().has_value());
    queue.push(1);
    queue.push(2);
    EXPECT_EQ(queue.top(), 1);
    EXPECT_EQ(queue.pop(), 1);
    EXPECT_EQ(queue.pop(), 2);
    EXPECT_TRUE(queue.empty());
}

TEST_F(SocialManager, TheTopControllerIsTheInnermostPresented)
{
    uikit::ViewController& root = driver->GetRootController();
    EXPECT_EQ(svc::SocialServiceUtils::topViewController(), &root);
    uikit::View firstView, secondView, thirdView;
    uikit::ViewController first, second, third;
    first.SetView(&firstView);
    second.SetView(&secondView);
    third.SetView(&thirdView);
    root.PresentViewController(&first, false);
    first.PresentViewController(&second, false);
    second.PresentViewController(&third, false);
    EXPECT_EQ(svc::SocialServiceUtils::topViewController(), &third);
    root.DismissViewController(false);
}

TEST(SocialUtils, RequestsAndAnswersConvert)
{
    Social::SharingRequest request;
    request.sharingType = 1;
    request.title = "T";
    request.twitterMention = "@m";
    request.weiboMention = "@w";
    const auto converted = svc::SocialServiceUtils::convertSharingRequest(request);
    EXPECT_EQ(converted->sharingType, 1);
    EXPECT_EQ(converted->title, "T");
    // No Weibo service exists in this program: its mention is dropped.
    EXPECT_EQ(converted->serviceMentions, (std::map<std::string, std::string>{{"Twitter", "@m"}}));

    svc::SocialServiceResponse answer;
    answer.serviceName = "Twitter";
    answer.socialNetworkReturnCode = (int64_t(1) << 32) + 7;
    Social::Response response;
    svc::SocialServiceUtils::convertSocialServiceResponse(&answer, &response);
    EXPECT_EQ(response.result, Social::Response::SUCCESS);
    EXPECT_EQ(response.service, Social::TWITTER);
    EXPECT_EQ(response.socialNetworkReturnCode, 7);
    answer.error = svc::SocialError("Twitter", 2005);
    answer.serviceName = "Unknown";
    svc::SocialServiceUtils::convertSocialServiceResponse(&answer, &response);
    EXPECT_EQ(response.result, Social::Response::FAILURE);
    EXPECT_EQ(response.service, Social::NONE);

    svc::SocialGetFriendsResult friends;
    friends.friends.resize(2);
    friends.friends[1].userId = "9";
    friends.friends[1].customParams["k"] = "v";
    friends.nextPage = "p";
    Social::GetFriendsResponse page;
    svc::SocialServiceUtils::convertSocialGetFriendsResult(&friends, &page);
    ASSERT_EQ(page.friends.size(), 2u);
    EXPECT_EQ(page.friends[1].userId, "9");
    EXPECT_EQ(page.friends[1].customParams.at("k"), "v");
    EXPECT_EQ(page.nextPage, "p");
    svc::SocialServiceUtils::convertSocialGetFriendsResult(nullptr, &page);
    EXPECT_EQ(page.friends.size(), 2u);
}
