/*
 * Runs the player loop frame by frame on a test clock and checks the order of its steps, its
 * handling of time and a lost device, and its input and event bookkeeping. The recording services
 * and hooks write every call into one shared event list, which a test clears, fills with a frame
 * and compares. A single probe, number 1, gives tests a way to run code in the middle of a frame
 * through its update callback. Clock, screen state, target frame rate and device are shared, so
 * tests that change them work on state the next frame reads.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/GUIEventQueue.h"

using namespace playertest;

namespace playerlooptests_detail
{
class PlayerLoopTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        CompileDataFolder(R"({"mainData": {"objects": [)" + GlobalManagerObjects() + R"(],
            "gameObjects": [{"name": "Probe",
                             "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 1}}]}]}})");
        ASSERT_TRUE(StartPlayer());
        InstallRecordingHooks();
        // Past the frames that follow a time reset.
        RunFrames(3);
        // Start-up and the warm-up frames recorded events too. Tests that count events without
        // running a frame rely on this empty list.
        Events().clear();
    }

    // The events of one frame that took the given time.
    std::vector<std::string> RunOneFrame(double seconds)
    {
        // The time has to advance before the loop runs, as the frame measures its length from the
        // clock. The list is copied on return, so a later frame does not change a result already
        // taken.
        Events().clear();
        AdvanceTestClock(seconds);
        EXPECT_TRUE(PlayerLoop());
        return Events();
    }

    // Read from what the device noted at the present, because the frame timings are zero again
    // when PlayerLoop returns. At least one frame must have been presented.
    int LastFixedStepCount() const { return m_Services.device.presentedFixedStepCounts.back(); }
};

std::vector<std::string> FixedStepEvents(bool first)
{
    std::vector<std::string> events;
    // The physics pre-step belongs to the frame's first fixed step only; the others start directly
    // with audio.
    if (first)
        events.push_back("Hook.FixedStepPhysicsPreStep");
    for (const char* event : {"Audio.FixedUpdate", "1.FixedUpdate", "Hook.FixedStepAnimator", "Hook.FixedStepAnimation",
                              "Hook.FixedStepPhysics", "Hook.FixedStepPhysics2D", "Hook.FixedStepAnimatorEnd"})
        events.push_back(event);
    return events;
}
}  // namespace playerlooptests_detail

using namespace playerlooptests_detail;

TEST_F(PlayerLoopTest, AFrameRunsItsStepsInTheLoopOrder)
{
    // Off unless a test asks for it; with it the probe's Update and LateUpdate calls appear in the
    // event list.
    ProbeBehaviour::s_RecordUpdates = true;
    const std::vector<std::string> events = RunOneFrame(0.045);
    const int steps = LastFixedStepCount();
    // Asserted before the expected list is built, so that a different number of steps shows up as
    // a number and not as a long list mismatch.
    ASSERT_EQ(steps, 2);

    std::vector<std::string> expected = {
        "UpdateProceduralMaterials", "Hook.TimeUpdated", "NotifyInvisible", "ReleaseStaleTemporaryRenderTextures(15)",
        "FreeStaleGUIStates", "CollectUnusedTextMeshes", "Hook.CanvasFrameStart", "ProcessDeferredPlatformEvents"};
    // With two steps the fixed block appears twice, between the platform events and the frame's
    // physics, and only the first has the pre-step.
    for (int step = 0; step < steps; ++step)
        for (const std::string& event : FixedStepEvents(step == 0))
            expected.push_back(event);
    for (const char* event :
         {"Hook.FramePhysics", "Hook.FramePhysics2D", "DoGUIPass", "Hook.NavMeshUpdate", "1.Update",
          "Hook.UpdateAnimator", "Hook.FixedStepAnimation", "Hook.UpdateAnimatorEnd", "BeginUpdateAll",
          "1.LateUpdate", "Audio.Update", "UpdateAllEmitters", "Hook.PreRenderPhysics", "EndUpdateAll",
          "UpdateRendererRegistrations", "UpdateAllSkinnedMeshes", "ProcessSendMessageQueue",
          "Audio.UpdateVideoTextures", "Hook.CanvasPrepare", "Hook.CanvasWillRender", "Hook.CanvasRender",
          "Hook.CanvasRenderOverlay", "BeginFrame", "RenderOffscreenCameras", "RenderOnscreenCameras",
          "Hook.CanvasRenderWithView", "Repaint", "Device.EndFrame", "PresentToScreen", "ClearIntermediateRenderers",
          "ClearEventQueue", "AdvanceFontFrame", "ApplyFallbacks", "ProcessGameCenterCallbacks", "ResetFrameStats"})
        expected.push_back(event);
    EXPECT_EQ(events, expected);
}

TEST_F(PlayerLoopTest, FrameTimingsReachThePresentAndAreZeroedAfterIt)
{
    RunOneFrame(0.045);
    EXPECT_EQ(LastFixedStepCount(), 2);
    const FrameTimings& timings = GetFrameTimings();
    // The device saw two steps at the present, yet the count is 0 here, so the reset comes after
    // the present.
    EXPECT_EQ(timings.fixedStepCount, 0);
    EXPECT_EQ(timings.behaviourTicks, 0u);
    // The render span lands after the present.
    EXPECT_GT(timings.renderTicks, 0u);
    EXPECT_FALSE(GetPlayerState().frameRenderedNotPresented);
    EXPECT_TRUE(GetPlayerState().presentedOnce);
}

TEST_F(PlayerLoopTest, ZeroTimeScaleRunsTheZeroScaleHookAndNoFixedStep)
{
    GetTimeManager()->SetTimeScale(0.0f);
    // The first frame after the change is run and its events dropped; only the second is judged.
    RunOneFrame(0.02);
    const std::vector<std::string> events = RunOneFrame(0.05);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Hook.TimeScaleZeroPhysics"), 1);
    EXPECT_EQ(LastFixedStepCount(), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Hook.FixedStepPhysics"), 0);
}

TEST_F(PlayerLoopTest, AFrameAfterALongStallRunsOnlyTheStepsThatFitTheMaximumTimestep)
{
    TimeManager& time = *GetTimeManager();
    RunOneFrame(5.0);
    // The quotient is cut to a whole number, and one more step is allowed for time carried over
    // from earlier frames. A maximum of 0.33 and a step of 0.02, for instance, give 16 + 1 = 17,
    // far below the 250 steps that 5 seconds would need.
    const int bound = static_cast<int>(time.GetMaximumDeltaTime() / time.GetFixedDeltaTime()) + 1;
    EXPECT_GT(LastFixedStepCount(), 1);
    EXPECT_LE(LastFixedStepCount(), bound);
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsTheFrameUnlessItCanBeRestored)
{
    m_Services.device.valid = false;
    m_Services.device.restorable = false;
    // Set by hand so that the check below proves that a skipped frame clears it.
    GetPlayerState().frameRenderedNotPresented = true;
    Events().clear();
    // RunOneFrame expects PlayerLoop to return true, so the refused frame is run by hand.
    AdvanceTestClock(0.02);
    EXPECT_FALSE(PlayerLoop());
    EXPECT_EQ(Events(), std::vector<std::string>{"HandleInvalidState"});
    EXPECT_TRUE(m_Log.Contains("Skipped frame because GfxDevice is in invalid state (device lost)"));
    EXPECT_FALSE(GetPlayerState().frameRenderedNotPresented);
    // The early exit has to clear this flag as well, or the next call would look like a recursive
    // one.
    EXPECT_FALSE(GetPlayerState().inPlayerLoop);

    // The device is still invalid, but can now be restored: the frame begins with the same
    // recovery call and then runs in full, with one update.
    m_Services.device.restorable = true;
    const int updates = ProbeBehaviour::UpdateCounts()[1];
    const std::vector<std::string> events = RunOneFrame(0.02);
    EXPECT_EQ(events.front(), "HandleInvalidState");
    EXPECT_EQ(ProbeBehaviour::UpdateCounts()[1], updates + 1);
}

TEST_F(PlayerLoopTest, ADeviceLostWhileRenderingSkipsTheDrawingButNotTheRestOfTheFrame)
{
    // Valid at the frame's start, lost when rendering begins.
    ProbeBehaviour::s_DuringUpdate = [](ProbeBehaviour&) {
        // The callback captures nothing, so it reaches the recording device through the global
        // slot.
        static_cast<RecordingDevice*>(GetGfxDevice())->valid = false;
        static_cast<RecordingDevice*>(GetGfxDevice())->restorable = false;
    };
    const std::vector<std::string> events = RunOneFrame(0.02);
    EXPECT_TRUE(m_Log.Contains("Skipped rendering frame because GfxDevice is in invalid state (device lost)"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "RenderOnscreenCameras"), 0);
    // The present and the steps after it still run, so the frame ends with its normal last event.
    EXPECT_EQ(std::count(events.begin(), events.end(), "PresentToScreen"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "UpdateAllSkinnedMeshes"), 0);
    EXPECT_EQ(events.back(), "ResetFrameStats");
}

TEST_F(PlayerLoopTest, APlayerLoopStartedFromInsideAFrameIsRefused)
{
    static int s_NestedResults = 0;
    // Static because the callback captures nothing, and reset because a static keeps its value if
    // the test is repeated in the same process.
    s_NestedResults = 0;
    ProbeBehaviour::s_DuringUpdate = [](ProbeBehaviour&) { s_NestedResults += PlayerLoop() ? 1 : 0; };
    RunOneFrame(0.02);
    // The nested call returns true although it is refused: it logs the error and runs no frame.
    EXPECT_EQ(s_NestedResults, 1);
    EXPECT_EQ(m_Log.CountContaining("PlayerLoop called recursively!"), 1u);
    // Three warm-up frames in SetUp plus this one make 4; a nested frame that really ran would
    // make it more.
    EXPECT_EQ(ProbeBehaviour::UpdateCounts()[1], 4);
    EXPECT_FALSE(GetPlayerState().inPlayerLoop);
}

TEST_F(PlayerLoopTest, ThePointerIsInsideTheScreenUpToItsEdges)
{
    GetShellScreenState().currentWidth = 100;
    GetShellScreenState().currentHeight = 50;
    struct Case
    {
        float x, y;
        bool inside;
    };
    // The screen is 100 by 50 and both limits count as inside: (0, 0) and (100, 50) are in, while
    // half a pixel beyond an edge is out.
    const Case cases[] = {{10, 10, true}, {0, 0, true}, {100, 50, true}, {-0.5f, 10, false}, {10, 50.5f, false}};
    for (const Case& c : cases)
    {
        GetInputManager()->SetMousePosition(Vector2f(c.x, c.y));
        UpdatePointerInsideScreen();
        EXPECT_EQ(GetScreenManager()->GetCursorInsideWindow(), c.inside) << c.x << "," << c.y;
    }
    // The screen state is global, so the defaults are put back for later tests.
    GetShellScreenState() = ShellScreenState();
}

TEST_F(PlayerLoopTest, TheTargetFrameRateGoesToTheShell)
{
    EXPECT_EQ(GetTargetFrameRate(), -1);
    SetTargetFrameRate(45);
    EXPECT_EQ(GetTargetFrameRate(), 45);
    EXPECT_EQ(CountEvents("FramerateChanged(45)"), 1u);
    // Back to -1, the value found at the start, as the target outlives this test.
    SetTargetFrameRate(-1);
}

TEST_F(PlayerLoopTest, FramesMoveTheInputAxesAndEndEachFramesKeyPresses)
{
    InputManager& input = *GetInputManager();
    const KeyCode right = KeyNameToCode("right");
    static bool s_DownDuringUpdate = false;
    ProbeBehaviour::s_DuringUpdate = [](ProbeBehaviour&) {
        // Sampled inside the frame, because the key-down state is already over when PlayerLoop
        // returns.
        s_DownDuringUpdate = GetInputManager()->GetKeyDown(KeyNameToCode("right"));
    };

    input.SetKeyState(right, true);
    RunOneFrame(0.02);
    EXPECT_TRUE(s_DownDuringUpdate);
    // The end of the frame clears the press itself but not the held state.
    EXPECT_FALSE(input.GetKeyDown(right));
    EXPECT_TRUE(input.GetKey(right));
    const float afterOneFrame = input.GetAxis("Horizontal");
    EXPECT_GT(afterOneFrame, 0.0f);

    RunOneFrame(0.02);
    EXPECT_FALSE(s_DownDuringUpdate);
    const float afterTwoFrames = input.GetAxis("Horizontal");
    // The axis climbs over several frames while the key is held, so one frame cannot have taken it
    // to its limit.
    EXPECT_GT(afterTwoFrames, afterOneFrame);

    // Released: gravity pulls the axis back.
    input.SetKeyState(right, false);
    RunOneFrame(0.02);
    EXPECT_LT(input.GetAxis("Horizontal"), afterTwoFrames);
    // The release was this frame's and ended with it.
    EXPECT_FALSE(input.GetKeyUp(right));
}

TEST_F(PlayerLoopTest, GUIEventsQueuedBeforeAFrameAreThereDuringItAndGoneAfterIt)
{
    // Starts at -1, so a callback that never ran cannot be mistaken for an empty queue.
    static int s_CountDuringUpdate = -1;
    ProbeBehaviour::s_DuringUpdate = [](ProbeBehaviour&) { s_CountDuringUpdate = GetGUIEventQueue().GetEventCount(); };
    InputEvent down;
    down.SetType(0);
    GetGUIEventQueue().QueueEvent(down);
    RunOneFrame(0.02);
    ProbeBehaviour::s_DuringUpdate = nullptr;
    EXPECT_EQ(s_CountDuringUpdate, 1);
    EXPECT_EQ(GetGUIEventQueue().GetEventCount(), 0);
}
