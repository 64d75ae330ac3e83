#pragma once
// A source of location fixes and compass headings, and the delegate it tells.
// No device here reports a position, so the source is scripted: tests (or a
// later service) hand it fixes, headings and failures, and it passes each one
// to its delegate at once, on the calling thread.

namespace location
{
struct Location
{
    // Seconds since 1970.
    double timestamp = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    double horizontalAccuracy = 0.0;
    double verticalAccuracy = 0.0;
};

struct Heading
{
    // Degrees; a true heading of -1 means none is known.
    double magneticHeading = 0.0;
    double trueHeading = 0.0;
    double headingAccuracy = 0.0;
    // Raw geomagnetic field.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class LocationDelegate
{
public:
    virtual ~LocationDelegate() = default;
    virtual void DidUpdateToLocation(const Location& location, const Location& previous) = 0;
    virtual void DidUpdateHeading(const Heading& heading) = 0;
    // Whether the source should ask the user to calibrate the compass.
    virtual bool ShouldDisplayHeadingCalibration() = 0;
    virtual void DidFailWithError(int errorCode) = 0;
};

class ScriptedLocationSource
{
public:
    // Not owned; null tells nobody.
    void SetDelegate(LocationDelegate* delegate) { m_Delegate = delegate; }
    LocationDelegate* GetDelegate() const { return m_Delegate; }

    void DeliverFix(const Location& location);
    void DeliverHeading(const Heading& heading);
    void DeliverFailure(int errorCode);
    // Asks the delegate; false without one.
    bool AskForCalibration();

private:
    LocationDelegate* m_Delegate = nullptr;
    Location m_Previous;
};
}  // namespace location
