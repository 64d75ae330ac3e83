/*
 * Runs one scripted sequence against the recording kit and compares the whole log, so both the
 * order of calls and the text of their arguments are pinned. The second part checks a failing
 * playSound.
 */
#include <gtest/gtest.h>

#include "Platform/Audio/Recording/RecordingSystem.h"

using namespace audiokit;

TEST(RecordingAudioKit, LogsCallsInOrderAndAnswersFromItsScript)
{
    RecordingSystem kit;
    kit.SetAnswer("getNumDrivers.count", 3);
    kit.FailNext("setSpeakerMode", kErrUnsupported);
    int drivers = 0;
    EXPECT_EQ(kOk, kit.getNumDrivers(&drivers));
    EXPECT_EQ(3, drivers);
    EXPECT_EQ(kErrUnsupported, kit.setSpeakerMode(7));
    EXPECT_EQ(kOk, kit.setSpeakerMode(2));  // the failure was for one call only
    const PlatformDriverData data{2, 0, 1};
    kit.init(100, kInitEnableProfile, &data);
    // Handles are chosen by the kit, so the expected log below is built from a and b rather than
    // from fixed numbers.
    ChannelGroup a = 0, b = 0;
    kit.createChannelGroup("FX_IgnoreVol", &a);
    kit.createChannelGroup("FX_UseVol", &b);
    EXPECT_NE(a, b);
    kit.groupAddGroup(a, b);
    kit.groupSetVolume(b, 2.5f);
    const std::vector<std::string> expected = {
        "getNumDrivers()",  "setSpeakerMode(7)", "setSpeakerMode(2)", "init(100, 32, {2, 0, 1})",
        "createChannelGroup(\"FX_IgnoreVol\")", "createChannelGroup(\"FX_UseVol\")",
        "groupAddGroup(" + std::to_string(a) + ", " + std::to_string(b) + ")",
        "groupSetVolume(" + std::to_string(b) + ", 2.5)"};
    EXPECT_EQ(expected, kit.Calls());
    EXPECT_EQ(2u, kit.CallsTo("setSpeakerMode").size());
    EXPECT_EQ(1, kit.GetDriverData().mixing);

    kit.FailNext("playSound", kErrChannelAlloc);
    // Starts at 99 so that the zero checked afterwards must have been written by the failing call.
    Channel channel = 99;
    EXPECT_EQ(kErrChannelAlloc, kit.playSound(1, true, &channel));
    EXPECT_EQ(0u, channel);  // a failed call hands out no handle
}
