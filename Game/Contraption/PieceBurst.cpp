/*
 * Turns a count and a rate into a series of delayed Spawn calls on the collect counter's
 * collector. Start and Configure both lead to Burst, which limits the settings and writes the
 * limited values back to the fields. Without a counter or a collector a burst does nothing.
 */
#include "Game/Contraption/PieceBurst.h"

#include <cmath>
#include <string>

#include "Game/Contraption/PieceCollector.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Menus/CollectCounterHud.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector2.h"

MANAGED_REGISTER(Game::PieceBurst, Game::kGameImage, "", "PieceBurst")
{
    MANAGED_FIELD(count);
    MANAGED_FIELD(rate);
    MANAGED_FIELD(destroyAfterBurst);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Configure);
    MANAGED_METHOD(Burst);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void PieceBurst::Start()
{
    Ref<CollectCounterHud> counter = CollectCounterHud::get_Instance();
    if (count > 0 && counter && counter->get_Collector())
        Burst();
    // The object can go right after the burst: delayed pieces wait in coroutines on the collector,
    // not here. It goes even when no burst took place.
    if (destroyAfterBurst)
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void PieceBurst::Configure(int32_t newCount, bool burstNow, float newRate)
{
    count = newCount;
    rate = newRate;
    if (burstNow)
        Burst();
}

void PieceBurst::Burst()
{
    Ref<CollectCounterHud> counter = CollectCounterHud::get_Instance();
    Ref<PieceCollector> collector = counter ? counter->get_Collector() : nullptr;
    if (!collector)
        return;
    // NaN fails every comparison: it becomes the slowest rate too.
    if (!(rate >= kMinRate))
        rate = kMinRate;
    if (count > kMaxCount)
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8("piece burst of " + std::to_string(count) +
                                                               " pieces is cut to " + std::to_string(kMaxCount)));
        count = kMaxCount;
    }
    const Vector3 at = get_transform()->get_position();
    for (int32_t i = 0; i < count; ++i)
    {
        // Normalising leaves only the angle random; the throw's strength comes from `speed` alone.
        const ZelvoEngine::Vector2 direction = ZelvoEngine::Random::get_insideUnitCircle().get_normalized();
        const float speed = ZelvoEngine::Random::Range(kMinThrowSpeed, kMaxThrowSpeed);
        // Piece i waits i / rate seconds: at rate 20, piece 0 leaves at once and piece 10 after
        // 0.5 s. The minimum rate above rules out division by zero.
        collector->Spawn(at.x, at.y, at.z, Vector3(direction.x * speed, direction.y * speed, 0), static_cast<float>(i) / rate);
    }
}
}  // namespace Game
