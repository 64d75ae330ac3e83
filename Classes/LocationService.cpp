#include "Classes/LocationService.h"

#include <cmath>

#include "Classes/ZelvoAppController.h"

LocationServiceState& GetLocationServiceState()
{
    static LocationServiceState state;
    return state;
}

void ResetLocationServiceState() { GetLocationServiceState() = LocationServiceState(); }

float CorrectHeadingForOrientation(float heading, int orientation)
{
    float offset = 0.0f;
    switch (orientation)
    {
    case 2: offset = -180.0f; break;
    case 3: offset = -270.0f; break;
    case 4: offset = -90.0f; break;
    default: break;
    }
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

LocationServiceDelegate::LocationServiceDelegate(OrientationSource orientation)
    : m_Orientation(orientation != nullptr ? orientation : &ZelvoCurrentOrientation)
{
}

void LocationServiceDelegate::DidUpdateToLocation(const location::Location& fix, const location::Location&)
{
    LocationServiceState& state = GetLocationServiceState();
    state.locationStatus = LocationServiceState::kRunning;
    LocationRecord& record = state.location;
    record.timestamp = fix.timestamp;
    record.latitude = static_cast<float>(fix.latitude);
    record.longitude = static_cast<float>(fix.longitude);
    record.altitude = static_cast<float>(fix.altitude);
    record.horizontalAccuracy = static_cast<float>(fix.horizontalAccuracy);
    record.verticalAccuracy = static_cast<float>(fix.verticalAccuracy);
}

void LocationServiceDelegate::DidUpdateHeading(const location::Heading& heading)
{
    LocationServiceState& state = GetLocationServiceState();
    state.headingStatus = LocationServiceState::kRunning;
    const int orientation = m_Orientation();
    float x = static_cast<float>(heading.x);
    float y = static_cast<float>(heading.y);
    switch (orientation)
    {
    case 2: x = -x; y = -y; break;
    case 3: { const float turned = x; x = -y; y = turned; break; }
    case 4: { const float turned = x; x = y; y = -turned; break; }
    default: break;
    }
    HeadingRecord& record = state.heading;
    record.rawX = x;
    record.rawY = y;
    record.rawZ = static_cast<float>(heading.z);
    record.magneticHeading = CorrectHeadingForOrientation(static_cast<float>(heading.magneticHeading), orientation);
    record.trueHeading = CorrectHeadingForOrientation(static_cast<float>(heading.trueHeading), orientation);
    record.timestamp = heading.timestamp;
}

void LocationServiceDelegate::DidFailWithError(int)
{
    LocationServiceState& state = GetLocationServiceState();
    state.locationStatus = LocationServiceState::kFailed;
    state.headingStatus = LocationServiceState::kFailed;
}
