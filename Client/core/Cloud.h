#pragma once
// The client's static application entry points. For now the network time-out
// that requests without one of their own go out with.

#include <cstdint>

namespace svc {

class Cloud
{
public:
    // Stores the value, or 30000 for 0 or less.
    static void setNetworkTimeout(int32_t milliseconds);
    static int32_t getNetworkTimeout();
};

}
