/*
 * Estimates what a terrain load would allocate from its splat count and resolutions, then tests
 * that figure against two limits. The caller takes the figure from TerrainLoadBytes and hands it
 * to CheckTerrainLoadBudget with the stored size. The first limit is a single atomic setting
 * shared by all callers; the second grows with the stored bytes.
 */
#include "Runtime/Terrain/TerrainLoadBudget.h"

#include <atomic>

#include "Runtime/Core/StringUtility.h"

namespace terrainloadbudget_detail
{
std::atomic<uint64_t> g_LargestBytes{uint64_t(1) << 30};
// Enough for the most splats at the default 512-texel alpha and base maps, whatever it stores.
constexpr uint64_t kAllowanceWithoutStoredBytes = uint64_t(128) << 20;
// A stored 513 x 513 heightmap (half a megabyte) allows half a gigabyte more.
constexpr uint64_t kLoadBytesPerStoredByte = 1024;

// Adds a third for the smaller mip levels, each a quarter of the one before. Dividing first rounds
// down by a few bytes: 1048576 becomes 1398100.
uint64_t WithMipmaps(uint64_t bytes)
{
    return bytes / 3 * 4;
}
}  // namespace terrainloadbudget_detail

using namespace terrainloadbudget_detail;

void SetLargestTerrainLoadBytes(uint64_t bytes)
{
    g_LargestBytes.store(bytes, std::memory_order_relaxed);
}

uint64_t GetLargestTerrainLoadBytes()
{
    return g_LargestBytes.load(std::memory_order_relaxed);
}

uint64_t TerrainLoadBytes(int splatCount, int alphamapResolution, int baseMapResolution)
{
    const uint64_t splats = splatCount > 0 ? uint64_t(splatCount) : 0;
    const uint64_t alphaTexels = alphamapResolution > 0 ? uint64_t(alphamapResolution) * uint64_t(alphamapResolution) : 0;
    const uint64_t baseTexels = baseMapResolution > 0 ? uint64_t(baseMapResolution) * uint64_t(baseMapResolution) : 0;
    // Rounds up to whole maps of four splats: 5 splats need (5 + 3) / 4 = 2.
    const uint64_t alphaMaps = (splats + 3) / 4;
    uint64_t bytes = WithMipmaps(baseTexels * 4);
    if (splats > 0)
        bytes += alphaMaps * WithMipmaps(alphaTexels * 4) + splats * alphaTexels + alphaTexels * 4;
    return bytes;
}

std::string CheckTerrainLoadBudget(uint64_t loadBytes, uint64_t storedBytes)
{
    const uint64_t largest = GetLargestTerrainLoadBytes();
    if (loadBytes > largest)
        return FormatString("its load would make %llu bytes, more than the largest terrain allowed (%llu bytes)",
                            (unsigned long long)loadBytes, (unsigned long long)largest);
    // For 1 MiB stored this comes to 128 MiB plus 1 GiB.
    const uint64_t justified = kAllowanceWithoutStoredBytes + storedBytes * kLoadBytesPerStoredByte;
    if (loadBytes > justified)
        return FormatString("its load would make %llu bytes, more than %llu bytes of terrain data may make (%llu)",
                            (unsigned long long)loadBytes, (unsigned long long)storedBytes,
                            (unsigned long long)justified);
    return std::string();
}
