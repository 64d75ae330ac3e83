#pragma once
// The device's position for the client: updates with a distance filter and
// an accuracy level (0 kilometre, 1 hundred metres, 2 best, any other hundred
// metres), the last position and a status (0 none or stopped, 1 a position
// has arrived), and circular regions whose crossings the listeners hear. The
// platform monitors at most 20 regions. Listeners are not owned and are
// called in the order they were added. Main thread.

#include <cstdint>
#include <vector>

#include "Quillon/source/lang/Ptr.h"

namespace pf {

struct GeoCoordinate
{
    double latitude = 0.0;
    double longitude = 0.0;
};

struct Region
{
    int64_t identifier = 0;
    GeoCoordinate center;
    int32_t radius = 0;  // metres
};

class LocationListener
{
public:
    virtual ~LocationListener() = default;
    virtual void onLocationAccessDenied() = 0;
    virtual void onLocationUpdated(const GeoCoordinate& coordinate) = 0;
    virtual void onRegionEntered(const Region& region) = 0;
    virtual void onRegionExited(const Region& region) = 0;
};

class LocationManager;

class Location : public lang::Object
{
public:
    enum Accuracy
    {
        Kilometer = 0,
        HundredMeters = 1,
        Best = 2,
    };

    class LocationImpl;

    Location(float distanceFilter, int32_t accuracyLevel);
    ~Location() override;

    // A position outside every valid range: not known yet.
    static GeoCoordinate emptyGeoCoordinate() { return GeoCoordinate{1000.0, 1000.0}; }
    static bool isSupported();
    static bool isGpsAvailable() { return true; }

    void addListener(LocationListener* listener);
    void removeListener(LocationListener* listener);
    void startUpdating();
    void stopUpdating();
    int32_t getStatus() const;
    GeoCoordinate getCurrentLocation() const;
    void startMonitoringForRegions(const std::vector<Region>& regions);
    void stopMonitoringAllRegions();
    int32_t numOfMonitoredRegions() const;

    LocationManager* getManager() const;

private:
    lang::Ptr<LocationImpl> m_impl;
};

}
