/*
 * Fills the four settings objects from the preset table's defaults when a generator is
 * constructed, and registers them as fields of a serializable class.
 */
#include "Game/Levels/Terrain2DGenerator.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/TerrainPresetTable.h"
#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(Game::Terrain2DGenerator, Game::kGameImage, "", "Terrain2DGenerator")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(noiseSettings);
    MANAGED_FIELD(displacementSettings);
    MANAGED_FIELD(peakSettings);
    MANAGED_FIELD(slopeWalkSettings);
}

namespace Game
{
void Terrain2DGenerator::Construct()
{
    // The index and the cast type go together: 0 noise, 1 displacement, 2 peak, 3 slope walk.
    // Reordering the table's defaults means changing these lines too.
    noiseSettings = managed::Cast<NoisePreset>(TerrainPresetTable::GetDefault(0));
    displacementSettings = managed::Cast<DisplacementPreset>(TerrainPresetTable::GetDefault(1));
    peakSettings = managed::Cast<PeakPreset>(TerrainPresetTable::GetDefault(2));
    slopeWalkSettings = managed::Cast<SlopeWalkPreset>(TerrainPresetTable::GetDefault(3));
}
}  // namespace Game
