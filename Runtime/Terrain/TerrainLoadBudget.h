#pragma once
// How much memory terrain data from outside may make at load. Its stored resolutions and splat
// count size the alpha maps made for the splats the file leaves without one, the splat weights
// and the base map, none of which the file itself holds: a few kilobytes could ask for gigabytes.
// A load stays within the largest terrain setting, and within what its stored bytes justify: a
// fixed allowance that any small terrain fits, plus a share per stored byte.

#include <cstdint>
#include <string>

// The most memory one terrain may make at load, in bytes (1 GiB unless set).
void SetLargestTerrainLoadBytes(uint64_t bytes);
uint64_t GetLargestTerrainLoadBytes();

// The bytes a load makes for these sizes: every alpha map (four splats each, with mipmaps), the
// splat weights with their decode buffer, and the base map with mipmaps.
uint64_t TerrainLoadBytes(int splatCount, int alphamapResolution, int baseMapResolution);

// Empty when a terrain whose load makes loadBytes fits the budget for storedBytes bytes of stored
// data; else the reason.
std::string CheckTerrainLoadBudget(uint64_t loadBytes, uint64_t storedBytes);
