/*
 * Drives the platform's location manager and acts as its delegate. Requests go down after levels,
 * filters and regions are converted to platform form; events come back through the Did methods,
 * which update m_coordinate and m_status where they apply and then call the parent's listeners.
 * Each event works on a copy of the listener list taken at its start. With no parent set, events
 * reach no listener, though position and status are still kept.
 */
#include "Quillon/source/pf/LocationManager.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Quillon/source/lang/Log.h"
#include "Quillon/source/pf/LocationImpl.h"

namespace pf {

namespace {

const char* const kLocationTag = "LocationManager";

}

// The pointer must not be null. The identifier becomes decimal text, 42 as "42", which toRegion
// parses when a crossing is reported.
location::CircularRegion LocationManager::toCLRegion(const Region* region)
{
    location::CircularRegion platform;
    platform.identifier = std::to_string(static_cast<long>(region->identifier));
    platform.latitude = region->center.latitude;
    platform.longitude = region->center.longitude;
    platform.radius = static_cast<double>(region->radius);
    return platform;
}

Region LocationManager::toRegion(const location::CircularRegion& region)
{
    // As a 32-bit number: values beyond the range stop at its ends.
    const long long value = std::strtoll(region.identifier.c_str(), nullptr, 10);
    // Clamping happens on the wide value, before narrowing: 5000000000 becomes 2147483647. Text
    // that does not start with a number reads as 0.
    const int32_t identifier = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int32_t>(value);
    Region converted;
    converted.identifier = identifier;
    converted.center = GeoCoordinate{region.latitude, region.longitude};
    // The fraction is cut off, not rounded: 150.9 metres become 150.
    converted.radius = static_cast<int32_t>(region.radius);
    return converted;
}

// Levels outside the known ones fall to the default, so 1 and 7 both give hundred metres.
double LocationManager::accuracyFor(int32_t level)
{
    switch (level)
    {
    case Location::Kilometer: return location::kAccuracyKilometer;
    case Location::Best: return location::kAccuracyBest;
    default: return location::kAccuracyHundredMeters;
    }
}

LocationManager::LocationManager() : m_locManager(new location::LocationManager())
{
    m_locManager->SetDesiredAccuracy(location::kAccuracyHundredMeters);
    m_locManager->SetDistanceFilter(100.0);
    m_locManager->SetDelegate(this);
    // The platform's last known position fills in until an update arrives. The status stays 0, so
    // a usable coordinate can go with status 0; without a last position the coordinate stays at
    // the empty value.
    if (const std::optional<location::Location> last = m_locManager->GetLastLocation())
        m_coordinate = GeoCoordinate{last->latitude, last->longitude};
}

// The common setup runs first with its defaults, and the caller's values then replace them. The
// parent is only stored here, not used: its listener list is not constructed yet at this point,
// because LocationImpl creates the manager first.
LocationManager::LocationManager(float distanceFilter, int32_t accuracyLevel, Location::LocationImpl* parent)
    : LocationManager()
{
    setAccuracy(accuracyLevel);
    setDistanceFilter(distanceFilter);
    m_parent = parent;
}

LocationManager::~LocationManager()
{
    // Members are destroyed after this body, so the platform manager outlives it briefly; clearing
    // the delegate keeps it from calling a half-destroyed object.
    m_locManager->SetDelegate(nullptr);
}

void LocationManager::startUpdating()
{
    m_locManager->StartUpdatingLocation();
}

void LocationManager::stopUpdating()
{
    // Only the status is reset; the last coordinate remains readable.
    m_status = 0;
    m_locManager->StopUpdatingLocation();
}

void LocationManager::setDistanceFilter(float metres)
{
    // Any comparison with not-a-number is false, so that value takes the no-filter branch along
    // with 0.5, while 1 and above pass through unchanged.
    m_locManager->SetDistanceFilter(metres >= 1.0f ? static_cast<double>(metres) : location::kDistanceFilterNone);
}

void LocationManager::setAccuracy(int32_t level)
{
    m_locManager->SetDesiredAccuracy(accuracyFor(level));
}

void LocationManager::startMonitoringForRegions(const std::vector<Region>& regions)
{
    // Regions from earlier calls are not stopped first. The accuracy is fixed at hundred metres
    // here, whatever setAccuracy chose for position updates. The logged number is how many were
    // asked for.
    for (const Region& region : regions)
        m_locManager->StartMonitoringForRegion(toCLRegion(&region), location::kAccuracyHundredMeters);
    lang::log::write(kLocationTag, lang::log::Info, "startMonitoringForRegions: number of regions to monitor: %zu",
                     regions.size());
}

void LocationManager::stopMonitoringAllRegions()
{
    // The loop runs over a local list, so stopping regions does not disturb the iteration.
    const std::vector<location::CircularRegion> regions = m_locManager->GetMonitoredRegions();
    for (const location::CircularRegion& region : regions)
        m_locManager->StopMonitoringForRegion(region.identifier);
    lang::log::write(kLocationTag, lang::log::Info, "stopMonitoringAllRegions");
}

// Counts what the platform reports as monitored, not what was requested.
int32_t LocationManager::numOfMonitoredRegions() const
{
    return static_cast<int32_t>(m_locManager->GetMonitoredRegions().size());
}

// Returned by value, so a listener may add or remove listeners while being called without breaking
// the caller's loop.
std::vector<LocationListener*> LocationManager::listeners() const
{
    return m_parent != nullptr ? m_parent->listeners : std::vector<LocationListener*>();
}

void LocationManager::DidUpdateLocation(const location::Location& fix, const location::Location&)
{
    // Position and status are stored before the calls, so a listener that asks for either gets the
    // new values.
    m_coordinate = GeoCoordinate{fix.latitude, fix.longitude};
    m_status = 1;
    for (LocationListener* listener : listeners())
        listener->onLocationUpdated(m_coordinate);
}

void LocationManager::DidFail(int code, const std::string& description)
{
    m_status = 0;
    lang::log::write(kLocationTag, lang::log::Error, "Error: %s", description.c_str());
    // Other errors only reset the status and are logged: updates are not stopped, and the next
    // position sets the status back to 1.
    if (code != location::kErrorDenied)
        return;
    // Stopping comes before the listeners are told; the other way round, it would undo a
    // startUpdating made from within a listener.
    stopUpdating();
    for (LocationListener* listener : listeners())
        listener->onLocationAccessDenied();
}

void LocationManager::DidEnterRegion(const location::CircularRegion& region)
{
    if (m_parent == nullptr)
        return;
    // The listeners get a region rebuilt from the platform's data, not the one passed to
    // startMonitoringForRegions; they recognise it by its identifier.
    const Region converted = toRegion(region);
    for (LocationListener* listener : listeners())
        listener->onRegionEntered(converted);
}

void LocationManager::DidExitRegion(const location::CircularRegion& region)
{
    if (m_parent == nullptr)
        return;
    const Region converted = toRegion(region);
    for (LocationListener* listener : listeners())
        listener->onRegionExited(converted);
}

// Logged only; the listener interface has no call for a region that could not be monitored.
void LocationManager::MonitoringDidFail(const location::CircularRegion& region, int)
{
    lang::log::write(kLocationTag, lang::log::Error, "monitoringDidFailForRegion: %s", region.identifier.c_str());
}

}
