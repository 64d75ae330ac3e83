// Svc.Channel's hooks and its place among the ads' link-action handlers: the hook wrappers reach
// the connected entries (the base forms nothing), null ads are refused, and an ad's "OpenReel"
// action is the channel's only with plain ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bindings/generated/script/ByteList.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/Channel.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "TestSupport/CloudFake/FakeAdsService.h"

namespace channelhooks {

using accounttest::Text;
using accounttest::Utf8;
using containertest::Thrown;
using managed::New;
using managed::Ref;

// Exercises Svc::Channel from two sides: its hook stubs are called directly with a callback
// handle, and its link-action handler is reached by clicking ads served by the fake. The fixture
// prepares the image route before starting the client and then creates the channel. In the ad test
// the channel registers before the test's own handler, so whatever that second handler hears is
// what the channel left.
class ChannelHooks : public accounttest::AccountGame {
protected:
    ChannelHooks() {
        accounttest::MarkAdsInstallationReported();
        // The ads below name this image as their content, so it must be served for them to become
        // ready.
        fake.server().route("GET", "/creative.png",
                            std::vector<testsupport::LoopbackReply>{testsupport::LoopbackReply::text(200, "png bytes")});
        Start();
        channel = New<Svc::Channel>(identity);
    }
    // One test disposes the channel itself, so this call may be the second one on the same object.
    ~ChannelHooks() override { channel->Dispose(); }

    Ref<Svc::Channel> channel;
};

TEST_F(ChannelHooks, TheHookWrappersReachTheConnectedEntriesAndTheBaseFormsDoNothing) {
    std::vector<std::string> heard;
    // Set on the channel to show that the stubs below use the handle they are given: nothing from
    // this handler may appear in the list.
    channel->setAudioActionHandler(Svc::Channel::AudioActionHandler::FromCallable(
        this, [&](Svc::Channel_AudioAction action, Ref<managed::String> path, Ref<managed::String> name) {
            heard.push_back(std::to_string(static_cast<int32_t>(action)) + " " + Utf8(path) + " " + Utf8(name));
        }));
    void* native = Svc::Channel::getNativePtr(channel);
    Ref<Svc::Channel::AudioActionHandler> direct = Svc::Channel::AudioActionHandler::FromCallable(
        this, [&](Svc::Channel_AudioAction, Ref<managed::String> path, Ref<managed::String>) { heard.push_back("direct " + Utf8(path)); });
    void* handle = Svc::NewCallbackHandle(direct);
    SvcNative::Channel_onAudioAction(native, handle, 1, Text("a.ogg"), Text("theme"));
    // A different path from the line above, so a base form that did call the handler would add a
    // second entry.
    SvcNative::Channel_onAudioAction_base(native, handle, 1, Text("b.ogg"), Text("theme"));
    EXPECT_EQ(heard, (std::vector<std::string>{"direct a.ogg"}));
    SvcNative::Channel_onAudioAction(native, handle, 1, {}, Text("theme"));
    // The stub does not throw but leaves its error pending. Retrieving it here checks it and keeps
    // it from surfacing in a later call.
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(), "null string"));
    SvcNative::Channel_onLoadResult_base(native, handle, 0);
    SvcNative::Channel_onContentUpdated_base(native, handle, 3);
    EXPECT_EQ(heard.size(), 1u);
    // The test made this handle itself, so no client function object will free it.
    Svc::ReleaseCallbackHandle(handle);
}

TEST_F(ChannelHooks, TheChannelTakesAnAdsOpenReelActionOnlyWithPlainIds) {
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { channel->addAdsLinkHandler({}); }), "svc::Ads & type is null"));

    testsupport::FakeAdsService hosted{fake};
    Ref<Svc::ServiceAds> ads = New<Svc::ServiceAds>(SvcNative::ServiceManager_getAds(NativeManager()), false);
    // Must come before the test's own handler is added, because the order decides who is asked
    // first.
    channel->addAdsLinkHandler(ads);
    std::vector<std::string> left;
    ads->addLinkActionHandler(Svc::ServiceAds::LinkActionHandler::FromCallable(this, [&](Ref<managed::String>, Ref<managed::String> action) {
        left.push_back(Utf8(action));
        return true;
    }));
    struct Case {
        const char* placement;
        const char* action;
        bool channelTakesIt;
    };
    // Ids made of letters, digits, a hyphen or an underscore are taken, while a step to the parent
    // folder is left alone. The row that disposes the channel has to stay last, since the others
    // need it alive.
    const Case cases[] = {
        {"plain", "OpenReel/group1/channel-2/video_3", true},
        {"escape", "OpenReel/../etc/x", false},
        {"other", "openStore", false},
        // The ads keep the channel's handler; once the channel is gone it takes nothing.
        {"gone", "OpenReel/group1/channel-2", false},
    };
    for (const Case& c : cases) {
        if (std::string(c.placement) == "gone") channel->Dispose();
        std::string body = "{\"type\":\"ad\",\"adType\":\"banner\",\"contentType\":\"image\",\"width\":\"320\",\"height\":\"50\","
                           "\"content\":\"" + fake.url("/creative.png") + "\",\"link\":\"tamber://" + c.action + "\"}";
        // The ad must be hosted before createAd asks for it.
        hosted.setAd(c.placement, body);
        int32_t state = -1;
        ads->setStateChangedHandler(Svc::ServiceAds::StateChangedHandler::FromCallable(
            this, [&](Ref<managed::String>, Svc::Ads_State s) { state = static_cast<int32_t>(s); }));
        ads->createAd(Text(c.placement), Svc::ServiceAds::RenderContentHandler::FromCallable(
                                             this, [](Ref<managed::String>, Ref<managed::String>, Ref<Svc::ByteList>) { return true; }));
        // A click is meaningful only once the ad is ready, and a fatal check names the row that
        // never got there.
        ASSERT_TRUE(Frames([&] { return state == static_cast<int32_t>(Svc::Ads_State::Ready); })) << c.placement;
        // Emptied just before the click, so only this row's action can be in the list.
        left.clear();
        ads->handleClick(Text(c.placement));
        if (c.channelTakesIt)
            EXPECT_TRUE(left.empty()) << c.action;
        else
            EXPECT_EQ(left, std::vector<std::string>{c.action}) << "left to the next handler";
    }
    ads->Dispose();
}

}  // namespace channelhooks
