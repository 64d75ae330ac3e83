#pragma once
// The adapter classes of the two app-tracking packages (Tracelet and
// Viewtally), found by name once registered. Nothing registers them unless
// the application turns outside packages on.

namespace svc {

void registerAppTrackPackageClasses();
void unregisterAppTrackPackageClasses();

}
