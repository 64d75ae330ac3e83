/*
 * Drives a time manager with a fake wall clock and checks its clocks, time scale, level loads,
 * fixed-delta mode and stored values. Frame moves g_Now, calls Update and then drains
 * StepFixedTime, as a player loop would. A new manager measures the wall clock only from its third
 * frame on: the first moves nothing and the second adds one default step, which is why several
 * tests open with two Frame(0.0) calls.
 */
#include <gtest/gtest.h>

#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Settings/Tests/SettingsTestSupport.h"

using namespace settingstest;

namespace timemanagertests_detail
{
double g_Now = 100.0;

class TimeManagerTest : public SettingsTest
{
protected:
    TimeManagerTest()
    {
        g_Now = 100.0;
        // The fake clock must be installed before the manager is built, because the constructor's
        // reset reads its start time from it.
        SetTimeManagerClock([] { return g_Now; });
        m_Time.reset(new ManagerGuard<TimeManager>());
    }
    ~TimeManagerTest() override
    {
        // The manager goes while the fake clock is still in place; the null below then restores
        // the system clock.
        m_Time.reset();
        SetTimeManagerClock(nullptr);
    }

    TimeManager& Time() { return **m_Time; }

    // Runs the frame after the given wall-clock time and every due fixed step; returns the step count.
    int Frame(double seconds)
    {
        g_Now += seconds;
        Time().Update();
        int steps = 0;
        // The call that returns false also makes the frame clock active again, so getters used
        // after Frame read frame time.
        while (Time().StepFixedTime())
            ++steps;
        return steps;
    }

    std::unique_ptr<ManagerGuard<TimeManager>> m_Time;
};
}  // namespace timemanagertests_detail

using namespace timemanagertests_detail;

TEST_F(TimeManagerTest, FramesAfterAResetAdvanceByNothingThenOneDefaultStep)
{
    // With scale 2 the default step of 0.02 moves the clock by 0.04, both on the second frame and
    // after the pause.
    Time().SetTimeScale(2.0f);
    Frame(0.5);
    EXPECT_EQ(Time().GetCurTime(), 0.0);
    EXPECT_EQ(Time().GetFrameCount(), 1);
    Frame(0.5);
    EXPECT_FLOAT_EQ(static_cast<float>(Time().GetCurTime()), 0.04f);
    // A pause of ten seconds: the next frame advances by one default step, not by the pause.
    Time().SetPauseChanged();
    Frame(10.0);
    EXPECT_FLOAT_EQ(static_cast<float>(Time().GetCurTime()), 0.08f);
    Frame(0.05);
    EXPECT_NEAR(Time().GetDeltaTime(), 0.1f, 1e-5f);
    // The previous frame had an unscaled delta of 11.05, since default-step frames leave unscaled
    // time alone. This one gives 0.05, and the total is 0.5 + 0.5 + 10 + 0.05 + 0.05 = 11.1.
    Frame(0.05);
    EXPECT_NEAR(Time().GetUnscaledDeltaTime(), 0.05, 1e-9);
    EXPECT_NEAR(Time().GetUnscaledTime(), 11.1, 1e-9);
}

TEST_F(TimeManagerTest, AFrameIsClampedToTheMaximumStepAndTheFixedStepsCatchUp)
{
    Time().SetMaximumDeltaTime(0.1f);
    Frame(0.0);
    Frame(0.0);
    // The one-second frame is cut to 0.1, taking the frame clock from 0.02 to 0.12; five steps of
    // 0.02 bring the fixed clock along the same way.
    EXPECT_EQ(Frame(1.0), 5);
    EXPECT_NEAR(Time().GetCurTime(), 0.12, 1e-6);
    EXPECT_NEAR(Time().GetFixedTime().curFrameTime, 0.12, 1e-6);
    EXPECT_NEAR(Time().GetDeltaTime(), 0.1f, 1e-6f);
    EXPECT_FALSE(Time().IsUsingFixedTimeStep());
}

TEST_F(TimeManagerTest, TheFirstFixedStepAfterAResetRunsOnceWithoutMovingTheClock)
{
    // No frame has run, so a step to 0.02 is not due at frame time 0; the after-reset flag alone
    // grants this one.
    EXPECT_TRUE(Time().StepFixedTime());
    EXPECT_TRUE(Time().IsUsingFixedTimeStep());
    EXPECT_EQ(Time().GetFixedTime().curFrameTime, 0.0);
    EXPECT_FLOAT_EQ(Time().GetDeltaTime(), 0.02f);  // the active clock is the fixed one
    EXPECT_FALSE(Time().StepFixedTime());
    EXPECT_FALSE(Time().IsUsingFixedTimeStep());
    EXPECT_EQ(Frame(0.0), 0);
    EXPECT_EQ(Frame(0.0), 1);  // one default step is due
}

TEST_F(TimeManagerTest, ATimeScaleOfZeroStopsFrameAndFixedTime)
{
    Time().SetTimeScale(0.0f);
    // The one step is the free one after a reset. With the frame clock held at 0, the fixed step
    // to 0.02 does not fall due.
    EXPECT_EQ(Frame(0.0), 1);
    EXPECT_EQ(Frame(0.5), 0);
    EXPECT_EQ(Frame(1.0), 0);
    EXPECT_EQ(Time().GetCurTime(), 0.0);
}

TEST_F(TimeManagerTest, TimeScaleOutsideTheRangeIsRefused)
{
    // The upper bound itself is accepted. A refused value leaves the previous scale in place
    // instead of being clamped, unlike a value read from storage.
    Time().SetTimeScale(100.0f);
    EXPECT_EQ(Time().GetTimeScale(), 100.0f);
    for (float refused : {100.5f, -0.1f})
    {
        m_Log.Clear();
        Time().SetTimeScale(refused);
        EXPECT_EQ(Time().GetTimeScale(), 100.0f);
        EXPECT_TRUE(m_Log.Contains("Time.timeScale is out of range. Needs to be between 0 and 100."));
    }
}

TEST_F(TimeManagerTest, SmoothedDeltaStartsAtTheFirstMeasuredDelta)
{
    Frame(0.0);
    Frame(0.0);
    // The default-step frame left the weight at 0, so it becomes 0.2 here, the new delta's share
    // is 0.2 / 0.2 = 1 and the smoothed delta equals the measured one.
    Frame(0.05);
    EXPECT_NEAR(Time().GetSmoothDeltaTime(), 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(Time().GetFrameTime().smoothingWeight, 0.2f);
    Frame(0.1);
    // 0.2 * 0.8 + 0.2 = 0.36. The new delta counts for 0.2 / 0.36, about 0.56, which gives a
    // smoothed delta of about 0.078.
    EXPECT_FLOAT_EQ(Time().GetFrameTime().smoothingWeight, 0.36f);
    EXPECT_NEAR(Time().GetSmoothDeltaTime(), 0.05f * (1 - 0.2f / 0.36f) + 0.1f * 0.2f / 0.36f, 1e-6f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(Time().GetFrameTime().smoothingWeight, 0.488f);
}

TEST_F(TimeManagerTest, LevelLoadRestartsLevelTimeAndHoldsTheNextFrame)
{
    Frame(0.0);
    Frame(0.0);
    Frame(0.25);
    const double before = Time().GetCurTime();
    Time().DidLoadLevel();
    EXPECT_EQ(Time().GetTimeSinceLevelLoad(), 0.0);
    // The load set both first-frame flags: this frame stays at 0.27 and the next adds 0.02, not
    // the 0.5 seconds that passed. Real time still counts all 0.75.
    Frame(0.25);
    EXPECT_EQ(Time().GetCurTime(), before);
    Frame(0.25);
    EXPECT_FLOAT_EQ(static_cast<float>(Time().GetTimeSinceLevelLoad()), 0.02f);
    EXPECT_NEAR(Time().GetRealtimeSinceStartup(), 0.75, 1e-9);
}

TEST_F(TimeManagerTest, FixedDeltaModeAdvancesEveryFrameByExactlyTheStep)
{
    static const char* const kArguments[] = {"player", "-fixedDeltaTime", "0.05"};
    InitializeCommandLine(3, kArguments);
    // The option is read in the constructor, so the command line can be cleared as soon as the
    // manager exists.
    ManagerGuard<TimeManager> fromCommandLine;
    InitializeCommandLine(0, nullptr);
    EXPECT_TRUE(fromCommandLine->IsFixedDeltaMode());
    EXPECT_DOUBLE_EQ(fromCommandLine->GetFixedDeltaStep(), 0.05);

    Time().SetFixedDeltaMode(true, 0.05);
    Time().SetTimeScale(0.5f);
    // The first frame moves no time, and its free fixed step is left out of the count below.
    Frame(3.0);
    EXPECT_EQ(Time().GetCurTime(), 0.0);
    // The three calls may be evaluated in any order; each advances by the same step, so the sum
    // does not change.
    int steps = Frame(7.0) + Frame(0.0) + Frame(1.5);
    steps += Frame(0.001);
    // Four frames of 0.025 game seconds each, whatever the wall clock did.
    EXPECT_NEAR(Time().GetCurTime(), 0.1, 1e-6);
    // The frames end at 0.025, 0.05, 0.075 and 0.1 and run 1, 1, 1 and 2 fixed steps.
    EXPECT_EQ(steps, 5);  // one per 0.02 of game time
    EXPECT_NEAR(Time().GetUnscaledTime(), 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(Time().GetUnscaledDeltaTime(), 0.05);
    EXPECT_NEAR(Time().GetRealtimeSinceStartup(), 0.2, 1e-9) << "real time too is the steps";

    // Without a value the fixed timestep is the frame step.
    static const char* const kBare[] = {"player", "-FIXEDDELTATIME"};
    InitializeCommandLine(2, kBare);
    ManagerGuard<TimeManager> bare;
    static const char* const kBad[] = {"player", "-fixedDeltaTime", "fast"};
    InitializeCommandLine(3, kBad);
    ManagerGuard<TimeManager> bad;
    InitializeCommandLine(0, nullptr);
    // Both managers hold a step of -1, which falls back to the float fixed timestep; hence the
    // comparison with 0.02f widened to double.
    EXPECT_DOUBLE_EQ(bare->GetFixedDeltaStep(), static_cast<double>(0.02f));
    EXPECT_TRUE(bad->IsFixedDeltaMode());
    EXPECT_DOUBLE_EQ(bad->GetFixedDeltaStep(), static_cast<double>(0.02f));
    EXPECT_TRUE(m_Log.Contains("-fixedDeltaTime needs a step above 0"));
}

TEST_F(TimeManagerTest, StoredValuesRoundTripAndOutOfRangeOnesAreClamped)
{
    Time().SetFixedDeltaTime(0.05f);
    Time().SetMaximumDeltaTime(0.5f);
    Time().SetTimeScale(2.0f);
    const std::vector<uint8_t> bytes = WriteObject(Time());
    // Three floats of four bytes; the clocks and counters are not stored.
    ASSERT_EQ(bytes.size(), 12u);
    ManagerGuard<TimeManager> copy;
    ReadObject(*copy, bytes);
    // The inverse is not stored either; awake rebuilds it as 1 / 0.05 = 20.
    copy->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_FLOAT_EQ(copy->GetFixedDeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(copy->GetFixedTime().invDeltaTime, 20.0f);
    EXPECT_FLOAT_EQ(copy->GetMaximumDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(copy->GetTimeScale(), 2.0f);
    EXPECT_EQ(m_Log.Count(), 0u);

    struct Case
    {
        float fixed, maximum, scale;
        float expectedFixed, expectedMaximum, expectedScale;
        int warnings;
    };
    // The fixed step is corrected before the maximum is compared with it: in the first case 20
    // becomes 10, then 0.5 is raised to 10, hence two warnings.
    const Case cases[] = {
        {20.0f, 0.5f, 1.0f, 10.0f, 10.0f, 1.0f, 2},
        {0.0f, 0.3f, 1.0f, 0.0001f, 0.3f, 1.0f, 1},
        {0.02f, 0.01f, 150.0f, 0.02f, 0.02f, 100.0f, 2},
        {0.02f, 0.3f, -1.0f, 0.02f, 0.3f, 0.0f, 1},
    };
    for (const Case& entry : cases)
    {
        m_Log.Clear();
        // Written by hand in the order of TimeManager::Transfer, because the setters would clamp
        // or refuse these values.
        const std::vector<uint8_t> stored = WriteStream([&](BinaryWriteTransfer& transfer) {
            transfer.Transfer(entry.fixed);
            transfer.Transfer(entry.maximum);
            transfer.Transfer(entry.scale);
        });
        ManagerGuard<TimeManager> loaded;
        // There is no awake call here: the read itself does the clamping.
        ReadObject(*loaded, stored);
        EXPECT_FLOAT_EQ(loaded->GetFixedDeltaTime(), entry.expectedFixed) << entry.fixed;
        EXPECT_FLOAT_EQ(loaded->GetMaximumDeltaTime(), entry.expectedMaximum) << entry.fixed;
        EXPECT_FLOAT_EQ(loaded->GetTimeScale(), entry.expectedScale) << entry.fixed;
        EXPECT_EQ(m_Log.CountContaining("TimeManager: stored"), static_cast<size_t>(entry.warnings)) << entry.fixed;
    }

    const TypeTree tree = GenerateTree(Time());
    ASSERT_EQ(tree.m_Children.size(), 3u);
    EXPECT_EQ(tree.m_Children[0]->m_Name, "Fixed Timestep");
    EXPECT_EQ(tree.m_Children[1]->m_Name, "Maximum Allowed Timestep");
    EXPECT_EQ(tree.m_Children[2]->m_Name, "m_TimeScale");
    for (const TypeTree* child : tree.m_Children)
    {
        EXPECT_EQ(child->m_MetaFlag, 0x800);
        EXPECT_EQ(child->m_ByteSize, 4);
    }
}

TEST_F(TimeManagerTest, TheContextsManagerIsTheGameClock)
{
    SetManagerInContext(ManagerContext::kTimeManager, &Time());
    EXPECT_EQ(GetTimeManager(), &Time());
    Frame(0.0);
    Frame(0.0);
    // The count includes the first frame, though it moved no time.
    EXPECT_EQ(GetCurrentFrameCount(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(GetCurrentGameTime()), 0.02f);
    m_Time.reset();
    // The destroyed manager left its slot.
    EXPECT_EQ(GetTimeManager(), nullptr);
    // Without a manager in the context the game clock answers 0.
    EXPECT_EQ(GetCurrentGameTime(), 0.0);
}
