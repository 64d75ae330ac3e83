#pragma once
// TerrainKeyPoint: a key point of the terrain generator.
#include "Platform/Managed/Object.h"
#include "Platform/Managed/Registration.h"

namespace Game
{
class TerrainKeyPoint final : public managed::Object
{
    MANAGED_CLASS(TerrainKeyPoint, managed::Object)
public:
    TerrainKeyPoint() = default;
    TerrainKeyPoint(float x_, float y_) : x(x_), y(y_) {}

    float x = 0;
    float y = 0;
};
}  // namespace Game
