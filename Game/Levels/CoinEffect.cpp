#include "Game/Levels/CoinEffect.h"

#include "Game/Contraption/PieceCollector.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Menus/CollectCounterHud.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector2.h"

MANAGED_REGISTER(Game::CoinEffect, Game::kGameImage, "", "CoinEffect") { MANAGED_METHOD(Spawn); }

namespace Game
{
void CoinEffect::Spawn(ZelvoEngine::Vector3 position, float delay)
{
    managed::Ref<CollectCounterHud> counter = CollectCounterHud::get_Instance();
    managed::Ref<PieceCollector> collector = counter ? counter->get_Collector() : nullptr;
    if (!collector)
        return;
    const ZelvoEngine::Vector2 direction = ZelvoEngine::Random::get_insideUnitCircle().get_normalized();
    const float speed = ZelvoEngine::Random::Range(kMinThrowSpeed, kMaxThrowSpeed);
    collector->Spawn(position.x, position.y, position.z, ZelvoEngine::Vector3(direction.x * speed, direction.y * speed, 0),
                     delay);
}
}  // namespace Game
