/*
 * Supplies built-in settings for the terrain height methods. Table builds the whole set once and
 * keeps it for the life of the program; GetPresets hands out one of its shared group arrays, and
 * GetDefault copies the first preset of a group. The position of a group in the table is the
 * method number that callers pass in.
 */
#include "Game/Levels/TerrainPresetTable.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(Game::TerrainPresetTable, Game::kGameImage, "", "TerrainPresetTable")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(GetPresets);
    MANAGED_METHOD(GetDefault);
}

namespace Game
{
using managed::Ref;
using PresetArray = managed::Array<Ref<TerrainPreset>>;

namespace
{
// Level content texts: some presets share a name across methods.
constexpr const char* kRollingHills = "Rolling hills";
constexpr const char* kBadlands = "Badlands";

// Takes the new preset by value and returns it, so a preset can be built and named inside a Group
// list.
Ref<TerrainPreset> Named(Ref<TerrainPreset> preset, const char* name)
{
    preset->name = managed::String::FromUtf8(name);
    return preset;
}

Ref<PresetArray> Group(std::initializer_list<Ref<TerrainPreset>> presets)
{
    Ref<PresetArray> group = PresetArray::New(static_cast<int32_t>(presets.size()));
    int32_t i = 0;
    for (const Ref<TerrainPreset>& preset : presets)
        (*group)[i++] = preset;
    return group;
}
}  // namespace

Ref<managed::Array<Ref<PresetArray>>> TerrainPresetTable::Table()
{
    // A function-local static: the lambda runs on the first call, and later calls get the same
    // arrays. A change made to a preset reached through GetPresets therefore shows to later
    // callers.
    static Ref<managed::Array<Ref<PresetArray>>> s_Table = [] {
        // Slot 4 is not assigned below, which is why that group reads as null.
        Ref<managed::Array<Ref<PresetArray>>> table = managed::Array<Ref<PresetArray>>::New(kGroupCount);
        (*table)[0] = Group({Named(managed::New<NoisePreset>(3, 0.02f, 0.3f), kRollingHills),
                             Named(managed::New<NoisePreset>(11, 0.001f, 0.51f), kBadlands),
                             Named(managed::New<NoisePreset>(2, 0.117f, 0.155f), "Choppy ground")});
        (*table)[2] = Group({Named(managed::New<PeakPreset>(1, 0.025f, 0.755f, 0.21f, false), kRollingHills),
                             Named(managed::New<PeakPreset>(2, 0.012f, 0.664f, 0.21f, false), "Lone spires"),
                             Named(managed::New<PeakPreset>(1, 0.037f, 0.237f, 0.21f, false), "Scattered knolls")});
        (*table)[1] = Group({Named(managed::New<DisplacementPreset>(0.025f, 0.082f, false), "Gentle dunes"),
                             Named(managed::New<DisplacementPreset>(0.001f, 0.709f, false), kBadlands),
                             Named(managed::New<DisplacementPreset>(0.084f, 0.327f, false), "Broken ridge")});
        (*table)[3] = Group({Named(managed::New<SlopeWalkPreset>(56.0f, 0.5f, 0.855f), kRollingHills),
                             Named(managed::New<SlopeWalkPreset>(39.0f, 0.269f, 2.0f), "Long climb")});
        return table;
    }();
    return s_Table;
}

Ref<PresetArray> TerrainPresetTable::GetPresets(int32_t group) { return (*Table())[group]; }

Ref<TerrainPreset> TerrainPresetTable::GetDefault(int32_t group)
{
    // A number outside the table already throws in this call. The null group 4 would pass, so the
    // check below gives it the same exception.
    Ref<PresetArray> presets = GetPresets(group);
    if (presets.IsNull())
        managed::Throw<managed::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    // A clone lets the caller edit its settings without changing the shared table.
    return (*presets)[0]->Clone();
}
}  // namespace Game
