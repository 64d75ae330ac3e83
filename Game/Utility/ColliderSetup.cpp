/*
 * Runs a trigger zone, either round with one sphere collider or a cone with three, and switches it
 * on and off with an animation. SetUp checks the settings, hides or shows the visuals and finds or
 * makes the child that carries the colliders and the relay. SetActive and SetMode then record the
 * wanted state and start the Switch coroutine, which scales visuals and radii along a curve and
 * settles on the final state. The field active is shared by all of these and picks the curve, the
 * radii and the end position.
 */
#include "Game/Utility/ColliderSetup.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/ZoneTriggerRelay.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::ColliderSetup, Game::kGameImage, "", "ColliderSetup")
{
    MANAGED_FIELD(kind);
    MANAGED_FIELD(size);
    MANAGED_FIELD(outlineWidth);
    MANAGED_FIELD(coneAngle);
    MANAGED_FIELD(coneHeight);
    MANAGED_FIELD(segmentCount);
    MANAGED_FIELD(activeRadius);
    MANAGED_FIELD(capCentre);
    MANAGED_FIELD(visual);
    MANAGED_FIELD(capVisual);
    MANAGED_FIELD(capSize);
    MANAGED_FIELD(growCurve);
    MANAGED_FIELD(shrinkCurve);
    MANAGED_FIELD(onSwitchedOff).NotSerialized();
    MANAGED_FIELD(active);
    MANAGED_FIELD(inactiveRadius);
    MANAGED_FIELD(sendMessages);
    MANAGED_FIELD(useColliders);
    MANAGED_FIELD(keepCollidersEnabled);
    MANAGED_FIELD(animate);
    MANAGED_FIELD(collider1);
    MANAGED_FIELD(collider2);
    MANAGED_FIELD(collider3);
    MANAGED_FIELD(relay);
    MANAGED_FIELD(triggered);
    MANAGED_FIELD(mode);
    MANAGED_METHOD(IsActive);
    MANAGED_METHOD(SetActive);
    MANAGED_METHOD(SetUp);
    MANAGED_METHOD(ApplyState);
    MANAGED_METHOD(SetLayer);
    MANAGED_METHOD(StartSwitch);
    MANAGED_METHOD(OnDrawGizmos);
    MANAGED_METHOD(get_Triggered);
    MANAGED_METHOD(SetMode);
    MANAGED_METHOD(Switch).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::SphereCollider;
using ZelvoEngine::Vector3;

namespace
{
// The time of the curve's last key: the length of a switch.
float DurationOf(const Ref<ZelvoEngine::AnimationCurve>& curve)
{
    // A missing or empty curve gives 0, so Switch skips its loop and never evaluates a null curve.
    if (!curve)
        return 0;
    const int32_t keys = curve->get_length();
    return keys > 0 ? curve->get_Item(keys - 1).time : 0;
}

void SetLocalZ(const Ref<ZelvoEngine::Transform>& target, float z)
{
    if (!target)
        return;
    Vector3 at = target->get_localPosition();
    at.z = z;
    target->set_localPosition(at);
}

void SetFlatScale(const Ref<ZelvoEngine::Transform>& target, float scale)
{
    if (target)
        target->set_localScale(Vector3(scale, scale, 0));
}
}  // namespace

void ColliderSetup::Construct()
{
    MonoBehaviour::Construct();
    // Both curves give a factor of the full size: growing runs from 0 to 1, shrinking from 1 to 0,
    // so halfway through either the factor is 0.5.
    growCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 0, kSwitchSeconds, 1);
    shrinkCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 1, kSwitchSeconds, 0);
}

void ColliderSetup::SetActive(bool value)
{
    // Must be set before StartSwitch, because the coroutine reads it to choose its direction.
    active = value;
    if (value)
        SetLayer();
    StartSwitch();
}

void ColliderSetup::SetMode(int32_t value)
{
    // The mode number is kept as given, but zero alone means off: modes 1 and 2 both activate the
    // zone.
    mode = value;
    SetActive(value != 0);
}

void ColliderSetup::SetRadius(const Ref<SphereCollider>& collider, float radius)
{
    if (collider)
        collider->set_radius(radius);
}

// Sets the resting radii for a state, and for a cone the enabled flags too. Null colliders are
// skipped, so it also works when the trigger child had too few.
void ColliderSetup::ApplyState(bool on)
{
    if (!useColliders)
        return;
    SetRadius(collider1, on ? activeRadius : inactiveRadius);
    // A round zone has no other colliders, and its one collider stays enabled: off only means the
    // inactive radius.
    if (kind == kRoundZone)
        return;
    SetRadius(collider2, on ? size * 0.5f : inactiveRadius);
    SetRadius(collider3, on ? capSize + 0.5f : inactiveRadius);
    // With this set, an inactive cone zone keeps small live triggers instead of disabled ones.
    if (keepCollidersEnabled)
        return;
    for (const Ref<SphereCollider>& collider : {collider1, collider2, collider3})
        if (collider)
            collider->set_enabled(on);
}

void ColliderSetup::SetLayer()
{
    if (!collider1)
        return;
    // A level whose layer list lacks the zone layer keeps the trigger child on its layer.
    const int32_t layer = ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(kZoneLayer));
    if (layer >= 0)
        collider1->get_gameObject()->set_layer(layer);
}

void ColliderSetup::StartSwitch()
{
    // The switch runs only for a zone with a visual; without one, colliders and onSwitchedOff are
    // left alone.
    if (visual)
        StartCoroutine(Switch());
}

void ColliderSetup::PlaceVisualsAlongZ(float visualZ, float capZ)
{
    SetLocalZ(visual, visualZ);
    SetLocalZ(capVisual, capZ);
}

// Looks at direct children only and returns the first relay found; null tells SetUp to make a
// trigger child.
ZoneTriggerRelay* ColliderSetup::FindRelayInChildren()
{
    Ref<ZelvoEngine::Transform> own = get_transform();
    for (int32_t i = 0; i < own->get_childCount(); ++i)
        if (Ref<ZoneTriggerRelay> found = own->GetChild(i)->GetComponent<ZoneTriggerRelay>())
            return found.Get();
    return nullptr;
}

// Gives the colliders radius, centre and trigger flag, but not their enabled flag, which
// ApplyState sets afterwards. collider1 must exist, and for a cone the other two as well.
void ColliderSetup::PlaceColliders(bool on)
{
    const float off = inactiveRadius;
    if (kind == kRoundZone)
    {
        collider1->set_radius(on ? activeRadius : off);
        collider1->set_isTrigger(true);
        return;
    }
    collider1->set_radius(on ? activeRadius : off);
    collider1->set_isTrigger(true);
    collider1->set_center(Vector3(0, capCentre.y, 0));
    collider2->set_radius(on ? size * 0.5f : off);
    collider2->set_isTrigger(true);
    // The centre height equals the active radius, so the sphere starts at the origin: size 2 gives
    // a sphere from 0 to 2 along the local y axis.
    collider2->set_center(Vector3(0, size * 0.5f, 0));
    collider3->set_radius(on ? capSize + 0.5f : off);
    collider3->set_isTrigger(true);
    collider3->set_center(Vector3(0, 0, 0));
}

void ColliderSetup::MakeTriggerChild()
{
    Ref<ZelvoEngine::GameObject> child =
        ZelvoEngine::GameObject::Create(managed::String::FromUtf8(get_name()->ToUtf8() + kTriggerChildSuffix));
    Ref<ZelvoEngine::Transform> at = child->get_transform();
    at->set_parent(get_transform());
    // Zeroed after parenting, so that the child sits exactly on the zone.
    at->set_localPosition(Vector3(0, 0, 0));
    at->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    const int32_t layer = ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(kZoneLayer));
    if (layer >= 0)
        child->set_layer(layer);
    // Triggers of a static zone need a body to be woken by what moves into them.
    if (!child->GetComponent<ZelvoEngine::Rigidbody>() && get_gameObject()->get_isStatic())
    {
        Ref<ZelvoEngine::Rigidbody> body = child->AddComponent<ZelvoEngine::Rigidbody>();
        // Kinematic and without gravity, so physics neither moves the child nor lets it fall.
        body->set_isKinematic(true);
        body->set_useGravity(false);
    }
    collider1 = child->AddComponent<SphereCollider>();
    if (kind != kRoundZone)
    {
        collider2 = child->AddComponent<SphereCollider>();
        collider3 = child->AddComponent<SphereCollider>();
    }
    // Needs the colliders made above, and as many as the kind calls for.
    PlaceColliders(active);
    relay = child->AddComponent<ZoneTriggerRelay>();
    relay->set_owner(Ref<ColliderSetup>(this));
}

void ColliderSetup::TakeTriggerChild(ZoneTriggerRelay* found)
{
    relay = Ref<ZoneTriggerRelay>(found);
    auto spheres = found->GetComponents<SphereCollider>();
    const int32_t count = spheres ? spheres->GetLength() : 0;
    const int32_t needed = kind == kRoundZone ? 1 : 3;
    if (count < needed)
    {
        // Stored level data may carry a trigger child that lost colliders: the zone keeps none.
        ReportSettingProblem(this, kind == kRoundZone ? "the zone's trigger child has no sphere collider"
                                                      : "the cone zone's trigger child has fewer than three sphere colliders");
        collider1 = collider2 = collider3 = nullptr;
    }
    else
    {
        // Index decides the role, in the order MakeTriggerChild adds them: first, half-size
        // sphere, cap sphere.
        collider1 = spheres->Data()[0];
        collider2 = kind == kRoundZone ? nullptr : spheres->Data()[1];
        collider3 = kind == kRoundZone ? nullptr : spheres->Data()[2];
        PlaceColliders(active);
    }
    // The owner is set even when the colliders were dropped, so the relay still knows its zone.
    relay->set_owner(Ref<ColliderSetup>(this));
}

void ColliderSetup::CheckSettings()
{
    // The cone's opening must stay inside a half turn for its cap to close.
    constexpr float kLargest = 1.0e6f, kNarrowest = 0.1f, kWidest = 179.0f;
    size = CheckSetting(size, 0.0f, kLargest, 1.0f, "size", this);
    outlineWidth = CheckSetting(outlineWidth, 0.0f, kLargest, 0.3f, "outlineWidth", this);
    coneAngle = CheckSetting(coneAngle, kNarrowest, kWidest, 45.0f, "coneAngle", this);
    coneHeight = CheckSetting(coneHeight, 0.0f, kLargest, 0.5f, "coneHeight", this);
    capSize = CheckSetting(capSize, 0.0f, kLargest, 0.5f, "capSize", this);
    activeRadius = CheckSetting(activeRadius, 0.0f, kLargest, 0.0f, "activeRadius", this);
    inactiveRadius = CheckSetting(inactiveRadius, 0.0f, kLargest, 0.2f, "inactiveRadius", this);
}

void ColliderSetup::SetUp()
{
    // Comes first, since the placing below computes radii and centres from these settings.
    CheckSettings();
    PlaceVisualsAlongZ(active ? 0 : kHiddenZ, active ? 0 : kHiddenZ);
    if (!useColliders)
        return;
    // An existing trigger child is reused, so a second SetUp does not add another.
    if (ZoneTriggerRelay* found = FindRelayInChildren())
        TakeTriggerChild(found);
    else
        MakeTriggerChild();
    ApplyState(active);
}

void ColliderSetup::ApplyFactor(float f)
{
    if (kind == kRoundZone)
    {
        SetFlatScale(visual, f * size);
        SetRadius(collider1, activeRadius * f);
        return;
    }
    SetFlatScale(visual, f);
    SetFlatScale(capVisual, f * capSize);
    SetRadius(collider1, activeRadius * f);
    SetRadius(collider2, f * (size * 0.5f));
    SetRadius(collider3, f * (capSize + 0.5f));
}

// Also used after shrinking: an inactive zone's visuals are back at full scale and hidden by their
// z position instead.
void ColliderSetup::ApplyFullScale()
{
    if (kind == kRoundZone)
    {
        SetFlatScale(visual, size);
        return;
    }
    SetFlatScale(visual, 1);
    SetFlatScale(capVisual, capSize);
}

managed::IEnumerator ColliderSetup::Switch()
{
    Ref<ZelvoEngine::AnimationCurve> curve = active ? growCurve : shrinkCurve;
    const float duration = DurationOf(curve);
    // Growing visuals must be in view before the animation; shrinking ones are moved away only
    // after it.
    if (active)
        PlaceVisualsAlongZ(0, 0);
    // The colliders keep the state they had while the visuals animate.
    ApplyState(!active);
    float elapsed = 0;
    if (useColliders && !collider1)
        ZelvoEngine::Debug::LogWarning(managed::String::FromUtf8(get_name()->ToUtf8() + " has no zone collider to switch"));
    // Read anew each frame, so clearing animate during a switch jumps to the end state.
    while (animate && elapsed < duration)
    {
        // This changes the radii too, so during the loop only the enabled flags hold the earlier
        // state: a cone's colliders come on after growing and go off after shrinking, unless they
        // are kept enabled.
        ApplyFactor(curve->Evaluate(elapsed));
        if (relay)
            relay->RefreshPosition();
        elapsed += ZelvoEngine::Time::get_deltaTime();
        // Yielding null resumes on the next frame.
        co_yield Ref<managed::Object>();
    }
    // The loop stops at or past the duration without evaluating the last key, so the exact end
    // values are set here.
    ApplyFullScale();
    ApplyState(active);
    if (!active)
    {
        PlaceVisualsAlongZ(kHiddenZ, kHiddenCapZ);
        // Invoked last, when colliders and visuals are already in their off state.
        if (onSwitchedOff)
            onSwitchedOff->Invoke();
    }
}

void ColliderSetup::OnDrawGizmos()
{
    Ref<ZelvoEngine::Transform> own = get_transform();
    const Vector3 at = own->get_position();
    if (kind == kRoundZone)
    {
        ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color::get_yellow());
        ZelvoEngine::Gizmos::DrawWireSphere(at, size + outlineWidth);
        ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color::get_red());
        ZelvoEngine::Gizmos::DrawWireSphere(at, inactiveRadius);
        return;
    }
    const Vector3 up = own->get_up();
    const Vector3 forward = own->get_forward();
    // Draws a line of length size from the zone's origin, turned from its up direction about its
    // forward axis.
    auto edge = [&](float degrees) {
        ZelvoEngine::Gizmos::DrawLine(at, at + ZelvoEngine::Quaternion::AngleAxis(degrees, forward) * up * size);
    };
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color::get_white());
    edge(-coneAngle * 0.5f);
    edge(coneAngle * 0.5f);
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color::get_green());
    // The green pair is a fifth wider than the white one: a coneAngle of 45 gives white lines at
    // 22.5 degrees to each side and green ones at 27.
    edge(-0.6f * coneAngle);
    edge(0.6f * coneAngle);
}
}  // namespace Game
