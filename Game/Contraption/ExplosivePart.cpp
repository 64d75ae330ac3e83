/*
 * Runs an explosive part from arming to removal. A toggle or a hard enough impact leads to
 * Explode, which pushes nearby bodies, fires other explosive parts through the shared live list,
 * then shows and counts the blast and detaches the part from its contraption. The exploded flag
 * makes this happen once per part. BlastSequence finally plays the collider setup's blast phase,
 * after which the game object is destroyed.
 */
#include "Game/Contraption/ExplosivePart.h"

#include <limits>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/LevelObjects/ExplosiveCrate.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/Physics.h"

MANAGED_REGISTER(Game::ExplosionCountCheck, Game::kGameImage, "", "ExplosionCountCheck")
{
    builder.Sealed();
    MANAGED_FIELD(count);
    MANAGED_METHOD(IsExceeded);
}

MANAGED_REGISTER(Game::ExplosivePart, Game::kGameImage, "", "ExplosivePart")
{
    MANAGED_FIELD(blastForce);
    MANAGED_FIELD(blastRadius);
    MANAGED_FIELD(triggerSpeed);
    MANAGED_FIELD(exploded).Private().NotSerialized();
    MANAGED_FIELD(blastEffect);
    MANAGED_STATIC_FIELD(live).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDrawGizmos);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(Explode);
    MANAGED_METHOD(CountExplosion);
    MANAGED_METHOD(FindOn);
    MANAGED_METHOD(BlastSequence).Private();
    MANAGED_METHOD(DestroyPart).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kExplosiveLargest = 1.0e6f;
}  // namespace

bool ExplosionCountCheck::Report(std::initializer_list<const char*> identifiers)
{
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    if (!reporter)
        return false;
    // One check object serves all identifiers. Its comparison is strict: a count of 10 does not
    // exceed a threshold of 10, but 11 does.
    Ref<AchievementReporter::ThresholdCheck> check =
        AchievementReporter::ThresholdCheck::FromMethod(Ref<ExplosionCountCheck>(this), &ExplosionCountCheck::IsExceeded);
    for (const char* identifier : identifiers)
        if (reporter->ReportProgressChecked(managed::String::FromUtf8(identifier), check, 100))
            return true;
    return false;
}

Ref<managed::List<Ref<ExplosivePart>>> ExplosivePart::live;

void ExplosivePart::Awake()
{
    // The list is shared by all explosive parts and made by the first one to awake, so users of it
    // must accept null.
    if (!live)
        live = managed::New<managed::List<Ref<ExplosivePart>>>();
    live->Add(Ref<ExplosivePart>(this));
}

void ExplosivePart::OnDestroy()
{
    // Pairs with the Add in Awake; without it FindOn would go on visiting destroyed parts.
    if (live)
        live->Remove(Ref<ExplosivePart>(this));
}

// A short list of the live parts, not a component search on every collider a blast finds.
Ref<ExplosivePart> ExplosivePart::FindOn(const Ref<GameObject>& object)
{
    for (int32_t i = 0; live && i < live->get_Count(); ++i)
    {
        Ref<ExplosivePart> part = live->get_Item(i);
        // Only the part's own game object matches. A collider on a child object does not lead to
        // the part.
        if (part && part->get_gameObject() == object)
            return part;
    }
    return nullptr;
}

void ExplosivePart::Start() { CheckSettings(); }

void ExplosivePart::OnDrawGizmos()
{
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color::get_yellow());
    ZelvoEngine::Gizmos::DrawWireSphere(get_transform()->get_position(), blastRadius);
}

// Stored prefabs may carry anything: no NaN or boundless impulse may reach the physics.
void ExplosivePart::CheckSettings()
{
    blastForce = CheckSetting(blastForce, -kExplosiveLargest, kExplosiveLargest, 0.0f, "blastForce", this);
    blastRadius = CheckSetting(blastRadius, 0.0f, ExplosiveCrate::kMaxRadius, 0.0f, "blastRadius", this);
    // Not a number: impacts never set it off, the player still can.
    triggerSpeed = CheckSetting(triggerSpeed, -kExplosiveLargest, std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::infinity(), "triggerSpeed", this);
}

void ExplosivePart::OnContraptionStart()
{
    // Counts this part as one available control; Explode takes the same amount back.
    if (contraption)
        contraption->AddControlCount(kind, GetButtonIndex(), 1);
}

void ExplosivePart::Toggle() { Explode(); }

void ExplosivePart::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    PartBase::OnCollisionEnter(collision);
    // The comparison is strict, so an infinite triggerSpeed can never be passed, while a negative
    // one lets every collision with data fire the part. Toggle does not look at this speed.
    if (collision && collision->get_relativeVelocity().get_magnitude() > triggerSpeed)
        Explode();
}

void ExplosivePart::Explode()
{
    if (exploded)
        return;
    // Must be set before the search below. The blast can find this part's own collider, and two
    // explosives in range find each other, so without the flag the calls would recurse without
    // end. It also keeps the control count from being lowered twice.
    exploded = true;
    if (contraption)
        contraption->AddControlCount(kind, GetButtonIndex(), -1);
    const Vector3 at = get_transform()->get_position();
    Ref<managed::Array<Ref<ZelvoEngine::Collider>>> found = ZelvoEngine::Physics::OverlapSphere(at, blastRadius);
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
    {
        Ref<ZelvoEngine::Collider> collider = (*found)[i];
        if (!collider)
            continue;
        if (Ref<ZelvoEngine::Rigidbody> rigidbody = collider->get_attachedRigidbody())
        {
            // The search returns colliders, not bodies, so a body with several colliders comes up
            // several times. Each hit therefore carries only a part of the push: with 4 counted
            // colliders the share is 0.25, and a body with two of them in range is pushed twice at
            // that share.
            const float share = 1.0f / static_cast<float>(ExplosiveCrate::CountColliders(rigidbody->get_gameObject(), 0));
            Vector3 impulse;
            // A false result means there is no impulse to apply, and the body is left alone.
            if (ExplosiveCrate::BlastImpulse(rigidbody->get_transform()->get_position() - at, blastForce, share,
                                             rigidbody->get_mass(), impulse))
                rigidbody->AddForce(impulse, ZelvoEngine::ForceMode::Impulse);
        }
        // The chain runs depth first: the neighbour finishes its own pushes, effects and count
        // before this loop moves on to the next collider. A long row of explosives thus goes off
        // within a single call.
        if (Ref<ExplosivePart> other = FindOn(collider->get_gameObject()))
            other->Explode();
    }
    ShowBlast();
    CountExplosion();
    // Leaves the contraption now, while the game object lives on until BlastSequence is done with
    // it.
    if (contraption)
        contraption->RemovePart(Ref<PartBase>(this));
    StartCoroutine(BlastSequence());
}

// A missing sound player, game data or spawner skips only its own step: the blast has pushed already.
void ExplosivePart::ShowBlast()
{
    const Vector3 at = get_transform()->get_position();
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (sounds && player && sounds->explosion)
        player->PlayAtPosition(sounds->explosion, at.x, at.y, at.z);
    Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
    // The effect is moved 12 units down the z axis from the part, so a part at z 0 shows it at z
    // -12.
    if (spawner && blastEffect)
        spawner->SpawnEffect(blastEffect, true, at.x, at.y, at.z - kEffectDepth);
}

void ExplosivePart::CountExplosion()
{
    // Without a reporter the stored count is not raised either, so such explosions are not made up
    // for later.
    if (!AchievementReporter::get_IsInstantiated())
        return;
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Without an open save store there is nowhere to keep the count.
    if (!context || !context->IsLevelScene() || !ProgressStore::Store)
        return;
    Ref<managed::String> key = managed::String::FromUtf8(kExplosionCountKey);
    // A missing key reads as 0, so the first explosion stores 1. The new count is written before
    // it is reported, and stays stored whether or not an achievement is reached.
    const int32_t count = ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr) + 1;
    ProgressStore::SetIntCounter(key, count, ProgressStore::LocalStore);
    managed::New<ExplosionCountCheck>(count)->Report({kAchievementId1, kAchievementId2, kAchievementId3});
}

void ExplosivePart::DestroyPart() { ZelvoEngine::Object::Destroy(get_gameObject().Get()); }

managed::IEnumerator ExplosivePart::BlastSequence()
{
    Ref<ColliderSetup> setup = GetComponentInChildren<ColliderSetup>();
    // With no collider setup there is no blast phase to wait for, and the part goes at once.
    if (!setup)
    {
        DestroyPart();
        co_return;
    }
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponentInChildren<ZelvoEngine::Renderer>())
        renderer->set_enabled(false);
    // The handler is combined with those already there, so they still run. It is attached before
    // the first mode change, because on this path the object is destroyed only through
    // onSwitchedOff.
    setup->onSwitchedOff = ColliderSetup::Callback::Combine(
        setup->onSwitchedOff, ColliderSetup::Callback::FromMethod(Ref<ExplosivePart>(this), &ExplosivePart::DestroyPart));
    setup->SetMode(1);
    float seconds = 0;
    // The wait lasts until the time of the curve's last key: keys at 0, 0.2 and 0.5 give 0.5
    // seconds. A missing or empty curve leaves it at 0.
    if (setup->growCurve && setup->growCurve->get_length() > 0)
        seconds = setup->growCurve->get_Item(setup->growCurve->get_length() - 1).time;
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    setup->SetMode(0);
}
}  // namespace Game
