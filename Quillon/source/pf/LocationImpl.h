#pragma once
// The owner of the platform location manager: the listener list the manager
// calls, in the order the listeners were added.

#include <memory>
#include <vector>

#include "Quillon/source/pf/Location.h"
#include "Quillon/source/pf/LocationManager.h"

namespace pf {

class Location::LocationImpl : public lang::Object
{
public:
    LocationImpl(float distanceFilter, int32_t accuracyLevel)
        : manager(new LocationManager(distanceFilter, accuracyLevel, this))
    {
    }
    ~LocationImpl() override { manager->setParent(nullptr); }

    std::unique_ptr<LocationManager> manager;
    std::vector<LocationListener*> listeners;
};

}
