/*
 * Passes the sphere's centre and radius between script code and the engine collider through
 * internal calls. The proxy stores neither value, so each read asks the engine again. The radius
 * travels as a plain float, while the centre is converted between the script and engine vector
 * types on its way.
 */
#include "ScriptApi/Physics/SphereCollider.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace spherecollider_calls
{
// The centre travels by address in both directions, which is the trailing & in the managed
// signature.
const InternalCall<void(managed::Object*, Vector3f*)> s_GetCenter(
    "ZelvoEngine.SphereCollider::INTERNAL_get_center(ZelvoEngine.Vector3&)");
const InternalCall<void(managed::Object*, Vector3f*)> s_SetCenter(
    "ZelvoEngine.SphereCollider::INTERNAL_set_center(ZelvoEngine.Vector3&)");
const InternalCall<float(managed::Object*)> s_GetRadius("ZelvoEngine.SphereCollider::get_radius()");
const InternalCall<void(managed::Object*, float)> s_SetRadius(
    "ZelvoEngine.SphereCollider::set_radius(System.Single)");
}  // namespace spherecollider_calls

MANAGED_REGISTER(ZelvoEngine::SphereCollider, ZelvoEngine::kEngineImage, "ZelvoEngine", "SphereCollider")
{
    MANAGED_METHOD(get_center);
    MANAGED_METHOD(set_center);
    MANAGED_METHOD(get_radius);
    MANAGED_METHOD(set_radius);
}

namespace ZelvoEngine
{
Vector3 SphereCollider::get_center()
{
    // The engine fills this local through its address; it is converted to the script type
    // afterwards.
    Vector3f value;
    spherecollider_calls::s_GetCenter(this, &value);
    return FromEngine(value);
}
void SphereCollider::set_center(Vector3 value)
{
    // A named local is needed because the call takes the address of an engine vector, not a script
    // Vector3.
    Vector3f engineValue = ToEngine(value);
    spherecollider_calls::s_SetCenter(this, &engineValue);
}
float SphereCollider::get_radius() { return spherecollider_calls::s_GetRadius(this); }
void SphereCollider::set_radius(float value) { spherecollider_calls::s_SetRadius(this, value); }
}  // namespace ZelvoEngine
