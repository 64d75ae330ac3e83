#pragma once
// The shell's side of the location service: the delegate that writes location
// fixes and compass headings into the process's location state, with headings
// turned to the main view's content orientation, and keeps the status of both
// services. Nothing in the player starts a location source; a plug-in (or a
// test) attaches the delegate to one. Main thread.

#include "Platform/Location/LocationSource.h"

struct LocationRecord
{
    double timestamp = 0.0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
};

struct HeadingRecord
{
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    float headingAccuracy = 0.0f;
    float rawX = 0.0f;
    float rawY = 0.0f;
    float rawZ = 0.0f;
    double timestamp = 0.0;
};

struct LocationServiceState
{
    enum Status
    {
        kStopped = 0,
        kRunning = 2,
        kFailed = 3,
    };
    int locationStatus = kStopped;
    int headingStatus = kStopped;
    float desiredAccuracy = 1000.0f;
    float distanceFilter = 500.0f;
    LocationRecord location;
    HeadingRecord heading;
};

LocationServiceState& GetLocationServiceState();
// Back to the start-up values (tests).
void ResetLocationServiceState();

// The heading h turned by the content orientation o: fmod(h + 360 + offset, 360) in 32-bit floats,
// with offset -180, -270 or -90 for orientations 2, 3 and 4.
float CorrectHeadingForOrientation(float heading, int orientation);

class LocationServiceDelegate : public location::LocationDelegate
{
public:
    typedef int (*OrientationSource)();
    // The content orientation is read from the main view unless a source is given.
    explicit LocationServiceDelegate(OrientationSource orientation = nullptr);

    void DidUpdateToLocation(const location::Location& location, const location::Location& previous) override;
    void DidUpdateHeading(const location::Heading& heading) override;
    // Never: the platform shows no calibration screen.
    bool ShouldDisplayHeadingCalibration() override { return false; }
    void DidFailWithError(int errorCode) override;

private:
    OrientationSource m_Orientation;
};
