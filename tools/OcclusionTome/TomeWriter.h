#pragma once
// Writes a tome in the stored form of Platform/Occlusion/TomeFormat.h.

#include <cstdint>
#include <vector>

#include "Platform/Occlusion/TomeFormat.h"

namespace occlusiontome
{
struct TomeDescription
{
    uint32_t version = occlusion::kTomeVersion;
    std::vector<occlusion::TomeObject> objects;
    std::vector<occlusion::TomeCell> cells;
    std::vector<occlusion::TomeGate> gates;
};

occlusion::TomeBox MakeBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);

// The header, then the objects, cells and gates in that order.
std::vector<uint8_t> WriteTome(const TomeDescription& description);
} // namespace occlusiontome
