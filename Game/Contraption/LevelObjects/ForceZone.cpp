/*
 * Gathers the parts inside a trigger and, on each fixed step while running, gives them a force and
 * a wind along the line from the zone to its target point. That line's length scales the force but
 * not the wind. Start checks the settings and subscribes to the state hub, and OnDestroy
 * unsubscribes. The state changes in between switch the pushing on and off and empty the list on a
 * return to building.
 */
#include "Game/Contraption/LevelObjects/ForceZone.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/TypedEventHub.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ForceZone, Game::kGameImage, "", "ForceZone")
{
    MANAGED_FIELD(targetPoint);
    MANAGED_FIELD(strength);
    MANAGED_FIELD(partsInside).Private().NotSerialized();
    MANAGED_FIELD(isRunning).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(ClearParts);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerExit);
    MANAGED_METHOD(GetForceVector);
    MANAGED_METHOD(FixedUpdate);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;
using StateHub = TypedEventHub<GameStateChange>;

namespace
{
bool IsFiniteForce(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float ClampZoneForce(float value) { return std::clamp(value, -ForceZone::kMaxForce, ForceZone::kMaxForce); }

Ref<PartBase> ZonePartOf(const Ref<ZelvoEngine::Collider>& other)
{
    // The part must sit on the collider's own object; parents are not searched.
    return other ? other->get_gameObject()->GetComponent<PartBase>() : nullptr;
}
}  // namespace

void ForceZone::Construct()
{
    MonoBehaviour::Construct();
    partsInside = managed::New<managed::List<Ref<PartBase>>>();
}

void ForceZone::Start()
{
    CheckSettings();
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<ForceZone>(this), &ForceZone::OnGameStateChanged));
}

void ForceZone::OnDestroy()
{
    // The handler must name the same object and method as the one added in Start.
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<ForceZone>(this), &ForceZone::OnGameStateChanged));
}

void ForceZone::CheckSettings()
{
    const std::string name = get_name()->ToUtf8();
    if (!std::isfinite(strength))
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8(name + ": force zone strength is not finite; it pushes nothing"));
        strength = 0;
    }
    if (!IsFiniteForce(targetPoint))
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8(name + ": force zone target is not finite; it pushes nothing"));
        // A target at the zone's own position makes GetForceVector zero for as long as the zone
        // stays there.
        targetPoint = get_transform()->get_position();
    }
}

void ForceZone::OnGameStateChanged(GameStateChange change)
{
    // isRunning starts false, so the zone is idle until a change to Running arrives. Leaving
    // Running for a state other than Building stops the push but keeps the list.
    isRunning = change.newState == GameState::Running;
    if (change.newState == GameState::Building)
        ClearParts();
}

void ForceZone::ClearParts() { partsInside->Clear(); }

void ForceZone::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    if (Ref<PartBase> part = ZonePartOf(other))
        partsInside->Add(part);
}

void ForceZone::OnTriggerExit(Ref<ZelvoEngine::Collider> other)
{
    if (Ref<PartBase> part = ZonePartOf(other))
        partsInside->Remove(part);
}

Vector3 ForceZone::GetForceVector() { return targetPoint - get_transform()->get_position(); }

void ForceZone::FixedUpdate()
{
    if (!isRunning)
        return;
    // A zone at (2, 0, 0) with target (2, 3, 0) and strength 2 gives force (0, 6, 0) and wind (0,
    // 8, 0).
    const Vector3 vector = GetForceVector();
    Vector3 force = vector * strength;
    // Each axis is clamped alone, so the direction can shift: (4000000, 500000, 0) becomes
    // (1000000, 500000, 0).
    force = Vector3(ClampZoneForce(force.x), ClampZoneForce(force.y), ClampZoneForce(force.z));
    // A zone moved far away can still overflow the vector; such a step pushes nothing.
    if (!IsFiniteForce(force))
        return;
    // Strength itself has no upper bound, so this product can overflow although the clamped force
    // is finite; hence the wind's own test below.
    const Vector3 wind = vector.get_normalized() * (kWindScale * strength);
    for (int32_t i = 0; i < partsInside->get_Count(); ++i)
    {
        Ref<PartBase> part = partsInside->get_Item(i);
        if (!part)
            continue;
        if (Ref<ZelvoEngine::Rigidbody> body = part->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>())
            body->AddForce(force);
        // Handed over even when the part has no Rigidbody. A part listed twice gets the force
        // twice but the same wind again.
        part->SetWindVelocity(IsFiniteForce(wind) ? wind : Vector3::get_zero());
    }
}
}  // namespace Game
