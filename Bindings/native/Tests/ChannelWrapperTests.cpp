// The video channel's wrappers: the parameter record and its defaults, the constructors (always
// directors), the answers of a channel with no view, and the argument checks of the link family.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Bindings/generated/native/Channel.h"
#include "Bindings/native/CallbackRegistry.h"
#include "ManagerFixture.h"

namespace {

using testsupport::RecordingCallbacks;

TEST(ChannelParamsWrappers, ANewRecordHoldsTheDefaultsAndAFlagOfTwoIsTrue) {
    RecordingCallbacks callbacks;
    void* params = svcbind_new_Channel_Params();
    // Four texts start out empty; the locale and the group do not. The group has to equal what
    // svcbind_Channel_defaultGroupId returns, as checked at the end of this block.
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Channel_Params_locale_get(params)), std::optional<std::string>("en_EN"));
    EXPECT_EQ(svcbind_Channel_Params_width_get(params), 0);
    EXPECT_EQ(svcbind_Channel_Params_height_get(params), 0);
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Channel_Params_configurationArgument1_get(params)),
              std::optional<std::string>(""));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Channel_Params_configurationArgument2_get(params)),
              std::optional<std::string>(""));
    EXPECT_EQ(svcbind_Channel_Params_configurationFlag_get(params), 0);
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Channel_Params_groupId_get(params)), std::optional<std::string>("reelcast"));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Channel_Params_channelId_get(params)), std::optional<std::string>(""));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Channel_Params_videoId_get(params)), std::optional<std::string>(""));
    EXPECT_EQ(RecordingCallbacks::take(svcbind_Channel_defaultGroupId()), std::optional<std::string>("reelcast"));

    // The flag crosses as an integer but is stored as a bool, so 2 reads back as 1.
    svcbind_Channel_Params_configurationFlag_set(params, 2);
    EXPECT_EQ(svcbind_Channel_Params_configurationFlag_get(params), 1);
    svcbind_Channel_Params_configurationArgument1_set(params, "opening text");
    svcbind_Channel_Params_configurationArgument2_set(params, "entry");
    // The native fields have other names than the wrappers: argument 1 is opening, argument 2 is
    // entryPoint and the flag is playerOption. Reading them directly shows that each setter
    // reaches the right one.
    const auto* native = static_cast<const svc::Channel::Params*>(params);
    EXPECT_EQ(native->opening, "opening text");
    EXPECT_EQ(native->entryPoint, "entry");
    EXPECT_TRUE(native->playerOption);
    EXPECT_TRUE(callbacks.reports().empty());

    svcbind_Channel_Params_groupId_set(params, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    // The refused null leaves the default group in place.
    EXPECT_EQ(native->groupId, "reelcast");
    // A null record only has to be tolerated here; the reports are not read after this call.
    svcbind_Channel_Params_width_set(nullptr, 5);
    svcbind_delete_Channel_Params(params);
    svcbind_delete_Channel_Params(nullptr);
}

// Adds the identity handle that the channel constructors take; everything else comes from the base
// fixture.
class ChannelWrappers : public ManagerFixture {
protected:
    // The identity part of the manager's identity service, as the script side holds it.
    void* identity() { return static_cast<svc::Identity*>(manager->getIdentity()); }
};

TEST_F(ChannelWrappers, TheConstructorsMakeDirectorsAndANullIdentityBecomesAPendingError) {
    void* channel = svcbind_new_Channel(identity());
    ASSERT_NE(channel, nullptr);
    // The handle holds a svc::Channel pointer, so it is cast back to that type first. Only then
    // can dynamic_cast find out whether the object is a director.
    EXPECT_NE(dynamic_cast<svc::bind::Director_Channel*>(static_cast<svc::Channel*>(channel)), nullptr);
    svcbind_delete_Channel(channel);
    EXPECT_TRUE(callbacks.reports().empty());

    // The identity is valid and the view parameter is null, so no channel is made and the report
    // is about the text.
    EXPECT_EQ(svcbind_new_Channel_withViewParameter(identity(), nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    callbacks.clear();
    // The constructor takes the identity by reference, so a null pointer is refused in the
    // wrapper, with the reference type in the message.
    EXPECT_EQ(svcbind_new_Channel(nullptr), nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("svc::Identity & type is null"));
    callbacks.clear();
    // The first channel is already deleted, so the check of attachAds needs a fresh one.
    void* channel2 = svcbind_new_Channel(identity());
    svcbind_Channel_attachAds(channel2, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("svc::Ads & type is null"));
    svcbind_delete_Channel(channel2);
    svcbind_delete_Channel(nullptr);
}

TEST_F(ChannelWrappers, AChannelWithNoViewAnswersFalseAndZero) {
    void* channel = svcbind_new_Channel_withViewParameter(identity(), "client-7");
    // Nothing has been loaded, so closing finds no view and answers 0, the same as isOpen.
    EXPECT_EQ(svcbind_Channel_close(channel), 0);
    EXPECT_EQ(svcbind_Channel_isOpen(channel), 0);
    // An empty group and an unknown group are both valid questions; they answer 0 and report
    // nothing.
    EXPECT_EQ(svcbind_Channel_hasNewContent(channel, ""), 0);
    EXPECT_EQ(svcbind_Channel_hasNewContent(channel, "unknown-group"), 0);
    EXPECT_EQ(svcbind_Channel_newVideoCount(channel, "unknown-group"), 0);
    // With no view to tell, notifying the player and changing the view parameter must still pass
    // without a report.
    svcbind_Channel_notifyPlayer(channel);
    svcbind_Channel_setViewParameter(channel, "client-8");
    EXPECT_TRUE(callbacks.reports().empty());

    // The result is 0 here too, just as for an unknown group, so only the report tells a refused
    // call from a real "no".
    EXPECT_EQ(svcbind_Channel_hasNewContent(channel, nullptr), 0);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    callbacks.clear();
    // Serves only as an address for the handle arguments; its value plays no part.
    int handle = 0;
    EXPECT_EQ(svcbind_Channel_checkNewContent(channel, &handle, nullptr), 0);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    callbacks.clear();
    // The parameter record is taken by constant reference, so its null text names the type, unlike
    // the null strings around it.
    svcbind_Channel_load(channel, nullptr, &handle);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("svc::Channel::Params const & type is null"));
    callbacks.clear();
    svcbind_Channel_setViewParameter(channel, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    svcbind_delete_Channel(channel);
}

TEST_F(ChannelWrappers, TheLinkFormsRefuseANullTextInParameterOrder) {
    void* channel = svcbind_new_Channel(identity());
    // The last two arguments are both null, yet single() expects one report, so the check ends at
    // the first of them.
    svcbind_Channel_loadLink_withMarker(channel, "link", 0, 0, "en", "a", "b", 0, nullptr, nullptr);
    EXPECT_EQ(callbacks.single().message, std::optional<std::string>("null string"));
    callbacks.clear();
    // Here and in the shortest form below only the number of reports is compared: one null text
    // gives one report.
    svcbind_Channel_loadLink_withLocale(channel, "link", 0, 0, nullptr);
    EXPECT_EQ(callbacks.reports().size(), 1u);
    callbacks.clear();
    // The link itself is null this time, which covers the first text of the family after the later
    // ones above.
    svcbind_Channel_loadLink(channel, nullptr, 0, 0);
    EXPECT_EQ(callbacks.reports().size(), 1u);
    svcbind_delete_Channel(channel);
}

}  // namespace
