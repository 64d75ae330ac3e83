/*
 * Turns a trigger contact into one counted bonus. OnTriggerEnter decides whether the touching part
 * may take it and hands over to Trigger, which sets isTaken and starts the TakeSequence coroutine.
 * That coroutine spans many frames on the pickup's own object, so the object is destroyed only as
 * its last step, after the count.
 */
#include "Game/Contraption/LevelObjects/BonusPickup.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::BonusPickup, Game::kGameImage, "", "BonusPickup")
{
    MANAGED_FIELD(isTaken).Private().NotSerialized();
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(Trigger);
    MANAGED_METHOD(TakeSequence).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Climbs from the hit collider's transform to the nearest one with the part tag, itself included,
// as the collider may sit on a child of the part. A null start or an untagged chain gives null.
Ref<Transform> TaggedPartAbove(Ref<Transform> at)
{
    Ref<managed::String> tag = managed::String::FromUtf8(kPartTag);
    for (; at; at = at->get_parent())
        if (at->get_gameObject()->CompareTag(tag))
            return at;
    return nullptr;
}
}  // namespace

void BonusPickup::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    Ref<Transform> carrier = other ? TaggedPartAbove(other->get_transform()) : nullptr;
    if (!carrier || isTaken)
        return;
    // Kinds 1 to 3 cannot take the bonus by touch; a tagged object without a PartBase passes this
    // test.
    if (Ref<PartBase> part = carrier->get_gameObject()->GetComponent<PartBase>())
        if (part->kind >= 1 && part->kind <= 3)
            return;
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> contraption = director ? director->get_Contraption() : nullptr;
    Ref<PartBase> target = contraption ? contraption->cameraTarget : nullptr;
    // Measured between the touching part and the camera target, not from the pickup; a distance of
    // exactly kReach still counts.
    if (!target || Vector3::Distance(carrier->get_position(), target->get_transform()->get_position()) > kReach)
        return;
    Trigger();
}

void BonusPickup::Trigger()
{
    if (isTaken)
        return;
    // Set before the coroutine starts, so contacts during the sequence cannot start a second one
    // and count the bonus twice.
    isTaken = true;
    StartCoroutine(TakeSequence());
}

managed::IEnumerator BonusPickup::TakeSequence()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (sounds && player && sounds->pickupTaken)
        player->PlayOneShot(sounds->pickupTaken);
    Ref<Transform> transform = get_transform();
    // Counts steps, not clock time: t runs 1, 0.97 down to 0.01, which is 34 passes. Growth fades
    // with t squared, from 0.1 to almost nothing, adding about 1.16 to the scale and the height in
    // all.
    for (float t = 1; t > 0; t -= kRiseStep)
    {
        const float grow = 0.1f * t * t;
        transform->set_localScale(transform->get_localScale() + Vector3::get_one() * grow);
        transform->set_position(transform->get_position() + Vector3::get_up() * grow);
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(kRiseStep);
    }
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        renderer->set_enabled(false);
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<ZelvoEngine::GameObject> burst;
    if (data && data->pickupBurstPrefab)
        burst = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(
            data->pickupBurstPrefab.Get(), transform->get_position(), ZelvoEngine::Quaternion::get_identity()));
    if (burst)
        if (Ref<ZelvoEngine::ParticleSystem> particles = burst->GetComponent<ZelvoEngine::ParticleSystem>())
        {
            particles->set_enableEmission(true);
            particles->Play();
        }
    // The wait and the count follow even when no burst could be made.
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kBurstSeconds);
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        director->CountPickup();
    if (burst)
        ZelvoEngine::Object::Destroy(burst.Get());
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
