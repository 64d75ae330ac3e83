/*
 * Forwards the script-facing Rigidbody members to engine functions that are looked up by their
 * managed signature text. Vectors are converted at this border: ToEngine before a call, FromEngine
 * on what comes back, and they travel by pointer, while enums travel as int32_t and plain numbers
 * and flags go straight through. The call objects come first, then the registration that exposes
 * the methods to the managed side, then the thin method bodies that use the call objects. No body
 * state is kept here, so a getter asks the engine anew on each call.
 */
#include "ScriptApi/Core/Rigidbody.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace rigidbody_calls
{
using Self = managed::Object*;
// The template type and the signature text describe the same function twice, and the compiler
// can't compare them. Change both together: the text names the managed types, such as
// ZelvoEngine.Vector3&, and the template gives the matching native ones, here Vector3f*. The
// receiver is the first native parameter, though an instance signature doesn't list it.
const InternalCall<void(Self, Vector3f*)> s_GetVelocity("ZelvoEngine.Rigidbody::INTERNAL_get_velocity(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, Vector3f*)> s_SetVelocity("ZelvoEngine.Rigidbody::INTERNAL_set_velocity(ZelvoEngine.Vector3&)");
const InternalCall<float(Self)> s_GetDrag("ZelvoEngine.Rigidbody::get_drag()");
const InternalCall<void(Self, float)> s_SetDrag("ZelvoEngine.Rigidbody::set_drag(System.Single)");
const InternalCall<void(Self, float)> s_SetAngularDrag("ZelvoEngine.Rigidbody::set_angularDrag(System.Single)");
const InternalCall<float(Self)> s_GetMass("ZelvoEngine.Rigidbody::get_mass()");
const InternalCall<void(Self, float)> s_SetMass("ZelvoEngine.Rigidbody::set_mass(System.Single)");
const InternalCall<void(Self, bool)> s_SetUseGravity("ZelvoEngine.Rigidbody::set_useGravity(System.Boolean)");
const InternalCall<bool(Self)> s_GetIsKinematic("ZelvoEngine.Rigidbody::get_isKinematic()");
const InternalCall<void(Self, bool)> s_SetIsKinematic("ZelvoEngine.Rigidbody::set_isKinematic(System.Boolean)");
// Enum values cross as int32_t, although the text of the setter below names the managed enum type;
// the methods cast on the way in and out.
const InternalCall<int32_t(Self)> s_GetConstraints("ZelvoEngine.Rigidbody::get_constraints()");
const InternalCall<void(Self, int32_t)> s_SetConstraints(
    "ZelvoEngine.Rigidbody::set_constraints(ZelvoEngine.RigidbodyConstraints)");
const InternalCall<void(Self, int32_t)> s_SetCollisionDetectionMode(
    "ZelvoEngine.Rigidbody::set_collisionDetectionMode(ZelvoEngine.CollisionDetectionMode)");
const InternalCall<void(Self, bool)> s_SetDetectCollisions("ZelvoEngine.Rigidbody::set_detectCollisions(System.Boolean)");
const InternalCall<void(Self, Vector3f*)> s_GetPosition("ZelvoEngine.Rigidbody::INTERNAL_get_position(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, Vector3f*)> s_SetPosition("ZelvoEngine.Rigidbody::INTERNAL_set_position(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, int32_t)> s_SetInterpolation(
    "ZelvoEngine.Rigidbody::set_interpolation(ZelvoEngine.RigidbodyInterpolation)");
const InternalCall<int32_t(Self)> s_GetSolverIterationCount("ZelvoEngine.Rigidbody::get_solverIterationCount()");
const InternalCall<void(Self, int32_t)> s_SetSolverIterationCount(
    "ZelvoEngine.Rigidbody::set_solverIterationCount(System.Int32)");
// The INTERNAL_CALL_ signatures list the body as an explicit first parameter, unlike the property
// signatures above. The native side looks the same in both cases, with Self first.
const InternalCall<void(Self, Vector3f*, int32_t)> s_AddForce(
    "ZelvoEngine.Rigidbody::INTERNAL_CALL_AddForce(ZelvoEngine.Rigidbody,ZelvoEngine.Vector3&,ZelvoEngine.ForceMode)");
const InternalCall<void(Self, Vector3f*, int32_t)> s_AddTorque(
    "ZelvoEngine.Rigidbody::INTERNAL_CALL_AddTorque(ZelvoEngine.Rigidbody,ZelvoEngine.Vector3&,ZelvoEngine.ForceMode)");
// The two literals join into one signature. The signatures have no space after a comma, so a split
// must not add one.
const InternalCall<void(Self, Vector3f*, Vector3f*, int32_t)> s_AddForceAtPosition(
    "ZelvoEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition(ZelvoEngine.Rigidbody,ZelvoEngine.Vector3&,"
    "ZelvoEngine.Vector3&,ZelvoEngine.ForceMode)");
// The one vector result here that is returned by value; velocity and position are written through
// a pointer instead.
const InternalCall<Vector3f(Self, Vector3f*)> s_GetPointVelocity(
    "ZelvoEngine.Rigidbody::INTERNAL_CALL_GetPointVelocity(ZelvoEngine.Rigidbody,ZelvoEngine.Vector3&)");
const InternalCall<void(Self)> s_Sleep("ZelvoEngine.Rigidbody::INTERNAL_CALL_Sleep(ZelvoEngine.Rigidbody)");
const InternalCall<void(Self)> s_WakeUp("ZelvoEngine.Rigidbody::INTERNAL_CALL_WakeUp(ZelvoEngine.Rigidbody)");

using ForceWithMode = void (ZelvoEngine::Rigidbody::*)(ZelvoEngine::Vector3, ZelvoEngine::ForceMode);
using ForceOnly = void (ZelvoEngine::Rigidbody::*)(ZelvoEngine::Vector3);
using ForceAtPositionWithMode = void (ZelvoEngine::Rigidbody::*)(ZelvoEngine::Vector3, ZelvoEngine::Vector3,
                                                                ZelvoEngine::ForceMode);
using ForceAtPositionOnly = void (ZelvoEngine::Rigidbody::*)(ZelvoEngine::Vector3, ZelvoEngine::Vector3);
}  // namespace rigidbody_calls

// Ties the C++ class to its managed name and lists the methods the managed side can find. A new
// method needs a line here as well as its body and its call object.
MANAGED_REGISTER(ZelvoEngine::Rigidbody, ZelvoEngine::kEngineImage, "ZelvoEngine", "Rigidbody")
{
    using namespace rigidbody_calls;
    MANAGED_METHOD(get_velocity);
    MANAGED_METHOD(set_velocity);
    MANAGED_METHOD(get_drag);
    MANAGED_METHOD(set_drag);
    MANAGED_METHOD(set_angularDrag);
    MANAGED_METHOD(get_mass);
    MANAGED_METHOD(set_mass);
    MANAGED_METHOD(set_useGravity);
    MANAGED_METHOD(get_isKinematic);
    MANAGED_METHOD(set_isKinematic);
    MANAGED_METHOD(get_constraints);
    MANAGED_METHOD(set_constraints);
    MANAGED_METHOD(set_collisionDetectionMode);
    MANAGED_METHOD(set_detectCollisions);
    MANAGED_METHOD(get_position);
    MANAGED_METHOD(set_position);
    MANAGED_METHOD(set_interpolation);
    MANAGED_METHOD(get_solverIterationCount);
    MANAGED_METHOD(set_solverIterationCount);
    // An overloaded name doesn't tell the compiler which function is meant, so the member pointer
    // type picks it. AddForce and AddTorque share the same two pointer types because their
    // parameter lists are alike.
    MANAGED_METHOD_OVERLOAD(AddForce, ForceWithMode);
    MANAGED_METHOD_OVERLOAD(AddForce, ForceOnly);
    MANAGED_METHOD_OVERLOAD(AddTorque, ForceWithMode);
    MANAGED_METHOD_OVERLOAD(AddTorque, ForceOnly);
    // The position adds a second Vector3, so these overloads need pointer types of their own.
    MANAGED_METHOD_OVERLOAD(AddForceAtPosition, ForceAtPositionWithMode);
    MANAGED_METHOD_OVERLOAD(AddForceAtPosition, ForceAtPositionOnly);
    MANAGED_METHOD(GetPointVelocity);
    MANAGED_METHOD(Sleep);
    MANAGED_METHOD(WakeUp);
}

namespace ZelvoEngine
{
// The engine writes into the local, so the conversion has to follow the call. The result is a
// copy: changing one component of the velocity takes a get, the change and a set.
Vector3 Rigidbody::get_velocity()
{
    Vector3f value;
    rigidbody_calls::s_GetVelocity(this, &value);
    return FromEngine(value);
}
// The engine call wants an address, so the converted vector needs a named local that lives until
// the call returns.
void Rigidbody::set_velocity(Vector3 value)
{
    Vector3f engineValue = ToEngine(value);
    rigidbody_calls::s_SetVelocity(this, &engineValue);
}
float Rigidbody::get_drag() { return rigidbody_calls::s_GetDrag(this); }
void Rigidbody::set_drag(float value) { rigidbody_calls::s_SetDrag(this, value); }
void Rigidbody::set_angularDrag(float value) { rigidbody_calls::s_SetAngularDrag(this, value); }
float Rigidbody::get_mass() { return rigidbody_calls::s_GetMass(this); }
void Rigidbody::set_mass(float value) { rigidbody_calls::s_SetMass(this, value); }
void Rigidbody::set_useGravity(bool value) { rigidbody_calls::s_SetUseGravity(this, value); }
bool Rigidbody::get_isKinematic() { return rigidbody_calls::s_GetIsKinematic(this); }
void Rigidbody::set_isKinematic(bool value) { rigidbody_calls::s_SetIsKinematic(this, value); }
// The cast accepts whatever number the engine returns; it isn't checked against the named
// constants.
RigidbodyConstraints Rigidbody::get_constraints() { return static_cast<RigidbodyConstraints>(rigidbody_calls::s_GetConstraints(this)); }
void Rigidbody::set_constraints(RigidbodyConstraints value) { rigidbody_calls::s_SetConstraints(this, static_cast<int32_t>(value)); }
void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode value)
{
    rigidbody_calls::s_SetCollisionDetectionMode(this, static_cast<int32_t>(value));
}
void Rigidbody::set_detectCollisions(bool value) { rigidbody_calls::s_SetDetectCollisions(this, value); }
Vector3 Rigidbody::get_position()
{
    Vector3f value;
    rigidbody_calls::s_GetPosition(this, &value);
    return FromEngine(value);
}
// Same path as set_velocity: convert into a local, then pass its address.
void Rigidbody::set_position(Vector3 value)
{
    Vector3f engineValue = ToEngine(value);
    rigidbody_calls::s_SetPosition(this, &engineValue);
}
void Rigidbody::set_interpolation(RigidbodyInterpolation value)
{
    rigidbody_calls::s_SetInterpolation(this, static_cast<int32_t>(value));
}
int32_t Rigidbody::get_solverIterationCount() { return rigidbody_calls::s_GetSolverIterationCount(this); }
void Rigidbody::set_solverIterationCount(int32_t value) { rigidbody_calls::s_SetSolverIterationCount(this, value); }

// The mode tells the engine how to apply the vector and is passed on as its number; nothing is
// scaled or summed here.
void Rigidbody::AddForce(Vector3 force, ForceMode mode)
{
    Vector3f engineForce = ToEngine(force);
    rigidbody_calls::s_AddForce(this, &engineForce, static_cast<int32_t>(mode));
}
// Calls the overload with a mode, so the conversion and the engine call exist in one place and
// both forms behave alike.
void Rigidbody::AddForce(Vector3 force) { AddForce(force, ForceMode::Force); }
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode)
{
    Vector3f engineTorque = ToEngine(torque);
    rigidbody_calls::s_AddTorque(this, &engineTorque, static_cast<int32_t>(mode));
}
void Rigidbody::AddTorque(Vector3 torque) { AddTorque(torque, ForceMode::Force); }
// Force and position are both converted, each into its own local, and are passed in that order.
// The two pointers have the same type, so the compiler wouldn't notice if they were swapped.
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode)
{
    Vector3f engineForce = ToEngine(force);
    Vector3f enginePosition = ToEngine(position);
    rigidbody_calls::s_AddForceAtPosition(this, &engineForce, &enginePosition, static_cast<int32_t>(mode));
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position)
{
    AddForceAtPosition(force, position, ForceMode::Force);
}
// The point goes in by pointer and the velocity comes back by value, so the result can be
// converted directly without an output local.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint)
{
    Vector3f point = ToEngine(worldPoint);
    return FromEngine(rigidbody_calls::s_GetPointVelocity(this, &point));
}
void Rigidbody::Sleep() { rigidbody_calls::s_Sleep(this); }
void Rigidbody::WakeUp() { rigidbody_calls::s_WakeUp(this); }
}  // namespace ZelvoEngine
