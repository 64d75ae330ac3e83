// Svc.Social over the one process-wide facade, with a scripted network under the Twitter name:
// one facade for the client and script code, the name table, argument errors before any work,
// answers at once and answers from a network's own thread, each delivered on the main thread to
// the delegate of its call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Bindings/generated/script/SocialUsers.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/Social.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/social/SocialDirector.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/Tests/ScriptedService.h"
#include "Platform/UIKit/Bundle.h"

namespace socialfacade {

using accounttest::Text;
using accounttest::Utf8;
using containertest::Thrown;
using managed::New;
using managed::Ref;

constexpr int32_t kTwitter = static_cast<int32_t>(Svc::Social_Service::Twitter);
constexpr int32_t kFacebook = static_cast<int32_t>(Svc::Social_Service::Facebook);

class SocialFacade : public accounttest::AccountGame {
protected:
    SocialFacade() {
        // The bindings' own facade, not the fixture's scripted one.
        svc::setSocialDirector(nullptr);
        uikit::Bundle::Main().SetInfoValue("SocialServicesEnabled", true);
        svc::SocialServiceManager::sharedInstance().reset();
        svc::resetSocialServiceClasses();
        Start();
        social = Svc::Social::getSocialDirector();
    }
    ~SocialFacade() override {
        social->Dispose();
        svc::SocialServiceManager::sharedInstance().reset();
        svc::resetSocialServiceClasses();
        uikit::Bundle::Main().SetInfoValue("SocialServicesEnabled", false);
    }

    // A Twitter service whose answers the test releases, configured.
    std::shared_ptr<socialtest::ScriptedService> Network() {
        auto network = std::make_shared<socialtest::ScriptedService>("Twitter", socialtest::ScriptedService::Hold);
        socialtest::ScriptedService::registerAs("TwitterService", network);
        Ref<Svc::SocialServices> services = New<Svc::SocialServices>();
        services->Add(Svc::Social_Service::Twitter);
        social->configure(services);
        services->Dispose();
        return network;
    }
    // Releases the held answers on a thread of the network's own, as a platform service may.
    static void AnswerFromAnotherThread(socialtest::ScriptedService& network) {
        std::thread answering([&network] { network.releaseHeld(); });
        answering.join();
    }

    Ref<Svc::Social> social;
};

TEST_F(SocialFacade, ScriptCodeAndTheClientShareOneFacade) {
    EXPECT_EQ(SvcNative::Social_getInstance(), SvcNative::Social_getInstance());
    EXPECT_EQ(SvcNative::Social_getInstance(), static_cast<void*>(svc::getSocialDirector()));
    Ref<Svc::Social> other = Svc::Social::getSocialDirector();
    EXPECT_NE(other.Get(), social.Get());
    EXPECT_EQ(Svc::Social::getNativePtr(other), Svc::Social::getNativePtr(social));
    other->Dispose();

    std::vector<std::string> results;
    social->login(kFacebook, Svc::Social::LoginResultHandler::FromCallable(this, [&](bool success, Ref<managed::String> message) {
        results.push_back(std::string(success ? "true " : "false ") + Utf8(message));
    }));
    EXPECT_EQ(results, (std::vector<std::string>{"false "})) << "an unconfigured network answers before the call returns";
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_FALSE(social->isLoggedIn(kFacebook));
}

TEST_F(SocialFacade, NetworkNamesFollowOneTable) {
    EXPECT_EQ(Utf8(Svc::Social::serviceName(3)), "Twitter");
    EXPECT_EQ(Utf8(Svc::Social::serviceName(0)), "");
    EXPECT_EQ(Utf8(Svc::Social::serviceName(7)), "");
    EXPECT_EQ(Svc::Social::serviceFromName(Text("KakaoTalk")), 6);
    EXPECT_EQ(Svc::Social::serviceFromName(Text("Others")), 4);
    EXPECT_EQ(Svc::Social::serviceFromName(Text("Platform")), 5);
    EXPECT_EQ(Svc::Social::serviceFromName(Text("twitter")), 0);
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { Svc::Social::serviceFromName({}); }), "null string"));
}

TEST_F(SocialFacade, NullArgumentsRaiseBeforeAnyWork) {
    auto network = Network();
    int answers = 0;
    auto shared = Svc::Social::ShareResultHandler::FromCallable(this, [&](Ref<Svc::Social_SharingResponse>) { ++answers; });
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { social->share({}, kTwitter, shared); }),
                                              "svc::Social::SharingRequest const & type is null"));
    auto request = Svc::Social::RequestResultHandler::FromCallable(this, [&](Ref<Svc::Social_Response>) { ++answers; });
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { social->sendAppRequest({}, kTwitter, request); }),
                                              "svc::Social::AppRequest const & type is null"));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { social->configure({}); }),
                                              "std::vector< svc::Social::Service > const & type is null"));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { social->onOpenUrl(Text("app://x"), {}, {}); }), "null string"));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { social->setSocialNetworkParameters({}); }),
                                              "svc::Social::SocialNetworkParameters const & type is null"));
    MoreFrames();
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(network->calls.empty());
}

TEST_F(SocialFacade, AnswersFromTheNetworksThreadReachTheirDelegatesOnTheMainThread) {
    auto network = Network();
    accounttest::Outcomes answered;

    auto posted = std::make_shared<svc::SocialSharingResult>();
    posted->sharedPostId = "post-7";
    network->result = posted;
    Ref<Svc::Social_SharingRequest> request = New<Svc::Social_SharingRequest>();
    request->set_text(Text("hello"));
    std::string shared;
    social->share(request, kTwitter, Svc::Social::ShareResultHandler::FromCallable(this, [&](Ref<Svc::Social_SharingResponse> r) {
        shared = Utf8(r->toString()) + " " + std::to_string(r->get_result()) + " " + std::to_string(r->get_service());
        answered.add("share");
    }));
    request->Dispose();
    AnswerFromAnotherThread(*network);
    EXPECT_TRUE(shared.empty()) << "nothing runs on the network's thread";
    ASSERT_TRUE(Frames([&] { return !shared.empty(); }));
    EXPECT_EQ(shared, "sharedPostId: post-7 1 3");

    auto profile = std::make_shared<svc::SocialUserProfile>();
    profile->userId = "42";
    profile->accessToken = "token";
    network->result = profile;
    std::string user;
    social->getUserProfile(kTwitter, Svc::Social::GetUserProfileResultHandler::FromCallable(
                                         this, [&](Ref<Svc::Social_GetUserProfileResponse> r) {
                                             user = Utf8(r->get_user()->get_userId()) + " " + Utf8(r->get_accessToken());
                                             answered.add("profile");
                                         }));
    AnswerFromAnotherThread(*network);
    ASSERT_TRUE(Frames([&] { return !user.empty(); }));
    EXPECT_EQ(user, "42 token");

    auto page = std::make_shared<svc::SocialGetFriendsResult>();
    page->friends.resize(2);
    page->friends[0].userId = "1";
    page->friends[1].userId = "2";
    page->nextPage = "c2";
    network->result = page;
    std::string friends;
    Ref<Svc::Social_GetFriendsRequest> ask = New<Svc::Social_GetFriendsRequest>();
    social->getFriends(ask, kTwitter, Svc::Social::GetFriendsResultHandler::FromCallable(this, [&](Ref<Svc::Social_GetFriendsResponse> r) {
        friends = std::to_string(r->get_friends()->get_Count()) + " " + Utf8(r->get_nextPage());
        answered.add("friends");
    }));
    // Held until the next frame: an answer given at once on the calling thread runs at once.
    network->releaseHeld();
    EXPECT_EQ(friends, "2 c2");
    EXPECT_TRUE(answered.allOn(mainThread));
    EXPECT_EQ(network->calls, (std::vector<std::string>{"request SocialSharingRequest", "request SocialGetUserProfileRequest",
                                                         "request SocialGetFriendsRequest"}));
}

TEST_F(SocialFacade, ABorrowedAnswerIsGoneAfterItsCall) {
    auto network = Network();
    network->result = std::make_shared<svc::SocialAppRequestResult>();
    Ref<Svc::Social_Response> kept;
    Ref<Svc::Social_AppInviteRequest> invite = New<Svc::Social_AppInviteRequest>();
    social->sendAppInviteRequest(invite, kTwitter, Svc::Social::RequestResultHandler::FromCallable(this, [&](Ref<Svc::Social_Response> r) {
        kept = r;
    }));
    network->releaseHeld();
    ASSERT_FALSE(kept.IsNull());
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(Thrown([&] { kept->get_result(); })));
}

TEST_F(SocialFacade, OpenedUrlsWithAndWithoutASourceAndOwnedCopies) {
    auto network = Network();
    network->takesUrls = true;
    Ref<Svc::Social_AppLinkData> link = New<Svc::Social_AppLinkData>();
    EXPECT_TRUE(social->onOpenUrl(Text("app://a"), link, Text("")));
    EXPECT_TRUE(social->onOpenUrl(Text("app://b"), link));
    EXPECT_TRUE(social->onOpenUrl(Text("app://c"), {}));
    EXPECT_EQ(network->calls, (std::vector<std::string>{"openUrl app://a", "openUrl app://b", "openUrl app://c"}));

    Ref<Svc::SocialServices> first = social->getServices();
    Ref<Svc::SocialServices> second = social->getServices();
    EXPECT_TRUE(first->OwnsNative());
    EXPECT_NE(Svc::SocialServices::getNativePtr(first), Svc::SocialServices::getNativePtr(second));
    ASSERT_EQ(first->get_Count(), 1);
    first->Clear();
    EXPECT_EQ(social->getNumOfServices(), 1);

    Ref<Svc::StringDict> parameters = social->getSocialNetworkParameters();
    parameters->set_Item(Text("scope"), Text("friends"));
    EXPECT_EQ(social->getSocialNetworkParameters()->get_Count(), 0) << "a copy";
    social->setSocialNetworkParameters(parameters);
    EXPECT_EQ(Utf8(social->getSocialNetworkParameters()->get_Item(Text("scope"))), "friends");
    social->setSocialNetworkParameters(New<Svc::StringDict>());
}

}  // namespace socialfacade

namespace socialfacade {

TEST_F(SocialFacade, ANullSourceStopsTheUrlAndAnEmptyConnectionDropsResults) {
    auto network = Network();
    network->takesUrls = true;
    void* native = Svc::Social::getNativePtr(social);
    EXPECT_FALSE(SvcNative::Social_onOpenUrl(native, Text("app://a"), nullptr, {}));
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(), "null string"));
    EXPECT_TRUE(network->calls.empty());

    SvcNative::Social_director_connect(native, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    int answers = 0;
    social->login(kFacebook, Svc::Social::LoginResultHandler::FromCallable(this, [&](bool, Ref<managed::String>) { ++answers; }));
    EXPECT_EQ(answers, 0) << "the result is dropped";
    // A new object connects the entries again.
    Ref<Svc::Social> again = Svc::Social::getSocialDirector();
    again->login(kFacebook, Svc::Social::LoginResultHandler::FromCallable(this, [&](bool, Ref<managed::String>) { ++answers; }));
    EXPECT_EQ(answers, 1);
    again->Dispose();
}

}  // namespace socialfacade

namespace socialfacade {

TEST_F(SocialFacade, TheCallbackWrappersReachTheDelegateThroughTheDirectorAndTheBaseFormsDoNothing) {
    void* native = Svc::Social::getNativePtr(social);
    std::vector<std::string> heard;
    Ref<Svc::Social::LoginResultHandler> handler = Svc::Social::LoginResultHandler::FromCallable(
        this, [&](bool success, Ref<managed::String> account) { heard.push_back((success ? "true " : "false ") + Utf8(account)); });
    void* handle = Svc::NewCallbackHandle(handler);
    SvcNative::Social_loginCallback(native, handle, true, Text("acct"));
    SvcNative::Social_loginCallback_base(native, handle, true, Text("base"));
    EXPECT_EQ(heard, (std::vector<std::string>{"true acct"}));
    SvcNative::Social_loginCallback_base(native, handle, true, {});
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(), "null string"));
    SvcNative::Social_sharingCallback(native, handle, nullptr);
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(),
                                              "svc::Social::SharingResponse const & type is null"));
    Svc::ReleaseCallbackHandle(handle);
}

}  // namespace socialfacade
