#pragma once
// The platform side of pf::Location: it owns the platform's location manager,
// keeps the last coordinate and the status, converts regions both ways and
// hands updates, refusals and region crossings to its owner's listeners. A
// region's identifier travels as its decimal text and comes back read as a
// 32-bit number, so identifiers beyond that range do not survive the way back.
// Main thread.

#include <memory>
#include <vector>

#include "Platform/Location/LocationManager.h"
#include "Quillon/source/pf/Location.h"

namespace pf {

class LocationManager final : private location::LocationManagerDelegate
{
public:
    static int32_t maxNumOfMonitoredRegions() { return 20; }
    static location::CircularRegion toCLRegion(const Region* region);
    static Region toRegion(const location::CircularRegion& region);
    // The platform accuracy of a level.
    static double accuracyFor(int32_t level);

    LocationManager();
    LocationManager(float distanceFilter, int32_t accuracyLevel, Location::LocationImpl* parent);
    ~LocationManager();

    void startUpdating();
    void stopUpdating();
    // Below 1 metre (or not a number): no filter.
    void setDistanceFilter(float metres);
    void setAccuracy(int32_t level);
    void setParent(Location::LocationImpl* parent) { m_parent = parent; }
    int32_t getStatus() const { return m_status; }
    const GeoCoordinate* currentLocation() const { return &m_coordinate; }
    // Every region goes to the platform, which decides what happens beyond its maximum.
    void startMonitoringForRegions(const std::vector<Region>& regions);
    void stopMonitoringAllRegions();
    int32_t numOfMonitoredRegions() const;

    location::LocationManager& platformManager() { return *m_locManager; }

private:
    void DidUpdateLocation(const location::Location& fix, const location::Location& previous) override;
    void DidFail(int code, const std::string& description) override;
    void DidEnterRegion(const location::CircularRegion& region) override;
    void DidExitRegion(const location::CircularRegion& region) override;
    void MonitoringDidFail(const location::CircularRegion& region, int code) override;

    std::vector<LocationListener*> listeners() const;

    std::unique_ptr<location::LocationManager> m_locManager;
    int32_t m_status = 0;
    GeoCoordinate m_coordinate = Location::emptyGeoCoordinate();
    Location::LocationImpl* m_parent = nullptr;
};

}
