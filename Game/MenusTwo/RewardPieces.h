#pragma once
// RewardPieces: reward coins that fly from an object to the currency counter (through the coin
// spawner of the scene); none in the configuration's variant.
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class RewardPieces final
{
public:
    static constexpr float kLaunchSpeed = 3.0f;

    // Whether the shared floating marker lives (the screens spray only then).
    static bool MarkerExists();
    static void Spray(managed::Ref<ZelvoEngine::GameObject> from, int32_t count, float delay);
};
}  // namespace Game
