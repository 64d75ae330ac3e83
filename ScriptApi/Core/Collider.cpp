/*
 * Connects the managed Collider class to the engine's collider, with a call object, a registration
 * and a thin method for each member. References come back from the engine as plain managed objects
 * and are cast here, which is why the full Rigidbody and PhysicMaterial headers are included where
 * Collider.h only declares the classes.
 */
#include "ScriptApi/Core/Collider.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Core/PhysicMaterial.h"
#include "ScriptApi/Core/Rigidbody.h"

namespace collider_calls
{
using ObjectResult = managed::Ref<managed::Object>;
// Collider derives from Component and not from Behaviour, so its enabled state has its own pair of
// engine calls.
const InternalCall<bool(managed::Object*)> s_GetEnabled("ZelvoEngine.Collider::get_enabled()");
const InternalCall<void(managed::Object*, bool)> s_SetEnabled("ZelvoEngine.Collider::set_enabled(System.Boolean)");
const InternalCall<ObjectResult(managed::Object*)> s_GetAttachedRigidbody(
    "ZelvoEngine.Collider::get_attachedRigidbody()");
const InternalCall<bool(managed::Object*)> s_GetIsTrigger("ZelvoEngine.Collider::get_isTrigger()");
const InternalCall<void(managed::Object*, bool)> s_SetIsTrigger("ZelvoEngine.Collider::set_isTrigger(System.Boolean)");
const InternalCall<ObjectResult(managed::Object*)> s_GetSharedMaterial("ZelvoEngine.Collider::get_sharedMaterial()");
const InternalCall<void(managed::Object*, managed::Object*)> s_SetSharedMaterial(
    "ZelvoEngine.Collider::set_sharedMaterial(ZelvoEngine.PhysicMaterial)");
const InternalCall<void(managed::Object*, AABB*)> s_GetBounds(
    "ZelvoEngine.Collider::INTERNAL_get_bounds(ZelvoEngine.Bounds&)");
}  // namespace collider_calls

MANAGED_REGISTER(ZelvoEngine::Collider, ZelvoEngine::kEngineImage, "ZelvoEngine", "Collider")
{
    MANAGED_METHOD(get_enabled);
    MANAGED_METHOD(set_enabled);
    MANAGED_METHOD(get_attachedRigidbody);
    MANAGED_METHOD(get_isTrigger);
    MANAGED_METHOD(set_isTrigger);
    MANAGED_METHOD(get_sharedMaterial);
    MANAGED_METHOD(set_sharedMaterial);
    MANAGED_METHOD(get_bounds);
}

namespace ZelvoEngine
{
bool Collider::get_enabled() { return collider_calls::s_GetEnabled(this); }
void Collider::set_enabled(bool value) { collider_calls::s_SetEnabled(this, value); }
managed::Ref<Rigidbody> Collider::get_attachedRigidbody()
{
    return managed::Cast<Rigidbody>(collider_calls::s_GetAttachedRigidbody(this));
}
bool Collider::get_isTrigger() { return collider_calls::s_GetIsTrigger(this); }
void Collider::set_isTrigger(bool value) { collider_calls::s_SetIsTrigger(this, value); }
managed::Ref<PhysicMaterial> Collider::get_sharedMaterial()
{
    return managed::Cast<PhysicMaterial>(collider_calls::s_GetSharedMaterial(this));
}
// A null material is passed on to the engine as a null pointer.
void Collider::set_sharedMaterial(managed::Ref<PhysicMaterial> value) { collider_calls::s_SetSharedMaterial(this, value.Get()); }
Bounds Collider::get_bounds()
{
    // Filled by the engine through the pointer, then converted. The result is a snapshot: it does
    // not follow a collider that moves later, so ask again after a move.
    AABB bounds;
    collider_calls::s_GetBounds(this, &bounds);
    return FromEngine(bounds);
}
}  // namespace ZelvoEngine
