#include "Platform/Location/LocationManager.h"

#include <algorithm>
#include <cmath>

namespace location
{
namespace
{
bool g_ServicesEnabled = true;

std::vector<LocationManager*>& Managers()
{
    static std::vector<LocationManager*> managers;
    return managers;
}

bool Inside(const CircularRegion& region, const Location& fix)
{
    return LocationManager::DistanceBetween(region.latitude, region.longitude, fix.latitude, fix.longitude) <=
           region.radius;
}
}  // namespace

bool LocationManager::LocationServicesEnabled() { return g_ServicesEnabled; }
void LocationManager::SetLocationServicesEnabled(bool enabled) { g_ServicesEnabled = enabled; }
const std::vector<LocationManager*>& LocationManager::GetAllManagers() { return Managers(); }

LocationManager::LocationManager() { Managers().push_back(this); }

LocationManager::~LocationManager()
{
    std::vector<LocationManager*>& managers = Managers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

void LocationManager::StartMonitoringForRegion(const CircularRegion& region, double)
{
    StopMonitoringForRegion(region.identifier);
    if (m_Regions.size() >= kMaxMonitoredRegions)
    {
        if (m_Delegate != nullptr)
            m_Delegate->MonitoringDidFail(region, kErrorRegionMonitoringFailure);
        return;
    }
    m_Regions.push_back(region);
    m_Inside.push_back(m_LastLocation && Inside(region, *m_LastLocation));
    if (m_Delegate != nullptr)
        m_Delegate->DidStartMonitoring(region);
}

void LocationManager::StopMonitoringForRegion(const std::string& identifier)
{
    for (size_t i = 0; i < m_Regions.size(); ++i)
    {
        if (m_Regions[i].identifier == identifier)
        {
            m_Regions.erase(m_Regions.begin() + static_cast<std::ptrdiff_t>(i));
            m_Inside.erase(m_Inside.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void LocationManager::DeliverFix(const Location& fix)
{
    m_LastLocation = fix;
    ReportCrossings(fix);
    if (!m_Updating)
        return;
    if (m_LastReported && m_DistanceFilter > 0.0 &&
        DistanceBetween(m_LastReported->latitude, m_LastReported->longitude, fix.latitude, fix.longitude) <
            m_DistanceFilter)
        return;
    const Location previous = m_LastReported.value_or(Location());
    m_LastReported = fix;
    if (m_Delegate != nullptr)
        m_Delegate->DidUpdateLocation(fix, previous);
}

void LocationManager::DeliverFailure(int code, const std::string& description)
{
    if (m_Delegate != nullptr)
        m_Delegate->DidFail(code, description);
}

void LocationManager::ReportCrossings(const Location& fix)
{
    // A copy: the delegate may change what is monitored.
    const std::vector<CircularRegion> regions = m_Regions;
    for (const CircularRegion& region : regions)
    {
        const auto found = std::find_if(m_Regions.begin(), m_Regions.end(),
                                        [&](const CircularRegion& r) { return r.identifier == region.identifier; });
        if (found == m_Regions.end())
            continue;
        const size_t index = static_cast<size_t>(found - m_Regions.begin());
        const bool inside = Inside(region, fix);
        if (inside == m_Inside[index])
            continue;
        m_Inside[index] = inside;
        if (m_Delegate == nullptr)
            continue;
        if (inside)
            m_Delegate->DidEnterRegion(region);
        else
            m_Delegate->DidExitRegion(region);
    }
}

double LocationManager::DistanceBetween(double latitudeA, double longitudeA, double latitudeB, double longitudeB)
{
    const double kEarthRadius = 6371000.0;
    const double kRadians = M_PI / 180.0;
    const double dLatitude = (latitudeB - latitudeA) * kRadians;
    const double dLongitude = (longitudeB - longitudeA) * kRadians;
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(latitudeA * kRadians) * std::cos(latitudeB * kRadians) * std::sin(dLongitude / 2) *
                         std::sin(dLongitude / 2);
    return 2.0 * kEarthRadius * std::atan2(std::sqrt(a), std::sqrt(1.0 - a));
}
}  // namespace location
