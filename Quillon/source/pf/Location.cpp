/*
 * Forwards the client's location calls to the LocationManager held by LocationImpl and maintains
 * the listener list kept beside it. The manager reads that list through its parent pointer
 * whenever the platform reports something, so listeners added or removed here count from the next
 * event on.
 */
#include "Quillon/source/pf/Location.h"

#include <algorithm>

#include "Quillon/source/pf/LocationImpl.h"

namespace pf {

Location::Location(float distanceFilter, int32_t accuracyLevel) : m_impl(new LocationImpl(distanceFilter, accuracyLevel))
{
}

Location::~Location() = default;

bool Location::isSupported()
{
    return location::LocationManager::LocationServicesEnabled();
}

// Null and an already registered listener are ignored, so a listener hears each event once and
// keeps its first place in the order.
void Location::addListener(LocationListener* listener)
{
    std::vector<LocationListener*>& listeners = m_impl->listeners;
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

// An unknown pointer changes nothing. Listeners are not owned, so one has to be removed before it
// is destroyed.
void Location::removeListener(LocationListener* listener)
{
    std::vector<LocationListener*>& listeners = m_impl->listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void Location::startUpdating()
{
    m_impl->manager->startUpdating();
}

void Location::stopUpdating()
{
    m_impl->manager->stopUpdating();
}

int32_t Location::getStatus() const
{
    return m_impl->manager->getStatus();
}

// Returns a copy, which later updates do not change. With no position known it is
// emptyGeoCoordinate(), 1000 for both values.
GeoCoordinate Location::getCurrentLocation() const
{
    return *m_impl->manager->currentLocation();
}

void Location::startMonitoringForRegions(const std::vector<Region>& regions)
{
    m_impl->manager->startMonitoringForRegions(regions);
}

void Location::stopMonitoringAllRegions()
{
    m_impl->manager->stopMonitoringAllRegions();
}

int32_t Location::numOfMonitoredRegions() const
{
    return m_impl->manager->numOfMonitoredRegions();
}

// Still owned by this object; the pointer is valid only as long as the Location lives.
LocationManager* Location::getManager() const
{
    return m_impl->manager.get();
}

}
