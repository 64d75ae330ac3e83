/*
 * Cycles a creature between visible, knocked and reset, driven by game state changes and trigger
 * contacts. Start caches the child objects and the sample points that the later methods rely on.
 * Reset prepares the item and leaves the visual and collider off; the next Update turns both on,
 * then handles blinking and the gaze. Trigger contacts go through TestKnock, which finds the
 * sensor behind the collider and calls Knock when that sensor reaches the creature. From then on
 * isKnocked halts Update and ignores further contacts until Reset clears it.
 */
#include "Game/Levels/WatchingCreature.h"

#include <cmath>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/PartGoalTrigger.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/NamedListLookup.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/ZoneTriggerRelay.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Physics/SphereCollider.h"

MANAGED_REGISTER(Game::WatchingCreature, Game::kGameImage, "", "WatchingCreature")
{
    MANAGED_FIELD(itemPrefab);
    MANAGED_FIELD(heldItem).Private().NotSerialized();
    MANAGED_FIELD(itemMount).Private().NotSerialized();
    MANAGED_FIELD(visual).Private().NotSerialized();
    MANAGED_FIELD(eyes).Private().NotSerialized();
    MANAGED_FIELD(pupil).Private().NotSerialized();
    MANAGED_FIELD(lookTarget).Private().NotSerialized();
    MANAGED_FIELD(knockParticles).Private().NotSerialized();
    MANAGED_FIELD(isKnocked).Private().NotSerialized();
    MANAGED_FIELD(lookSelector).Private().NotSerialized();
    MANAGED_FIELD(blinkTimer).Private().NotSerialized();
    MANAGED_FIELD(samplePoints).Private().NotSerialized();
    MANAGED_FIELD(cachedTransform).Private().NotSerialized();
    MANAGED_FIELD(lastGameState).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerStay);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(AttachItem);
    MANAGED_METHOD(Knock);
    MANAGED_METHOD(PupilOffset);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;
using StateHub = TypedEventHub<GameStateChange>;

namespace
{
// Gives null for a missing parent or child, so every child of the creature is optional and its
// users test for it.
Ref<GameObject> ChildNamed(const Ref<Transform>& parent, const char* name)
{
    Ref<Transform> child = parent ? parent->Find(String::FromUtf8(name)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

Vector3 WithoutDepth(Vector3 v) { return Vector3(v.x, v.y, 0); }
}  // namespace

void WatchingCreature::FindChildren()
{
    cachedTransform = get_transform();
    if (Ref<GameObject> particles = ChildNamed(cachedTransform, kKnockParticlesName))
        knockParticles = particles->GetComponent<ZelvoEngine::ParticleSystem>();
    itemMount = ChildNamed(cachedTransform, kItemMountName);
    visual = ChildNamed(cachedTransform, kVisualName);
    // Eyes and pupil are searched for below the visual, and the selector sits on the eyes, so the
    // lookups must stay in this order.
    eyes = visual ? ChildNamed(visual->get_transform(), kEyesName) : nullptr;
    pupil = visual ? ChildNamed(visual->get_transform(), kPupilName) : nullptr;
    lookSelector = eyes ? eyes->GetComponent<NamedListLookup>() : nullptr;
}

// Collects the creature's position and four points around it, right, left, up and down, for the
// cone test. They are world positions taken once at Start and do not follow later movement.
// Without a collider the list stays empty and ConeReaches tests the position alone.
void WatchingCreature::BuildSamplePoints()
{
    samplePoints = managed::New<managed::List<Vector3>>();
    Ref<ZelvoEngine::Collider> collider = GetComponent<ZelvoEngine::Collider>();
    if (!collider)
        return;
    const Vector3 extents = collider->get_bounds().get_extents();
    samplePoints->Add(cachedTransform->get_position());
    samplePoints->Add(cachedTransform->TransformPoint(Vector3(extents.x, 0, 0)));
    samplePoints->Add(cachedTransform->TransformPoint(Vector3(-extents.x, 0, 0)));
    samplePoints->Add(cachedTransform->TransformPoint(Vector3(0, extents.y, 0)));
    samplePoints->Add(cachedTransform->TransformPoint(Vector3(0, -extents.y, 0)));
}

void WatchingCreature::Start()
{
    FindChildren();
    // OnDestroy builds its handler from the same object and method to take this listener off
    // again, so the two calls must stay in step.
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<WatchingCreature>(this), &WatchingCreature::OnGameStateChanged));
    BuildSamplePoints();
}

void WatchingCreature::OnDestroy()
{
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<WatchingCreature>(this), &WatchingCreature::OnGameStateChanged));
}

// Points towards the target with a length capped at kPupilTravel. A target 4 units to the right is
// normalized to (1, 0, 0) and gives 0.035; one only 0.5 away is not normalized and gives 0.0175.
Vector3 WatchingCreature::PupilOffset(Vector3 from, Vector3 target)
{
    Vector3 d = target - from;
    if (d.get_magnitude() > 1)
        d = d.get_normalized();
    return d * kPupilTravel;
}

void WatchingCreature::Update()
{
    // Must come before the lines below, which would otherwise show the creature and enable its
    // collider again in the frame after a knock.
    if (isKnocked)
        return;
    // Undoes the hiding done by Reset, so a reset creature reappears on its next Update.
    if (visual)
        visual->SetActive(true);
    SetColliderEnabled(true);
    blinkTimer -= ZelvoEngine::Time::get_deltaTime();
    // True only in the frame in which the timer runs out; the timer then restarts at 3 to 6
    // seconds and the next frame asks for the open eyes again.
    const bool blink = blinkTimer <= 0;
    if (blink)
        blinkTimer = ZelvoEngine::Random::Range(kMinBlinkSeconds, kMaxBlinkSeconds);
    if (lookSelector)
        lookSelector->FindByName(String::FromUtf8(blink ? kBlinkEntry : kOpenEyesEntry));
    // The offset replaces the pupil's local position rather than adding to it, so it cannot drift.
    // Without a target the pupil stays where it was.
    if (lookTarget && pupil)
        pupil->get_transform()->set_localPosition(
            PupilOffset(cachedTransform->get_position(), lookTarget->get_transform()->get_position()));
}

// Only a direct step between states 1 and 6 resets the creature. Going 1, 6 does so, but 1, 3, 6
// does not, because lastGameState is 3 when 6 arrives.
void WatchingCreature::OnGameStateChanged(GameStateChange change)
{
    if (change.newState == 6 && lastGameState == 1)
    {
        Reset();
        Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
        Ref<Contraption> contraption = director ? director->get_Contraption() : nullptr;
        Ref<PartBase> core = contraption ? contraption->FindPartOfKind(kCorePartKind) : nullptr;
        // Looked up anew at each step from 1 to 6, and null if the director, the contraption or
        // its core is missing. The step back to 1 keeps the previous target.
        lookTarget = core ? core->get_gameObject() : nullptr;
    }
    else if (change.newState == 1 && lastGameState == 6)
        Reset();
    // Recorded for every change, including those ignored above, and only after the comparisons
    // have used the old value.
    lastGameState = change.newState;
}

void WatchingCreature::SetColliderEnabled(bool enabled)
{
    if (Ref<ZelvoEngine::Collider> collider = GetComponent<ZelvoEngine::Collider>())
        collider->set_enabled(enabled);
}

// Restores the item first, then hides the creature and switches its collider off. Clearing
// isKnocked is what lets the next Update bring both back.
void WatchingCreature::Reset()
{
    AttachItem();
    if (visual)
        visual->SetActive(false);
    SetColliderEnabled(false);
    if (knockParticles)
        knockParticles->Stop();
    isKnocked = false;
    blinkTimer = ZelvoEngine::Random::Range(kMinBlinkSeconds, kMaxBlinkSeconds);
}

void WatchingCreature::ClearItem()
{
    // An item with a PartGoalTrigger belongs to the level's goal and survives; the early return
    // leaves the mount's children alone as well.
    if (heldItem && heldItem->GetComponent<PartGoalTrigger>())
        return;
    if (heldItem)
        ZelvoEngine::Object::DestroyImmediate(heldItem.Get());
    heldItem = nullptr;
    // Covers a call made before FindChildren has filled the field.
    if (!itemMount)
        itemMount = ChildNamed(get_transform(), kItemMountName);
    if (!itemMount)
        return;
    Ref<Transform> mount = itemMount->get_transform();
    // Children are destroyed at once, so the loop runs from the last index down: with three
    // children it visits 2, 1, 0, and no removal shifts one still to come.
    for (int32_t i = mount->get_childCount() - 1; i >= 0; --i)
        ZelvoEngine::Object::DestroyImmediate(mount->GetChild(i)->get_gameObject().Get());
}

// Finds an item in one of three ways: it keeps the goal item ClearItem spared, picks up a goal
// item already lying in the scene when no prefab is set, or clones the prefab onto the mount.
// Whichever it is, the item is then placed at the creature.
void WatchingCreature::AttachItem()
{
    ClearItem();
    Ref<Transform> transform = get_transform();
    if (!itemPrefab && !heldItem)
    {
        Ref<ZelvoEngine::SphereCollider> sphere = GetComponent<ZelvoEngine::SphereCollider>();
        ZelvoEngine::RaycastHit hit;
        const Vector3 forward = transform->get_forward();
        // A zero, negative, infinite or NaN radius skips the cast, and the creature then holds
        // nothing.
        const bool usable = sphere && sphere->get_radius() > 0 && std::isfinite(sphere->get_radius());
        // The sweep starts two units behind the creature and moves forward, so an item at the
        // creature's own position lies in its path instead of at its start.
        if (usable && ZelvoEngine::Physics::SphereCast(transform->get_position() - forward * 2.0f, sphere->get_radius(),
                                                        forward * 3.0f, hit))
        {
            Ref<ZelvoEngine::Collider> found = hit.get_collider();
            Ref<PartGoalTrigger> item = found ? found->GetComponentInChildren<PartGoalTrigger>() : nullptr;
            if (item)
            {
                // The object found carries a PartGoalTrigger, so later calls of ClearItem keep it
                // and this search is not repeated while it exists.
                heldItem = item->get_gameObject();
                // Keeps physics from moving the item until Knock makes the body dynamic again.
                if (Ref<ZelvoEngine::Rigidbody> body = heldItem->GetComponent<ZelvoEngine::Rigidbody>())
                    body->set_isKinematic(true);
            }
        }
    }
    if (!heldItem && itemPrefab && itemMount)
    {
        heldItem = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(itemPrefab.Get()));
        heldItem->set_name(itemPrefab->get_name());
        Ref<Transform> item = heldItem->get_transform();
        item->set_parent(itemMount->get_transform());
        // Local scale and rotation are set after the parent, since they are relative to it.
        item->set_localScale(Vector3(1, 1, 1));
        item->set_localRotation(ZelvoEngine::Quaternion::get_identity());
        if (Ref<ZelvoEngine::Rigidbody> body = heldItem->GetComponent<ZelvoEngine::Rigidbody>())
            body->set_isKinematic(true);
    }
    if (heldItem)
    {
        Ref<ZelvoEngine::Collider> collider = heldItem->GetComponent<ZelvoEngine::Collider>();
        // Lowers the item by half its height so that its top meets the creature's position. With a
        // centred collider of half height 0.4 and the creature at y 2, the item goes to y 1.6.
        // Without a collider it sits exactly at the creature.
        const float drop = collider ? collider->get_bounds().get_extents().y : 0.0f;
        heldItem->get_transform()->set_position(transform->get_position() - Vector3(0, drop, 0));
    }
}

void WatchingCreature::OnTriggerEnter(Ref<ZelvoEngine::Collider> other) { TestKnock(other); }
// Testing during the stay as well catches a sensor that becomes active, or a cone that turns
// towards the creature, after the contact began.
void WatchingCreature::OnTriggerStay(Ref<ZelvoEngine::Collider> other) { TestKnock(other); }

// A part's sensor is its zone; the zone's trigger child carries the relay that points back to it.
void WatchingCreature::TestKnock(const Ref<ZelvoEngine::Collider>& other)
{
    // Enter and stay can both report one contact; this check makes it count as a single knock.
    if (isKnocked || !other)
        return;
    Ref<ZoneTriggerRelay> link = other->GetComponent<ZoneTriggerRelay>();
    Ref<ColliderSetup> sensor = link ? link->get_owner() : nullptr;
    if (!sensor || !sensor->IsActive())
        return;
    // Touching a round zone is enough, while a cone's trigger contact must still be confirmed by
    // ConeReaches.
    if (sensor->kind == ColliderSetup::kRoundZone)
        Knock();
    else if (sensor->kind == ColliderSetup::kConeZone && ConeReaches(*sensor, WithoutDepth(other->get_transform()->get_position())))
        Knock();
}

// Accepts the creature if it is within the active radius of the cap centre, or if one sample point
// is near the cone's origin or inside its angle. The angle test has no distance limit of its own;
// the trigger contact that led here provides it.
bool WatchingCreature::ConeReaches(const ColliderSetup& sensor, Vector3 from)
{
    Ref<Transform> zone = const_cast<ColliderSetup&>(sensor).get_transform();
    const Vector3 own = get_transform()->get_position();
    if ((own - zone->TransformPoint(sensor.capCentre)).get_magnitude() < sensor.activeRadius)
        return true;
    // The angle is measured from the zone's up axis, so a cone of 60 degrees gives 30 to each
    // side: a point 20 degrees off passes, one 40 degrees off passes only within reach of the
    // origin.
    const float half = sensor.coneAngle * 0.5f;
    const float reach = sensor.capSize + sensor.outlineWidth;
    const Vector3 up = zone->get_up();
    if (!samplePoints || samplePoints->get_Count() == 0)
    {
        const Vector3 point = WithoutDepth(own);
        return (point - from).get_magnitude() <= reach || Vector3::Angle(point - from, up) < half;
    }
    for (int32_t i = 0; i < samplePoints->get_Count(); ++i)
    {
        const Vector3 point = samplePoints->get_Item(i);
        if ((point - from).get_magnitude() <= reach || Vector3::Angle(point - from, up) < half)
            return true;
    }
    return false;
}

// Does not check isKnocked itself, so a direct call while already knocked is counted again;
// TestKnock does the check for contacts.
void WatchingCreature::Knock()
{
    Ref<ZelvoEngine::Rigidbody> body = heldItem ? heldItem->GetComponent<ZelvoEngine::Rigidbody>() : nullptr;
    if (body)
    {
        body->set_isKinematic(false);
        // A sleeping body would not begin to fall merely by becoming dynamic.
        body->WakeUp();
    }
    // Tested before the visual is hidden below; in the other order the sound would never play.
    if (visual && visual->get_activeInHierarchy())
    {
        Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
        Ref<SoundPlayer> player = SoundPlayer::get_Instance();
        const Vector3 at = get_transform()->get_position();
        if (sounds && player && sounds->creatureKnock)
            player->PlayAtPosition(sounds->creatureKnock, at.x, at.y, at.z);
    }
    if (visual)
        visual->SetActive(false);
    SetColliderEnabled(false);
    if (knockParticles)
        knockParticles->Play();
    // Set before counting, so an exception while counting cannot lead to a second knock from the
    // next contact.
    isKnocked = true;
    CountKnock();
}

// Counts only in scenes of kCountingSceneKind, and only when the reporter, level context and
// progress store all exist; otherwise the knock leaves no trace in the count.
void WatchingCreature::CountKnock()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (!AchievementReporter::get_IsInstantiated() || !context || context->get_SceneKind() != kCountingSceneKind ||
        !ProgressStore::Store)
        return;
    Ref<String> key = String::FromUtf8(kKnockCountKey);
    // A missing key reads as 0, so the first knock stores 1. The total is saved before the report
    // and grows whether or not the achievement is reached.
    const int32_t count = ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr) + 1;
    ProgressStore::SetIntCounter(key, count, ProgressStore::LocalStore);
    // Counted strictly beyond the threshold: the check is given one less.
    Ref<CountThresholdCheck> counted = managed::New<CountThresholdCheck>(count - 1);
    AchievementReporter::get_Instance()->ReportProgressChecked(
        String::FromUtf8(kKnockAchievement),
        AchievementReporter::ThresholdCheck::FromMethod(counted, &CountThresholdCheck::IsReached), 100.0);
}
}  // namespace Game
