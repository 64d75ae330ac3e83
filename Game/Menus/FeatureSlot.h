#pragma once
// FeatureSlot: the numbered conditions of the feature visibility table. Only the numbers are
// stored in scenes; the names say what each condition tests.
#include <cstdint>

namespace Game
{
enum class FeatureSlot : int32_t
{
    Never = 0,
    PartSetComplete = 1,
    SeveralActiveParts = 2,
    Always3 = 3,
    RunPaused = 4,
    PartSetHasRemaining = 5,
    Never6 = 6,
    Always7 = 7,
    Always8 = 8,
    Always9 = 9,
    Always10 = 10,
    Always11 = 11,
    Always12 = 12,
    Never13 = 13,
    Never14 = 14,
    ObjectRefInPlay = 15,
    AutoBuilding = 16,
    PartSetHasRemainingInPlay = 17,
    NotAutoBuilding = 18,
    InPlay = 19,
    Never20 = 20,
    StoredFlag = 21,
    LevelFlag = 22,
    ModeFlag = 23,
    ModeFlagInPlay = 24,
    RecorderSupported = 25,
    ReplayAvailable = 26,
    Recording = 27,
    AlwaysOn = 28,
    ConfigFlagA = 29,
    ConfigFlagB = 30,
    ConfigStringA = 31,
    AlwaysOn32 = 32,
};

// The number of FeatureSlot names.
inline constexpr int32_t kFeatureSlotCount = 33;
}  // namespace Game
