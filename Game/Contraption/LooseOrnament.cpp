/*
 * Finds or spawns an ornament below its own transform, then runs a small state machine in Update
 * that measures speed and lets go. Start chooses the ornament and removes the object outside the
 * episode. Update handles one state per frame, so the drop comes one frame after the speed was
 * exceeded. A coroutine started by the drop finally destroys the object, and the ornament with it
 * as its child.
 */
#include "Game/Contraption/LooseOrnament.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::LooseOrnament, Game::kGameImage, "", "LooseOrnament")
{
    MANAGED_FIELD(speedThreshold);
    MANAGED_FIELD(ornamentPrefabs);
    MANAGED_FIELD(watchState).Private();
    MANAGED_FIELD(lastPosition).Private();
    MANAGED_FIELD(lastSampleTime).Private();
    MANAGED_FIELD(ownTransform).Private().NotSerialized();
    MANAGED_FIELD(ornament).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(RemoveSelf);
    MANAGED_METHOD(WaitThenInvoke);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Time;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
bool InOrnamentEpisode(const Ref<LevelContext>& context)
{
    Ref<managed::String> name = context->GetCurrentEpisodeName();
    return name && name->ToUtf8() == LooseOrnament::kEpisodeName;
}

constexpr int32_t kOrnamentLevelScene = 4;
}  // namespace

void LooseOrnament::Start()
{
    ownTransform = get_transform();
    // An ornament already placed as the first child is used as it is and stops a random one from
    // being spawned.
    if (ownTransform->get_childCount() > 0)
        ornament = ownTransform->GetChild(0)->get_gameObject();
    Ref<LevelContext> context = LevelContext::get_IsInstantiated() ? LevelContext::get_Instance() : nullptr;
    if (!ornament && context && context->get_SceneKind() == kOrnamentLevelScene && InOrnamentEpisode(context) && ornamentPrefabs &&
        ornamentPrefabs->GetLength() > 0)
    {
        Ref<GameObject> prefab = (*ornamentPrefabs)[ZelvoEngine::Random::Range(0, ornamentPrefabs->GetLength())];
        if (prefab)
        {
            ornament = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(
                prefab.Get(), ownTransform->get_position(), ownTransform->get_rotation()));
            if (ornament)
            {
                ornament->get_transform()->set_parent(ownTransform);
                // The prefab's own position serves as the offset from this transform, replacing
                // the world position given when it was made.
                ornament->get_transform()->set_localPosition(prefab->get_transform()->get_position());
            }
        }
        watchState = 0;
    }
    // Without a level context the episode is unknown, so the object stays.
    if (context && !InOrnamentEpisode(context))
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void LooseOrnament::Update()
{
    switch (watchState)
    {
    case 0:
    {
        Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
        if (director && director->get_GameState() == 6 && director->get_RunTime() > 0)
        {
            // The first sample is taken only once the run time is above 0, so movement before the
            // run does not count as speed.
            lastPosition = ownTransform->get_position();
            lastSampleTime = Time::get_time();
            watchState = 1;
        }
        break;
    }
    case 1:
    {
        const float elapsed = Time::get_time() - lastSampleTime;
        const Vector3 now = ownTransform->get_position();
        // A paused game gives no time and so no speed.
        if (!(elapsed > 0))
            break;
        const float speed = (now - lastPosition).get_magnitude() / elapsed;
        // With the default threshold of 1, moving 0.05 units in 0.02 s is a speed of 2.5 and
        // triggers the drop. Exactly the threshold does not.
        if (speed > speedThreshold)
            watchState = 2;
        else
        {
            lastPosition = now;
            lastSampleTime = Time::get_time();
        }
        break;
    }
    case 2:
        Drop();
        break;
    default:
        break;
    }
}

void LooseOrnament::Unhook(const Ref<Transform>& holder, const Ref<GameObject>& ornament)
{
    Ref<Transform> swing = ornament ? ornament->get_transform()->Find(managed::String::FromUtf8(kSwingChildName)) : nullptr;
    // The swing's world rotation is read before the holder is turned, since turning the parent
    // would turn the swing too.
    const ZelvoEngine::Quaternion kept = swing ? swing->get_rotation() : ZelvoEngine::Quaternion::get_identity();
    holder->set_parent(nullptr);
    // With the parent already gone, local identity means upright in the world; before that it
    // would mean aligned with the carrier.
    holder->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    if (swing)
        swing->set_rotation(kept);
    if (Ref<ZelvoEngine::Animation> fall = ornament ? ornament->GetComponent<ZelvoEngine::Animation>() : nullptr)
        fall->Play();
}

void LooseOrnament::Drop()
{
    Unhook(ownTransform, ornament);
    // Update has no case for this state, so the drop and its coroutine happen once.
    watchState = kDone;
    StartCoroutine(WaitThenInvoke(kRemoveDelay));
}

managed::IEnumerator LooseOrnament::WaitThenInvoke(float seconds)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    RemoveSelf();
}

void LooseOrnament::RemoveSelf() { ZelvoEngine::Object::Destroy(get_gameObject().Get()); }
}  // namespace Game
