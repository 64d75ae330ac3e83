// Svc.Channel and Svc.Channel/Params at the script level: the record's defaults, the
// constructors' checks, the answers of a channel with no view, and the handles a second load
// replaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bindings/script/Channel.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"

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
