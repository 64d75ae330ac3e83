#pragma once
// The device's advertising identifier service. This system has none: the
// service is missing until a test scripts it. Any thread.

#include <string>

namespace advertising
{
struct AdvertisingState
{
    // False: the identifier service is missing, and nothing else counts.
    bool serviceAvailable = false;
    // UUID text; empty when the service answers no identifier.
    std::string identifier;
    bool trackingEnabled = false;
};

AdvertisingState GetAdvertisingState();
// What the service answers from now on; a default state removes it again.
void SetAdvertisingState(const AdvertisingState& state);
}  // namespace advertising
