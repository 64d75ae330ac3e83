#pragma once
// The location manager the client's location service calls: updates with a
// desired accuracy and a distance filter, the last known fix, and circular
// regions it monitors (at most kMaxMonitoredRegions; a region beyond them
// fails to be monitored). No receiver exists here: fixes and failures come
// from the device's side, which tests script; a fix that moves into or out of
// a monitored region reports the crossing. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "Platform/Location/LocationSource.h"

namespace location
{
constexpr double kAccuracyBest = -1.0;
constexpr double kAccuracyHundredMeters = 100.0;
constexpr double kAccuracyKilometer = 1000.0;
// Every fix is reported, however little it moved.
constexpr double kDistanceFilterNone = -1.0;

// Error codes of failures.
constexpr int kErrorLocationUnknown = 0;
constexpr int kErrorDenied = 1;
constexpr int kErrorRegionMonitoringFailure = 4;

struct CircularRegion
{
    std::string identifier;
    double latitude = 0.0;
    double longitude = 0.0;
    double radius = 0.0;  // metres
};

class LocationManagerDelegate
{
public:
    virtual void DidUpdateLocation(const Location& location, const Location& previous) = 0;
    virtual void DidFail(int code, const std::string& description) = 0;
    virtual void DidStartMonitoring(const CircularRegion&) {}
    virtual void DidEnterRegion(const CircularRegion& region) = 0;
    virtual void DidExitRegion(const CircularRegion& region) = 0;
    virtual void MonitoringDidFail(const CircularRegion& region, int code) = 0;

protected:
    ~LocationManagerDelegate() = default;
};

class LocationManager
{
public:
    static constexpr size_t kMaxMonitoredRegions = 20;

    // Whether the user lets programs use the location; true unless a test says otherwise.
    static bool LocationServicesEnabled();
    static void SetLocationServicesEnabled(bool enabled);
    // The managers that exist, in creation order.
    static const std::vector<LocationManager*>& GetAllManagers();

    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    // Not owned; null for none.
    void SetDelegate(LocationManagerDelegate* delegate) { m_Delegate = delegate; }
    void SetDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
    double GetDesiredAccuracy() const { return m_DesiredAccuracy; }
    void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
    double GetDistanceFilter() const { return m_DistanceFilter; }

    void StartUpdatingLocation() { m_Updating = true; }
    void StopUpdatingLocation() { m_Updating = false; }
    bool IsUpdating() const { return m_Updating; }
    // The last fix this manager saw; none before the first.
    std::optional<Location> GetLastLocation() const { return m_LastLocation; }

    void StartMonitoringForRegion(const CircularRegion& region, double accuracy);
    void StopMonitoringForRegion(const std::string& identifier);
    const std::vector<CircularRegion>& GetMonitoredRegions() const { return m_Regions; }

    // The device's side. A fix reaches the delegate while updating, when it
    // moved at least the distance filter from the last one reported.
    void DeliverFix(const Location& fix);
    void DeliverFailure(int code, const std::string& description);

    // Metres between two points on the earth's surface.
    static double DistanceBetween(double latitudeA, double longitudeA, double latitudeB, double longitudeB);

private:
    void ReportCrossings(const Location& fix);

    LocationManagerDelegate* m_Delegate = nullptr;
    double m_DesiredAccuracy = kAccuracyBest;
    double m_DistanceFilter = kDistanceFilterNone;
    bool m_Updating = false;
    std::optional<Location> m_LastLocation;
    std::optional<Location> m_LastReported;
    std::vector<CircularRegion> m_Regions;
    // Whether the device was inside each monitored region at the last fix.
    std::vector<bool> m_Inside;
};
}  // namespace location
