/*
 * Launches coins from an object in random directions through the scene's coin spawner, and reports
 * whether the floating marker exists.
 */
#include "Game/MenusTwo/RewardPieces.h"

#include "Game/Contraption/CoinSpawner.h"
#include "Game/Framework/GameConfig.h"
#include "Game/MenusTwo/FloatingMarker.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
bool RewardPieces::MarkerExists() { return FloatingMarker::Exists(); }

void RewardPieces::Spray(managed::Ref<ZelvoEngine::GameObject> from, int32_t count, float delay)
{
    if (!from || GameConfig::IsStringAEqualToLiteral())
        return;
    managed::Ref<CoinSpawner> spawner = ZelvoEngine::Object::FindObjectOfType<CoinSpawner>();
    if (!spawner)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        // The point lies anywhere inside the unit circle, so the speed varies too, from 0 up to 3.
        // A count of 0 or less launches nothing.
        const ZelvoEngine::Vector2 direction = ZelvoEngine::Random::get_insideUnitCircle();
        spawner->Launch(from->get_transform(), ZelvoEngine::Vector3(direction.x, direction.y, 0) * kLaunchSpeed, delay);
    }
}
}  // namespace Game
