#pragma once
// The few platform values the channel reads itself. Main thread.

#include <cstdint>
#include <string>

namespace channel {

// The main screen's size in pixels, the long side as width in a landscape orientation.
int32_t getScreenWidthInPixels();
int32_t getScreenHeightInPixels();
std::string getApplicationBundleId();

}
