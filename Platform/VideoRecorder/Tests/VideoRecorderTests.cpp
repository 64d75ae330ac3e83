// The recorder layer: unsupported by default, and the scripted recorder's states and call record.
#include <gtest/gtest.h>

#include "Platform/VideoRecorder/ScriptedVideoRecorder.h"

using videorecorder::GetVideoRecorder;
using videorecorder::ScriptedVideoRecorder;

// With nothing installed, GetVideoRecorder hands out the built-in recorder, whose Start does
// nothing, so both states stay false after the call.
TEST(VideoRecorderTest, TheDefaultRecorderIsUnsupportedAndStaysIdle)
{
    videorecorder::VideoRecorder& recorder = GetVideoRecorder();
    EXPECT_FALSE(recorder.IsSupported());
    recorder.Start();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_FALSE(recorder.IsPaused());
}

// The inner block bounds the scripted recorder's life: it is the installed one from its
// construction, and the check after the block sees the unsupported one back.
TEST(VideoRecorderTest, TheScriptedRecorderFollowsItsCallsAndUninstallsItself)
{
    {
        ScriptedVideoRecorder scripted;
        EXPECT_EQ(&GetVideoRecorder(), &scripted);
        GetVideoRecorder().Start();
        EXPECT_TRUE(scripted.IsRecording());
        GetVideoRecorder().Pause();
        EXPECT_TRUE(scripted.IsPaused());
        EXPECT_FALSE(scripted.IsRecording());
        GetVideoRecorder().SetMetadata("time", "1.5");
        // The same key twice: Metadata keeps the later value, "2", while Calls lists both settings
        // in order.
        GetVideoRecorder().SetMetadata("time", "2");
        GetVideoRecorder().Resume();
        EXPECT_TRUE(scripted.IsRecording());
        GetVideoRecorder().Stop();
        EXPECT_FALSE(scripted.IsRecording());
        EXPECT_EQ(scripted.Metadata("time"), "2");
        const std::vector<std::string> expected = {"Start", "Pause", "SetMetadata time=1.5", "SetMetadata time=2",
                                                   "Resume", "Stop"};
        EXPECT_EQ(scripted.Calls(), expected);
    }
    EXPECT_FALSE(GetVideoRecorder().IsSupported());

    // Built with false, the recorder ignores Start, so code that never asks IsSupported still sees
    // no recording.
    ScriptedVideoRecorder unsupported(false);
    unsupported.Start();
    EXPECT_FALSE(unsupported.IsRecording()) << "an unsupported recorder never records";
}
