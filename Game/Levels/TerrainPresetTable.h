#pragma once
// TerrainPresetTable: the named presets of the four terrain height methods, in five groups indexed
// by method (group 4 is empty); the first preset of a group is its default.
#include "Game/Levels/TerrainPreset.h"
#include "Platform/Managed/Array.h"

namespace Game
{
class TerrainPresetTable final : public managed::Object
{
    MANAGED_CLASS(TerrainPresetTable, managed::Object)
public:
    static constexpr int32_t kGroupCount = 5;

    // Built on first use; IndexOutOfRangeException outside 0 to 4; null for group 4.
    static managed::Ref<managed::Array<managed::Ref<TerrainPreset>>> GetPresets(int32_t group);
    // A clone of the group's first preset, for groups 0 to 3.
    static managed::Ref<TerrainPreset> GetDefault(int32_t group);

private:
    static managed::Ref<managed::Array<managed::Ref<managed::Array<managed::Ref<TerrainPreset>>>>> Table();
};
}  // namespace Game
