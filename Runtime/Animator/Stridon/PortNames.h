#pragma once
// The runtime's table of built-in value names and their IDs (the CRC-32 of each name), built
// once on first use. Entry 43 is "GravityWeight", the float that carries a clip's gravity weight.

#include <cstdint>

namespace stridon
{
struct PortName
{
    uint32_t id;
    const char* name;
};

inline constexpr int kPortNameCount = 103;
inline constexpr int kGravityWeightPort = 43;

// All kPortNameCount records, in index order.
const PortName* StridonPortNames();
// The ID of entry `index`; 0 outside the table.
uint32_t GetPortNameID(int index);
}  // namespace stridon
