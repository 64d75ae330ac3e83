/*
 * Gives scripts the capsule's centre, radius, height and direction through a getter and setter
 * pair of engine calls for each. The centre travels through a pointer to a local engine vector,
 * while the scalars are passed and returned directly. The object keeps no copies, so reading back
 * a value just set asks the engine again.
 */
#include "ScriptApi/Physics/CapsuleCollider.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace capsulecollider_calls
{
// The centre goes by reference in both directions: the getter's call writes through the pointer
// and the setter's reads from it.
const InternalCall<void(managed::Object*, Vector3f*)> s_GetCenter(
    "ZelvoEngine.CapsuleCollider::INTERNAL_get_center(ZelvoEngine.Vector3&)");
const InternalCall<void(managed::Object*, Vector3f*)> s_SetCenter(
    "ZelvoEngine.CapsuleCollider::INTERNAL_set_center(ZelvoEngine.Vector3&)");
// The C++ type takes the managed object first, but the signature does not list it: get_radius()
// has empty brackets and is still called with the instance.
const InternalCall<float(managed::Object*)> s_GetRadius("ZelvoEngine.CapsuleCollider::get_radius()");
const InternalCall<void(managed::Object*, float)> s_SetRadius(
    "ZelvoEngine.CapsuleCollider::set_radius(System.Single)");
const InternalCall<float(managed::Object*)> s_GetHeight("ZelvoEngine.CapsuleCollider::get_height()");
const InternalCall<void(managed::Object*, float)> s_SetHeight(
    "ZelvoEngine.CapsuleCollider::set_height(System.Single)");
const InternalCall<int32_t(managed::Object*)> s_GetDirection("ZelvoEngine.CapsuleCollider::get_direction()");
const InternalCall<void(managed::Object*, int32_t)> s_SetDirection(
    "ZelvoEngine.CapsuleCollider::set_direction(System.Int32)");
}  // namespace capsulecollider_calls

MANAGED_REGISTER(ZelvoEngine::CapsuleCollider, ZelvoEngine::kEngineImage, "ZelvoEngine", "CapsuleCollider")
{
    MANAGED_METHOD(get_center);
    MANAGED_METHOD(set_center);
    MANAGED_METHOD(get_radius);
    MANAGED_METHOD(set_radius);
    MANAGED_METHOD(get_height);
    MANAGED_METHOD(set_height);
    MANAGED_METHOD(get_direction);
    MANAGED_METHOD(set_direction);
}

namespace ZelvoEngine
{
Vector3 CapsuleCollider::get_center()
{
    Vector3f value;
    capsulecollider_calls::s_GetCenter(this, &value);
    return FromEngine(value);
}
void CapsuleCollider::set_center(Vector3 value)
{
    // A separate local is needed because the call wants the address of a Vector3f and value is a
    // Vector3.
    Vector3f engineValue = ToEngine(value);
    capsulecollider_calls::s_SetCenter(this, &engineValue);
}
float CapsuleCollider::get_radius() { return capsulecollider_calls::s_GetRadius(this); }
// The radius goes on as given; what zero or a negative number does is up to the engine call.
void CapsuleCollider::set_radius(float value) { capsulecollider_calls::s_SetRadius(this, value); }
float CapsuleCollider::get_height() { return capsulecollider_calls::s_GetHeight(this); }
void CapsuleCollider::set_height(float value) { capsulecollider_calls::s_SetHeight(this, value); }
int32_t CapsuleCollider::get_direction() { return capsulecollider_calls::s_GetDirection(this); }
// The axis number is passed on unchanged, so 2 asks for a capsule along z.
void CapsuleCollider::set_direction(int32_t value) { capsulecollider_calls::s_SetDirection(this, value); }
}  // namespace ZelvoEngine
