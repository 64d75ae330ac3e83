#pragma once
// Terrain2DGenerator: the settings of the four terrain height methods, one object of each kind,
// which presets are applied to.
#include "Game/Levels/TerrainPreset.h"

namespace Game
{
class Terrain2DGenerator final : public managed::Object
{
    MANAGED_CLASS(Terrain2DGenerator, managed::Object)
public:
    void Construct();

    managed::Ref<NoisePreset> noiseSettings;
    managed::Ref<DisplacementPreset> displacementSettings;
    managed::Ref<PeakPreset> peakSettings;
    managed::Ref<SlopeWalkPreset> slopeWalkSettings;
};
}  // namespace Game
