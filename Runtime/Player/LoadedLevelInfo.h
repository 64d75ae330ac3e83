#pragma once
// The record of the loaded level and of the objects that survive level loads.

#include <cstdint>
#include <string>
#include <vector>

struct LoadedLevelInfo
{
    // Index in the build settings; -1 for a level of a streamed asset bundle and at program start.
    int32_t levelIndex = -1;
    // Instance IDs of the objects that survive level loads; dead entries go at the next single load.
    std::vector<int32_t> keepObjects;
    bool loadedFromBundle = false;
    std::string loadedLevelName;
    // A bundle level whose load was requested; becomes the loaded name at integration.
    std::string pendingLevelName;
};
