/*
 * Start settles which object is the ornament and hands it to the Fall coroutine, which does the
 * dropping. TakeRandomOrnament is the fallback when there is no child; it may leave the field
 * empty, and then no coroutine starts. Fall polls at a fixed interval in two phases, first for the
 * run clock and then for speed, and ends by destroying its own object.
 */
#include "Game/Contraption/FallingOrnament.h"

#include "Game/Contraption/LooseOrnament.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::FallingOrnament, Game::kGameImage, "", "FallingOrnament")
{
    MANAGED_FIELD(ornamentPrefabs);
    MANAGED_FIELD(speedThreshold);
    MANAGED_FIELD(ornament).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Fall);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Time;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void FallingOrnament::Start()
{
    Ref<Transform> own = get_transform();
    if (own->get_childCount() > 0)
        ornament = own->GetChild(0)->get_gameObject();
    if (!ornament)
        TakeRandomOrnament();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // The state is read once; if the run begins later, Start does not look again.
    if (ornament && director && director->get_GameState() == kRunningState)
        StartCoroutine(Fall());
}

void FallingOrnament::TakeRandomOrnament()
{
    Ref<LevelContext> context = LevelContext::get_IsInstantiated() ? LevelContext::get_Instance() : nullptr;
    if (!context || context->get_SceneKind() != kLevelScene || !ornamentPrefabs || ornamentPrefabs->GetLength() == 0)
        return;
    Ref<managed::String> episode = context->GetCurrentEpisodeName();
    if (!episode || episode->ToUtf8() != LooseOrnament::kEpisodeName)
        return;
    // The upper bound is exclusive, so three prefabs give index 0, 1 or 2; the length test above
    // rules out an empty range.
    Ref<GameObject> prefab = (*ornamentPrefabs)[ZelvoEngine::Random::Range(0, ornamentPrefabs->GetLength())];
    if (!prefab)
        return;
    Ref<Transform> own = get_transform();
    ornament = managed::As<GameObject>(
        ZelvoEngine::Object::Instantiate(prefab.Get(), own->get_position(), own->get_rotation()));
    if (ornament)
        ornament->get_transform()->set_parent(own);
}

managed::IEnumerator FallingOrnament::Fall()
{
    for (;;)
    {
        Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
        if (!director)
            co_return;
        if (director->get_RunTime() > 0)
            break;
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(kSampleSeconds);
    }
    Ref<Transform> own = get_transform();
    // The first position is taken after the clock has started, so movement before that does not
    // count.
    Vector3 sampled = own->get_position();
    float sampledAt = Time::get_time();
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kSampleSeconds);
    for (;;)
    {
        const float elapsed = Time::get_time() - sampledAt;
        // This is the average speed between two samples: 0.15 units in 0.1 s gives 1.5, which
        // passes a threshold of 1. With no time elapsed it counts as 0 instead of dividing by
        // zero.
        const float speed = elapsed > 0 ? (own->get_position() - sampled).get_magnitude() / elapsed : 0.0f;
        if (speed > speedThreshold)
            break;
        sampled = own->get_position();
        sampledAt = Time::get_time();
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(kSampleSeconds);
    }
    LooseOrnament::Unhook(own, ornament);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kRemoveDelay);
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
