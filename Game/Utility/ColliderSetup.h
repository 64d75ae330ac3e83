#pragma once
// ColliderSetup: a zone of a level, a round or cone-shaped area that switches on and off. It keeps
// the zone's shape, gives a child object trigger spheres that a ZoneTriggerRelay on it passes on as
// a message, switches them between their active size and a small inactive size, and animates the
// switch of the zone's visuals (made by the ZoneVisualBatcher) along two curves. Off is the initial
// state; an off zone's visuals are moved out of view along z instead of scaled to nothing.
//
// The level objects and parts that only know the zone as a sensor switch it with SetMode (non-zero
// on, zero off) and read whether a contact switched it on with get_Triggered.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/SphereCollider.h"

namespace Game
{
class ZoneTriggerRelay;

class ColliderSetup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ColliderSetup, ZelvoEngine::MonoBehaviour)
public:
    using Callback = managed::Delegate<void()>;

    static constexpr int32_t kRoundZone = 0;
    static constexpr int32_t kConeZone = 1;
    // The message the relay sends to what enters and leaves a zone.
    static constexpr const char* kContactMessage = "OnZoneContact";
    // The layer of the trigger child, and the suffix of its name.
    static constexpr const char* kZoneLayer = "Zone";
    static constexpr const char* kTriggerChildSuffix = " Triggers";
    // Off zones' visuals wait here along z.
    static constexpr float kHiddenZ = -100.0f;
    static constexpr float kHiddenCapZ = 100.0f;
    // The default curves run from one size to the other in this time.
    static constexpr float kSwitchSeconds = 0.3f;

    int32_t kind = kRoundZone;
    float size = 1.0f;
    float outlineWidth = 0.3f;
    float coneAngle = 45.0f;
    float coneHeight = 0.5f;
    int32_t segmentCount = 100;
    float activeRadius = 0;
    ZelvoEngine::Vector3 capCentre;
    managed::Ref<ZelvoEngine::Transform> visual;
    managed::Ref<ZelvoEngine::Transform> capVisual;
    float capSize = 0.5f;
    managed::Ref<ZelvoEngine::AnimationCurve> growCurve;
    managed::Ref<ZelvoEngine::AnimationCurve> shrinkCurve;
    managed::Ref<Callback> onSwitchedOff;
    bool active = false;
    float inactiveRadius = 0.2f;
    bool sendMessages = false;
    bool useColliders = false;
    bool keepCollidersEnabled = false;
    bool animate = true;
    managed::Ref<ZelvoEngine::SphereCollider> collider1;
    managed::Ref<ZelvoEngine::SphereCollider> collider2;
    managed::Ref<ZelvoEngine::SphereCollider> collider3;
    managed::Ref<ZoneTriggerRelay> relay;
    // Set when a contact switched the zone on (ActivateOwner), so that a replay can open it again.
    bool triggered = false;
    // The last mode SetMode stored.
    int32_t mode = 0;

    void Construct();

    bool IsActive() const { return active; }
    void SetActive(bool value);
    void SetUp();
    // Sizes and angles from level data, finite and within their ranges (one error for each that is not).
    void CheckSettings();
    void ApplyState(bool on);
    void SetLayer();
    void StartSwitch();
    void OnDrawGizmos();

    bool get_Triggered() const { return triggered; }
    // Stores the mode; a non-zero mode switches the zone on, zero switches it off.
    void SetMode(int32_t value);

private:
    managed::IEnumerator Switch();
    // One animation step's sizes for the factor f of the curve.
    void ApplyFactor(float f);
    // The visuals' size at the end of a switch.
    void ApplyFullScale();
    void PlaceVisualsAlongZ(float visualZ, float capZ);
    ZoneTriggerRelay* FindRelayInChildren();
    void MakeTriggerChild();
    void TakeTriggerChild(ZoneTriggerRelay* found);
    void PlaceColliders(bool on);
    static void SetRadius(const managed::Ref<ZelvoEngine::SphereCollider>& collider, float radius);
};
}  // namespace Game
