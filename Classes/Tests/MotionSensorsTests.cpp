// Accelerometer samples from the sensor's own thread into the acceleration
// list, its per-frame bounds, the orientation corrections and the motion report.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Classes/AccelerationInput.h"
#include "Classes/MotionSensors.h"
#include "Classes/TouchInput.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Platform/Motion/MotionManager.h"
#include "Platform/Motion/ScriptedAccelerometer.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
// Feeds accelerometer samples into the shell's acceleration list and checks the list's bounds, the
// orientation corrections and the starting and stopping of the sensor. Samples come either
// straight from AddAccelerationEvent or from a scripted accelerometer that a backend factory hands
// to the motion manager. On the second way they pass through a queue, so a test waits for it
// before it reads the latest value. The input state is shared by the whole process, so both
// fixtures reset it before and after their tests.
class AccelerationTest : public ::testing::Test
{
protected:
    AccelerationTest() { shellinputtest::ResetShellInput(640, 960); }
    ~AccelerationTest() override { shellinputtest::ResetShellInput(0, 0); }
};

TEST_F(AccelerationTest, AFrameKeeps120SamplesButAlwaysTheLatest)
{
    // The samples carry x 0 to 124 within one input frame: the list keeps the first 120 (x 0 to
    // 119), and the last five change only the latest value, which ends at 124.
    for (int index = 0; index < 125; ++index)
        AddAccelerationEvent(static_cast<float>(index), 0.0f, -1.0f, 10.0 + 0.01 * index);
    std::vector<AccelerationEvent> events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), 120u);
    EXPECT_EQ(events[0].deltaTime, 0.0f) << "no sample before the first";
    EXPECT_NEAR(events[1].deltaTime, 0.01f, 1e-6f);
    EXPECT_EQ(events[119].x, 119.0f);
    EXPECT_EQ(GetLatestAcceleration().x, 124.0f);

    // The next input frame's first sample empties the list, its time measured from the last one.
    TouchInput::ProcessInputFrame();
    AddAccelerationEvent(1.0f, 2.0f, 3.0f, 11.5);
    events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), 1u);
    // The sample before this one came at 10.0 + 0.01 * 124 = 11.24, so the difference is 0.26.
    // That sample had found no room in the list, so its time must be remembered apart from the
    // list.
    EXPECT_NEAR(events[0].deltaTime, 11.5 - (10.0 + 0.01 * 124), 1e-5);
    ClearAccelerationEvents();
    EXPECT_TRUE(GetAccelerationEvents().empty());
    // Clearing resets the latest value too, whose y was 2 until here.
    EXPECT_EQ(GetLatestAcceleration().y, 0.0f);
}

TEST(MotionOrientation, ReadingsAndAttitudeTurnWithTheContentOrientation)
{
    const struct
    {
        // Orientation 0 must give the same results as 1, which changes nothing; 2 is a half turn
        // about z, 3 and 4 are quarter turns in opposite directions.
        int orientation;
        Vector3f corrected;
        Quaternionf attitude;
    } cases[] = {
        {1, Vector3f(1, 0, 5), Quaternionf(0, 0, 0, 1)},
        {2, Vector3f(-1, 0, 5), Quaternionf(0, 0, 1, 0)},
        {3, Vector3f(0, 1, 5), Quaternionf(0, 0, 0.70710677f, -0.70710677f)},
        {4, Vector3f(0, -1, 5), Quaternionf(0, 0, -0.70710677f, -0.70710677f)},
        {0, Vector3f(1, 0, 5), Quaternionf(0, 0, 0, 1)},
    };
    for (const auto& c : cases)
    {
        const Vector3f corrected = CorrectForOrientation(Vector3f(1, 0, 5), c.orientation);
        EXPECT_EQ(corrected.x, c.corrected.x) << c.orientation;
        EXPECT_EQ(corrected.y, c.corrected.y) << c.orientation;
        EXPECT_EQ(corrected.z, 5.0f) << c.orientation;
        EXPECT_EQ(CorrectAttitudeForOrientation(Quaternionf(0, 0, 0, 1), c.orientation), c.attitude) << c.orientation;
    }
    // A turned attitude is the Hamilton product with the orientation on the right.
    const Quaternionf tilted(0.5f, 0.5f, 0.5f, 0.5f);
    const Quaternionf product = CorrectAttitudeForOrientation(tilted, 2);
    // The identity used above cannot show the order of the factors. Here (0.5, 0.5, 0.5, 0.5)
    // times (0, 0, 1, 0) gives x 0.5 and y -0.5; with the factors swapped, these two signs would
    // be exchanged.
    EXPECT_EQ(product, Quaternionf(0.5f, -0.5f, 0.5f, -0.5f));
}

class MotionSensorsTest : public ::testing::Test
{
protected:
    MotionSensorsTest()
    {
        shellinputtest::ResetShellInput(640, 960);
        m_Accelerometer = std::make_shared<motion::ScriptedAccelerometer>();
        // The lambda reads m_Accelerometer when the factory is called, so a test may put another
        // accelerometer there before it starts the sensors.
        motion::MotionManager::SetBackendFactory([this] { return m_Accelerometer; });
    }
    ~MotionSensorsTest() override
    {
        // Runs also after tests that stopped the sensors themselves or never started them. The
        // factory is taken away next because it holds this fixture's pointer.
        StopMotionSensors();
        motion::MotionManager::SetBackendFactory(nullptr);
        shellinputtest::ResetShellInput(0, 0);
    }

    std::shared_ptr<motion::ScriptedAccelerometer> m_Accelerometer;
};

TEST_F(MotionSensorsTest, SamplesFromTheSensorThreadReachTheListUnderItsLock)
{
    StartMotionSensors();
    ASSERT_TRUE(m_Accelerometer->IsStarted());
    // Without player settings the frequency is 60 per second.
    EXPECT_NEAR(m_Accelerometer->GetInterval(), 1.0 / 60.0, 1e-12);

    // 300 samples, far more than a frame's 120, all with the same reading, so the latest value is
    // known however the threads interleave.
    std::vector<motion::AccelerometerData> samples;
    for (int index = 0; index < 300; ++index)
        samples.push_back({1.0 + index / 60.0, 0.25f, -1.0f, 0.0f});
    m_Accelerometer->Script(samples);
    // The main thread keeps reading and ending frames while the samples come in.
    for (int frame = 0; frame < 50; ++frame)
    {
        EXPECT_LE(GetAccelerationEvents().size(), 120u);
        TouchInput::ProcessInputFrame();
    }
    // The order of the two waits matters: the queue may be idle for a moment while samples are
    // still to come, so it is asked only once the last one has been delivered.
    ASSERT_TRUE(m_Accelerometer->WaitUntilDelivered(10.0));
    ASSERT_TRUE(GetAccelerometerQueue()->WaitUntilIdle(10.0));
    const Vector3f latest = GetLatestAcceleration();
    EXPECT_EQ(latest.x, 0.25f) << "no orientation known: unchanged";
    EXPECT_EQ(latest.y, -1.0f);

    StopMotionSensors();
    EXPECT_FALSE(m_Accelerometer->IsStarted());
    EXPECT_EQ(GetMotionManager(), nullptr);
}

TEST_F(MotionSensorsTest, TheSettingsFrequencyPacesTheSensorAndZeroStartsNothing)
{
    shellinputtest::PlayerSettingsScope settings;
    settings.Settings().accelerometerFrequency = 50;
    StartMotionSensors();
    EXPECT_TRUE(m_Accelerometer->IsStarted());
    EXPECT_NEAR(m_Accelerometer->GetInterval(), 0.02, 1e-12);
    StopMotionSensors();

    settings.Settings().accelerometerFrequency = 0;
    // A fresh accelerometer, so that its started flag tells of the second start alone.
    m_Accelerometer = std::make_shared<motion::ScriptedAccelerometer>();
    StartMotionSensors();
    // The manager exists even at frequency 0; only the accelerometer updates are left out.
    ASSERT_NE(GetMotionManager(), nullptr);
    EXPECT_FALSE(GetMotionManager()->IsAccelerometerActive());
    EXPECT_FALSE(m_Accelerometer->IsStarted());
}

TEST_F(MotionSensorsTest, NoUpdatesStartWithoutAnAccelerometer)
{
    m_Accelerometer = std::make_shared<motion::ScriptedAccelerometer>(false);
    StartMotionSensors();
    ASSERT_NE(GetMotionManager(), nullptr);
    EXPECT_FALSE(GetMotionManager()->IsAccelerometerActive());
    EXPECT_FALSE(m_Accelerometer->IsStarted());
}

TEST_F(MotionSensorsTest, TheMotionReportIsAtRestWithTheIdentityAttitude)
{
    // Values other than rest are set first, so the zeros and the identity below can only come from
    // ReportMotionState replacing them.
    SetGravity(Vector3f(1, 2, 3));
    SetAttitude(Quaternionf(1, 0, 0, 0));
    ReportMotionState();
    const MotionState& state = GetMotionState();
    EXPECT_EQ(state.gravity.x, 0.0f);
    EXPECT_EQ(state.gravity.z, 0.0f);
    EXPECT_EQ(state.attitude, Quaternionf(0, 0, 0, 1)) << "no view: portrait";
}
}  // namespace
