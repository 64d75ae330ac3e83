/*
 * Plays a configured list of effects where a collision touches. The three collision messages share
 * HandleCollision, which lets through just the configured phase and offers the contacts to
 * HandleContact one by one. A contact must pass the layer, cooldown and speed tests before
 * PlayEffect runs for each listed kind. lastEffectTime is shared by all contacts and effects of
 * the component, so one hit holds back the next.
 */
#include "Game/Contraption/LevelObjects/CollisionEffects.h"

#include <cmath>
#include <string>

#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Collision.h"

MANAGED_REGISTER(Game::CollisionEffects, Game::kGameImage, "", "CollisionEffects")
{
    MANAGED_FIELD(effectsEnabled);
    MANAGED_FIELD(lastEffectTime).Private().NotSerialized();
    MANAGED_FIELD(effects);
    MANAGED_FIELD(effectObject);
    MANAGED_FIELD(sound);
    MANAGED_FIELD(layerMask);
    MANAGED_FIELD(cooldown);
    MANAGED_FIELD(allContacts);
    MANAGED_FIELD(phase);
    MANAGED_FIELD(minRelativeSpeed);
    MANAGED_FIELD(zOffset);
    MANAGED_FIELD(missingObjectReported).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(IsEffectsEnabled);
    MANAGED_METHOD(SetEffectsEnabled);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(OnCollisionStay);
    MANAGED_METHOD(OnCollisionExit);
    MANAGED_METHOD(HandleCollision);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

// Gives the list a value from the start; the base part is constructed first.
void CollisionEffects::Construct()
{
    BaseBehaviour::Construct();
    effects = managed::New<managed::List<int32_t>>();
}

// Level data may give NaN times or speeds; a NaN cooldown or speed would make every test pass.
void CollisionEffects::Start() { CheckSettings(); }

void CollisionEffects::CheckSettings()
{
    const std::string name = get_name()->ToUtf8();
    // A NaN cooldown would hold nothing back, as comparing with NaN is false; an infinite one
    // would hold back every effect.
    if (!std::isfinite(cooldown) || cooldown < 0)
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8(name + ": collision effect cooldown is not a time; 0 is used"));
        cooldown = 0;
    }
    // Only NaN is replaced. Positive infinity stays and turns every hit away.
    if (std::isnan(minRelativeSpeed))
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8(name + ": collision effect speed is not a number; 0 is used"));
        minRelativeSpeed = 0;
    }
    if (!std::isfinite(zOffset))
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8(name + ": collision effect offset is not finite; 0 is used"));
        zOffset = 0;
    }
}

// Zeroing the time also ends a running cooldown once the game clock is past its length: with
// cooldown 2, a hit at time 10 plays at once, but one at time 1 is still refused.
void CollisionEffects::SetEffectsEnabled(bool enabled)
{
    effectsEnabled = enabled;
    lastEffectTime = 0;
}

void CollisionEffects::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision) { HandleCollision(CollisionPhase::Enter, collision); }
void CollisionEffects::OnCollisionStay(Ref<ZelvoEngine::Collision> collision) { HandleCollision(CollisionPhase::Stay, collision); }
void CollisionEffects::OnCollisionExit(Ref<ZelvoEngine::Collision> collision) { HandleCollision(CollisionPhase::Exit, collision); }

// Stops at the first contact for which HandleContact returns true. A null or empty contact array
// plays nothing.
void CollisionEffects::HandleCollision(int32_t messagePhase, Ref<ZelvoEngine::Collision> collision)
{
    if (!effectsEnabled || messagePhase != phase || !collision)
        return;
    Ref<managed::Array<ZelvoEngine::ContactPoint>> contacts = collision->get_contacts();
    for (int32_t i = 0; contacts && i < contacts->GetLength(); ++i)
        if (HandleContact((*contacts)[i], collision))
            return;
}

// Returns true to end the search, which is not the same as having played: without allContacts, a
// contact refused for cooldown or speed ends it too.
bool CollisionEffects::HandleContact(const ZelvoEngine::ContactPoint& contact, const Ref<ZelvoEngine::Collision>& collision)
{
    Ref<ZelvoEngine::Collider> own = contact.get_thisCollider();
    const int32_t layer = own ? own->get_gameObject()->get_layer() : 0;
    // Tests the layer of this object's own collider, not the other one's: layer 8 needs bit 256 in
    // the mask. A wrong layer returns false, so later contacts are still tried.
    if ((static_cast<uint32_t>(layerMask.value) & (1u << (static_cast<uint32_t>(layer) % 32u))) == 0)
        return false;
    const float now = ZelvoEngine::Time::get_time();
    // With cooldown 0.5 and an effect at 10, a hit at 10.25 is refused and one at 10.5 plays. With
    // allContacts, a positive cooldown also refuses the remaining contacts of the same collision,
    // as no time has passed; cooldown 0 lets each play.
    if (now - lastEffectTime < cooldown)
        return !allContacts;
    // Written as "not greater", so a speed equal to the minimum is refused, and so is NaN.
    if (!(collision->get_relativeVelocity().get_magnitude() > minRelativeSpeed))
        return !allContacts;
    Vector3 at = contact.get_point();
    at.z += zOffset;
    for (int32_t i = 0; effects && i < effects->get_Count(); ++i)
        PlayEffect(effects->get_Item(i), at);
    // Set after the whole list has run, so the effects of one contact do not block each other.
    lastEffectTime = now;
    return !allContacts;
}

void CollisionEffects::PlayEffect(int32_t kind, Vector3 at)
{
    // Handled before the effectObject check, because a sound needs no object.
    if (kind == CollisionEffectKind::PlaySound)
    {
        Ref<SoundPlayer> player = sound ? SoundPlayer::get_Instance() : nullptr;
        if (player)
            player->PlayAtPosition(sound, at.x, at.y, at.z);
        return;
    }
    // Kinds outside the range leave here, before the missing object could be reported for them.
    if (kind < CollisionEffectKind::SpawnParticles || kind > CollisionEffectKind::SpawnPrefab)
        return;
    if (!effectObject)
    {
        // One report per component: a hit every frame would flood the log.
        if (!missingObjectReported)
            ZelvoEngine::Debug::LogError(managed::String::FromUtf8(get_name()->ToUtf8() + ": collision effect has no effect object"));
        missingObjectReported = true;
        return;
    }
    Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
    switch (kind)
    {
    case CollisionEffectKind::SpawnParticles:
        if (spawner)
            spawner->SpawnEffect(effectObject, false, at.x, at.y, at.z);
        break;
    case CollisionEffectKind::PlayPooledEffect:
        if (spawner)
            spawner->ShowOneShot(effectObject, at, ZelvoEngine::Quaternion::get_identity());
        break;
    // Plays the system on effectObject itself, where it stands; the contact point is not used.
    case CollisionEffectKind::PlayParticleSystem:
        if (Ref<ZelvoEngine::ParticleSystem> system = effectObject->GetComponent<ZelvoEngine::ParticleSystem>())
            system->Play();
        break;
    // The range check above keeps unknown numbers from reaching this branch and creating objects.
    default:
        ZelvoEngine::Object::Instantiate(effectObject.Get(), at, ZelvoEngine::Quaternion::get_identity());
        break;
    }
}
}  // namespace Game
