// Svc.Channel and Svc.Channel/Params at the script level: the record's defaults, the
// constructors' checks, the answers of a channel with no view, and the handles a second load
// replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Bindings/script/Channel.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Platform/WebPage/PageView.h"
#include "Quillon/source/lang/EventPump.h"
#include "TestSupport/ChannelPage/ChannelTestPage.h"
#include "TestSupport/CloudFake/FakeChannelService.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using accounttest::Text;
using accounttest::Utf8;
using containertest::Thrown;
using managed::New;
using managed::Ref;

class ChannelParamsProxy : public containertest::ContainerTest {};

TEST_F(ChannelParamsProxy, ANewRecordReadsTheDefaultsAndAFlagReadsBackTrue) {
    Ref<Svc::Channel_Params> params = New<Svc::Channel_Params>();
    EXPECT_EQ(Utf8(params->get_locale()), "en_EN");
    EXPECT_EQ(params->get_width(), 0);
    EXPECT_EQ(params->get_height(), 0);
    EXPECT_EQ(Utf8(params->get_configurationArgument1()), "");
    EXPECT_EQ(Utf8(params->get_configurationArgument2()), "");
    EXPECT_FALSE(params->get_configurationFlag());
    EXPECT_EQ(Utf8(params->get_groupId()), "reelcast");
    EXPECT_EQ(Utf8(params->get_channelId()), "");
    EXPECT_EQ(Utf8(params->get_videoId()), "");
    EXPECT_EQ(Utf8(SvcNative::Channel_defaultGroupId()), Utf8(params->get_groupId()));
    params->set_configurationFlag(true);
    EXPECT_TRUE(params->get_configurationFlag());
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { params->set_groupId({}); }), "null string"));
    EXPECT_EQ(Utf8(params->get_groupId()), "reelcast");
    params->Dispose();
}

class ChannelProxy : public accounttest::AccountGame {
protected:
    ChannelProxy() { Start(); }
};

TEST_F(ChannelProxy, ANullTextOrIdentityRaisesAndLeavesAZeroNativePointer) {
    Ref<Svc::Channel> channel;
    Ref<managed::Exception> thrown = Thrown([&] { channel = New<Svc::Channel>(identity, Ref<managed::String>()); });
    EXPECT_TRUE(containertest::IsNullArgument(thrown, "null string"));
    thrown = Thrown([&] { channel = New<Svc::Channel>(Ref<Svc::Identity>()); });
    EXPECT_TRUE(containertest::IsNullArgument(thrown, "svc::Identity & type is null"));
    EXPECT_TRUE(channel.IsNull());
}

TEST_F(ChannelProxy, AChannelWithNoViewAnswersFalseAndZero) {
    Ref<Svc::Channel> channel = New<Svc::Channel>(identity);
    EXPECT_FALSE(channel->closeView());
    EXPECT_FALSE(channel->isViewOpen());
    EXPECT_EQ(channel->newVideoCount(Text("unknown")), 0);
    channel->notifyView();
    channel->setViewText(Text("client-9"));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { channel->newVideoCount({}); }), "null string"));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { channel->openLink({}, 0, 0); }), "null string"));
    channel->Dispose();
}

TEST_F(ChannelProxy, ASecondLoadReplacesTheLoadResultFunctionAndFreesTheFirstHandle) {
    Ref<Svc::Channel> channel = New<Svc::Channel>(identity);
    Ref<Svc::Channel_Params> params = New<Svc::Channel_Params>();
    const int32_t before = managed::GCHandles::GetCount();
    auto ignore = Svc::Channel::LoadResultHandler::FromCallable(this, [](Svc::Channel_LoadResult) {});
    channel->load(params, ignore);
    EXPECT_EQ(managed::GCHandles::GetCount() - before, 1);
    std::vector<Svc::Channel_LoadResult> results;
    channel->load(params, Svc::Channel::LoadResultHandler::FromCallable(
                              this, [&](Svc::Channel_LoadResult result) {
                                  results.push_back(result);
                                  outcomes.add("result");
                              }));
    EXPECT_EQ(managed::GCHandles::GetCount() - before, 1) << "the first load's handle went with its function";
    // The configuration has no channel page: the load ends, and its work with it.
    EXPECT_TRUE(Frames([&] { return !results.empty(); }));
    EXPECT_TRUE(outcomes.allOn(mainThread));
    EXPECT_TRUE(containertest::IsNullArgument(Thrown([&] { channel->load({}, ignore); }),
                                              "svc::Channel::Params const & type is null"));
    params->Dispose();
    channel->Dispose();
}

}  // namespace

namespace channelpagetest {

using accounttest::Text;
using managed::New;
using managed::Ref;

// The channel opened end to end: the configuration names the scripted channel page, which asks for
// a sound once it is ready.
class ChannelPageGame : public accounttest::AccountGame {
protected:
    ChannelPageGame() {
        webpage::PageView::SetPoster([](std::function<void()> report) {
            lang::event::post(lang::event::processEvent, std::function<void()>(std::move(report)));
        });
        Start();
        LogIn();
        fake.configuration().setAnswer("{\"config\":{\"channel.front_url\":\"" + page.frontUrl() + "\"}}");
        service.addTrackingPath("videos/v1/progress");
        service.addTrackingPath("videos/v1/end");
    }
    ~ChannelPageGame() override { webpage::PageView::SetPoster(nullptr); }

    testsupport::UIDriver driver;
    testsupport::FakeChannelService service{fake};
    testsupport::ChannelTestPage page;
};

TEST_F(ChannelPageGame, LifecycleValuesAndAnAudioActionReachTheirDelegatesOnTheMainThread) {
    page.onLoad({testsupport::ChannelTestPage::textCommand("playSound", "channel_swipe")});
    Ref<Svc::Channel> channel = New<Svc::Channel>(identity, Text("client-7"));
    std::vector<std::string> sounds;
    channel->setAudioActionHandler(Svc::Channel::AudioActionHandler::FromCallable(
        this, [&](Svc::Channel_AudioAction action, Ref<managed::String> path, Ref<managed::String> name) {
            sounds.push_back(std::to_string(static_cast<int32_t>(action)) + " " + accounttest::Utf8(name));
            outcomes.add("sound");
        }));
    std::vector<Svc::Channel_LoadResult> results;
    Ref<Svc::Channel_Params> params = New<Svc::Channel_Params>();
    channel->load(params, Svc::Channel::LoadResultHandler::FromCallable(this, [&](Svc::Channel_LoadResult result) {
                      results.push_back(result);
                      outcomes.add("result");
                  }));
    ASSERT_TRUE(Frames([&] {
        page.poll();
        return !results.empty() && !sounds.empty();
    })) << results.size() << " results, " << sounds.size() << " sounds";
    EXPECT_EQ(results.front(), Svc::Channel_LoadResult::Opened);
    EXPECT_TRUE(channel->isViewOpen());
    EXPECT_FALSE(channel->closeView()) << "only a view still loading is cancelled";
    ASSERT_TRUE(Frames([&] {
        page.poll();
        return std::find(sounds.begin(), sounds.end(), "0 channel_swipe") != sounds.end();
    }));
    EXPECT_TRUE(page.send(testsupport::ChannelTestPage::command("close")));
    EXPECT_TRUE(Frames([&] {
        page.poll();
        return results.size() >= 2;
    }));
    EXPECT_EQ(results.back(), Svc::Channel_LoadResult::Closed);
    EXPECT_TRUE(outcomes.allOn(mainThread));
    params->Dispose();
    // The view still exists and reports its unloaded sounds as the channel goes: none may reach
    // the director (or the game) once the director part is destroyed.
    const size_t soundsBefore = sounds.size();
    channel->Dispose();
    EXPECT_EQ(sounds.size(), soundsBefore);
}

}  // namespace channelpagetest
