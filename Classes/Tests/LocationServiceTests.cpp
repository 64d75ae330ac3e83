// Location fixes and headings through the scripted source into the location
// state, turned to the content orientation.

#include <gtest/gtest.h>

#include "Classes/LocationService.h"

namespace locationtests
{
int g_Orientation = 1;
int TestOrientation() { return g_Orientation; }

class LocationServiceTest : public ::testing::Test
{
protected:
    LocationServiceTest() : m_Delegate(&TestOrientation)
    {
        ResetLocationServiceState();
        m_Source.SetDelegate(&m_Delegate);
    }
    ~LocationServiceTest() override { ResetLocationServiceState(); }

    void Heading(double magnetic, double trueHeading, int orientation)
    {
        g_Orientation = orientation;
        location::Heading heading;
        heading.magneticHeading = magnetic;
        heading.trueHeading = trueHeading;
        heading.x = 1.0;
        heading.y = 2.0;
        heading.z = 3.0;
        heading.timestamp = 1700000000.5;
        m_Source.DeliverHeading(heading);
    }

    LocationServiceDelegate m_Delegate;
    location::ScriptedLocationSource m_Source;
};

TEST_F(LocationServiceTest, HeadingsTurnWithTheContentOrientation)
{
    const struct
    {
        int orientation;
        float magnetic;
        float rawX;
        float rawY;
    } cases[] = {{1, 10.0f, 1.0f, 2.0f}, {2, 190.0f, -1.0f, -2.0f}, {3, 100.0f, -2.0f, 1.0f}, {4, 280.0f, 2.0f, -1.0f}};
    for (const auto& c : cases)
    {
        Heading(10.0, 0.0, c.orientation);
        const HeadingRecord& record = GetLocationServiceState().heading;
        EXPECT_FLOAT_EQ(record.magneticHeading, c.magnetic) << c.orientation;
        EXPECT_FLOAT_EQ(record.rawX, c.rawX) << c.orientation;
        EXPECT_FLOAT_EQ(record.rawY, c.rawY) << c.orientation;
        EXPECT_FLOAT_EQ(record.rawZ, 3.0f);
    }
    EXPECT_EQ(GetLocationServiceState().headingStatus, LocationServiceState::kRunning);
    Heading(0.0, -1.0, 1);
    EXPECT_FLOAT_EQ(GetLocationServiceState().heading.trueHeading, 359.0f);
    Heading(0.0, -1.0, 3);
    EXPECT_FLOAT_EQ(GetLocationServiceState().heading.trueHeading, 89.0f);
    EXPECT_DOUBLE_EQ(GetLocationServiceState().heading.timestamp, 1700000000.5);
}

TEST_F(LocationServiceTest, FixesAreStoredAndAFailureKeepsTheRecords)
{
    EXPECT_EQ(GetLocationServiceState().locationStatus, LocationServiceState::kStopped);
    EXPECT_FLOAT_EQ(GetLocationServiceState().desiredAccuracy, 1000.0f);
    EXPECT_FLOAT_EQ(GetLocationServiceState().distanceFilter, 500.0f);
    location::Location fix;
    fix.timestamp = 1600000000.25;
    fix.latitude = 59.437;
    fix.longitude = 24.7536;
    fix.altitude = 12.5;
    fix.horizontalAccuracy = 5.0;
    fix.verticalAccuracy = 8.0;
    m_Source.DeliverFix(fix);
    Heading(45.0, 50.0, 1);
    const LocationServiceState& state = GetLocationServiceState();
    EXPECT_EQ(state.locationStatus, LocationServiceState::kRunning);
    EXPECT_FLOAT_EQ(state.location.latitude, 59.437f);
    EXPECT_FLOAT_EQ(state.location.verticalAccuracy, 8.0f);
    EXPECT_DOUBLE_EQ(state.location.timestamp, 1600000000.25);

    m_Source.DeliverFailure(1);
    EXPECT_EQ(state.locationStatus, LocationServiceState::kFailed);
    EXPECT_EQ(state.headingStatus, LocationServiceState::kFailed);
    EXPECT_FLOAT_EQ(state.location.longitude, 24.7536f);
    EXPECT_FLOAT_EQ(state.heading.magneticHeading, 45.0f);
    EXPECT_FALSE(m_Source.AskForCalibration());
}
}  // namespace
