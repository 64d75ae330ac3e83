/*
 * Turns one hard hit, or a direct call to Explode, into a single blast. Start bounds the level's
 * settings first, because the physics calls later use them unchecked. Explode then pushes the
 * bodies, shows the effect and sound, records the count and starts the debris coroutine, in that
 * order. PushBodiesInRange and PushBody both go through PushFrom to BlastImpulse, so one falloff
 * rule holds for both. The object outlives the blast until DestroyCrate runs, either from the
 * debris callback or straight from the coroutine when there is no debris.
 */
#include "Game/Contraption/LevelObjects/ExplosiveCrate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Contraption/ExplosivePart.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/Physics.h"

MANAGED_REGISTER(Game::ExplosiveCrate, Game::kGameImage, "", "ExplosiveCrate")
{
    MANAGED_FIELD(exploded).Private().NotSerialized();
    MANAGED_FIELD(force);
    MANAGED_FIELD(radius);
    MANAGED_FIELD(impactThreshold);
    MANAGED_FIELD(effectPrefab);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(Explode);
    MANAGED_METHOD(PushBodiesInRange);
    MANAGED_METHOD(FindBody);
    MANAGED_METHOD(CountColliders);
    MANAGED_METHOD(PushBody);
    MANAGED_METHOD(RecordExplosion);
    MANAGED_METHOD(DebrisSequence).Private();
    MANAGED_METHOD(DestroyCrate).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
void CrateError(const Ref<GameObject>& object, const std::string& text)
{
    ZelvoEngine::Debug::LogError(managed::String::FromUtf8(object->get_name()->ToUtf8() + ": " + text));
}
}  // namespace

void ExplosiveCrate::Start() { CheckSettings(); }

// Level data may give anything: the blast must not send a NaN or boundless impulse into the physics.
void ExplosiveCrate::CheckSettings()
{
    // This test must come before the clamp: a NaN compares false with both bounds and would pass
    // through it. An infinite force becomes 0 here, not kMaxForce.
    if (!std::isfinite(force))
    {
        CrateError(get_gameObject(), "crate force is not finite; the blast pushes nothing");
        force = 0;
    }
    force = std::clamp(force, -kMaxForce, kMaxForce);
    // Positive infinity passes this test and is cut to kMaxRadius below.
    if (std::isnan(radius) || radius < 0)
    {
        CrateError(get_gameObject(), "crate radius is not a distance; the blast reaches nothing");
        radius = 0;
    }
    radius = std::min(radius, kMaxRadius);
    if (std::isnan(impactThreshold))
    {
        CrateError(get_gameObject(), "crate impact threshold is not a number; only other code sets it off");
        // No speed is greater than infinity, so the test in OnCollisionEnter stays false, while a
        // direct call to Explode still works.
        impactThreshold = std::numeric_limits<float>::infinity();
    }
}

void ExplosiveCrate::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    // The comparison is strict: at threshold 5 a hit at speed 5 does nothing and one at 5.1
    // explodes.
    if (collision && collision->get_relativeVelocity().get_magnitude() > impactThreshold)
        Explode();
}

void ExplosiveCrate::Explode()
{
    if (exploded)
        return;
    // Set before the blast, so that a call that comes back here while other parts are going off
    // returns at the test above.
    exploded = true;
    PushBodiesInRange();
    ShowEffectAndSound();
    RecordExplosion();
    StartCoroutine(DebrisSequence());
}

// Each collider found pushes its body by 1 / CountColliders. A body with four collider objects,
// three of them in range, gets three pushes of a quarter, so three quarters of the full impulse.
void ExplosiveCrate::PushBodiesInRange()
{
    const Vector3 at = get_transform()->get_position();
    Ref<managed::Array<Ref<ZelvoEngine::Collider>>> found = ZelvoEngine::Physics::OverlapSphere(at, radius);
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
    {
        Ref<ZelvoEngine::Collider> collider = (*found)[i];
        if (!collider)
            continue;
        // The body the collider moves with: its own or the nearest parent's.
        if (Ref<ZelvoEngine::Rigidbody> body = collider->get_attachedRigidbody())
            PushFrom(at, body, 1.0f / static_cast<float>(CountColliders(body->get_gameObject(), 0)));
        // Asked for every collider, with or without a body, so a part found through two colliders
        // gets two Explode calls.
        if (Ref<ExplosivePart> part = ExplosivePart::FindOn(collider->get_gameObject()))
            part->Explode();
    }
}

// A missing spawner, game data or sound player skips only its own step: the blast has already pushed.
void ExplosiveCrate::ShowEffectAndSound()
{
    // For a crate at z 2 the effect appears at z -10, while the sound plays at the crate itself.
    const Vector3 at = get_transform()->get_position();
    Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
    // Without an effect there is nothing the spawner could have shown.
    if (effectPrefab && !spawner)
        CrateError(get_gameObject(), "crate explosion has no effect spawner; no effect is shown");
    else if (effectPrefab)
        spawner->SpawnEffect(effectPrefab, true, at.x, at.y, at.z - kEffectDepth);
    // A missing library or player is reported; a library that merely has no explosion sound stays
    // silent without an error.
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (!sounds || !player)
        CrateError(get_gameObject(), "crate explosion has no game data or sound player; no sound plays");
    else if (sounds->explosion)
        player->PlayAtPosition(sounds->explosion, at.x, at.y, at.z);
}

// Tests the object itself first, then each parent in turn, and returns the nearest one with a
// Rigidbody. The result is null when none has one or the object is null.
Ref<GameObject> ExplosiveCrate::FindBody(Ref<GameObject> object)
{
    for (Ref<Transform> at = object ? object->get_transform() : nullptr; at; at = at->get_parent())
        if (at->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>())
            return at->get_gameObject();
    return nullptr;
}

// Recursive: count is the running total, started at 0 by the outermost caller. A body with a
// collider and two children with one each goes 1, 2, 3, so each share is 1/3.
int32_t ExplosiveCrate::CountColliders(Ref<GameObject> object, int32_t count)
{
    if (object->GetComponent<ZelvoEngine::Collider>())
        ++count;
    Ref<Transform> transform = object->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        count = CountColliders(transform->GetChild(i)->get_gameObject(), count);
    return count;
}

void ExplosiveCrate::PushBody(Ref<GameObject> body, float share)
{
    if (body)
        PushFrom(get_transform()->get_position(), body->GetComponent<ZelvoEngine::Rigidbody>(), share);
}

void ExplosiveCrate::PushFrom(Vector3 at, const Ref<ZelvoEngine::Rigidbody>& rigidbody, float share)
{
    if (!rigidbody)
        return;
    Vector3 impulse;
    if (BlastImpulse(rigidbody->get_transform()->get_position() - at, force, share, rigidbody->get_mass(), impulse))
        rigidbody->AddForce(impulse, ZelvoEngine::ForceMode::Impulse);
}

bool ExplosiveCrate::BlastImpulse(Vector3 d, float force, float share, float mass, Vector3& impulse)
{
    // Distances below 1 count as 1, which keeps the division bounded near the centre. Force 100
    // with share 0.5 at distance 4 gives 50 / 8 = 6.25.
    const float distance = std::max(d.get_magnitude(), 1.0f);
    float g = force * share / std::pow(distance, 1.5f);
    // A body of no or negative mass is not pushed at all.
    mass = std::max(mass, 0.0f);
    // Light bodies get a reduced impulse: g is scaled by 0.05 at mass 0.05, by 0.5 at mass 0.2,
    // and not at all from 0.4 up.
    if (mass < 0.1f)
        g *= mass;
    else if (mass < 0.4f)
        g *= mass / 0.4f;
    impulse = d.get_normalized() * g;
    // impulse is written even when this returns false, so a caller must test the result before
    // using it.
    return std::isfinite(impulse.x) && std::isfinite(impulse.y) && std::isfinite(impulse.z);
}

void ExplosiveCrate::RecordExplosion()
{
    // A scene without a progress store has nowhere to keep the count.
    if (!AchievementReporter::get_IsInstantiated() || !ProgressStore::Store)
        return;
    Ref<managed::String> key = managed::String::FromUtf8(kExplosionCountKey);
    // The new count is stored before the achievements are checked: a stored 9 becomes 10, and 10
    // is what the check holds.
    const int32_t count = ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr) + 1;
    ProgressStore::SetIntCounter(key, count, ProgressStore::LocalStore);
    Ref<CountThresholdCheck> counted = managed::New<CountThresholdCheck>(count);
    Ref<AchievementReporter::ThresholdCheck> reached =
        AchievementReporter::ThresholdCheck::FromMethod(counted, &CountThresholdCheck::IsReached);
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    for (const char* id : {kAchievementId1, kAchievementId2, kAchievementId3})
        reporter->ReportProgressChecked(managed::String::FromUtf8(id), reached, 100.0);
}

// Destroys the whole object, not just this component, so the debris children go with it.
void ExplosiveCrate::DestroyCrate() { ZelvoEngine::Object::Destroy(get_gameObject().Get()); }

managed::IEnumerator ExplosiveCrate::DebrisSequence()
{
    Ref<ColliderSetup> debris = GetComponentInChildren<ColliderSetup>();
    if (!debris)
    {
        DestroyCrate();
        co_return;
    }
    // Hides the renderer on the crate's own object alone; the debris children keep theirs.
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        renderer->set_enabled(false);
    // Hooked up before the first mode change, so that no switch-off is missed. Combine keeps the
    // callbacks already registered.
    debris->onSwitchedOff = ColliderSetup::Callback::Combine(
        debris->onSwitchedOff, ColliderSetup::Callback::FromMethod(Ref<ExplosiveCrate>(this), &ExplosiveCrate::DestroyCrate));
    debris->SetMode(1);
    float seconds = 0;
    // The time of the last key is the length of the wait: keys at 0, 0.3 and 1.5 give 1.5 seconds.
    // Without a curve or keys it is 0.
    if (debris->growCurve && debris->growCurve->get_length() > 0)
        seconds = debris->growCurve->get_Item(debris->growCurve->get_length() - 1).time;
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    // This path does not destroy the crate itself; that is left to the onSwitchedOff callback.
    debris->SetMode(0);
}
}  // namespace Game
