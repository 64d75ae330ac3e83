/*
 * Configure stores the number of pieces and the seconds, and Play starts a coroutine that
 * instantiates the pieces one by one at random points in a disc around the object. Spawn fixes the
 * number and the gap when it begins, so a later Configure does not alter a burst under way.
 */
#include "Game/Contraption/CoinBurst.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::CoinBurst, Game::kGameImage, "", "CoinBurst")
{
    MANAGED_FIELD(piecePrefab);
    MANAGED_FIELD(count);
    MANAGED_FIELD(duration);
    MANAGED_METHOD(Configure);
    MANAGED_METHOD(Play);
}

namespace Game
{
using managed::Ref;

void CoinBurst::Configure(int32_t pieces, bool playNow, float seconds)
{
    count = pieces;
    duration = seconds;
    if (playNow)
        Play();
}

void CoinBurst::Play()
{
    // A coroutine cannot be started on an inactive object, so the call is dropped then.
    if (piecePrefab && count > 0 && get_gameObject()->get_activeInHierarchy())
        StartCoroutine(Spawn(Ref<CoinBurst>(this)));
}

managed::IEnumerator CoinBurst::Spawn(Ref<CoinBurst> burst)
{
    const int32_t pieces = burst->count;
    // Five pieces over 2 seconds give a gap of 0.4, so they appear at about 0, 0.4, 0.8, 1.2 and
    // 1.6. A single piece, or a duration of 0, gives no gap and spawns everything in one frame.
    const float gap = pieces > 1 ? burst->duration / static_cast<float>(pieces) : 0.0f;
    for (int32_t i = 0; i < pieces; ++i)
    {
        const ZelvoEngine::Vector2 offset = ZelvoEngine::Random::get_insideUnitCircle() * kSpread;
        const ZelvoEngine::Vector3 at = burst->get_transform()->get_position() + ZelvoEngine::Vector3{offset.x, offset.y, 0};
        ZelvoEngine::Object::Instantiate(burst->piecePrefab.Get(), at, ZelvoEngine::Quaternion::get_identity());
        if (gap > 0)
            co_yield managed::New<ZelvoEngine::WaitForSeconds>(gap);
    }
}
}  // namespace Game
