/*
 * Implements the properties that the joint classes share, each as one internal call on the joint's
 * engine object. Vectors go through a Vector3f local whose address the engine reads or fills,
 * numbers and booleans go by value, and the connected body goes as an object reference. No value
 * is cached or checked here, so a getter returns what the engine reports at that moment.
 */
#include "ScriptApi/Physics/Joint.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Core/Rigidbody.h"

namespace joint_calls
{
using Self = managed::Object*;
const InternalCall<managed::Ref<managed::Object>(Self)> s_GetConnectedBody("ZelvoEngine.Joint::get_connectedBody()");
// The text says Rigidbody but the C++ type is only Object; the parameter type of
// Joint::set_connectedBody is what keeps other objects out.
const InternalCall<void(Self, managed::Object*)> s_SetConnectedBody(
    "ZelvoEngine.Joint::set_connectedBody(ZelvoEngine.Rigidbody)");
// Getter and setter have the same C++ signature, since both pass a Vector3f by address. Mixing
// them up would compile, so the name in the text has to fit the variable.
const InternalCall<void(Self, Vector3f*)> s_GetAxis("ZelvoEngine.Joint::INTERNAL_get_axis(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, Vector3f*)> s_SetAxis("ZelvoEngine.Joint::INTERNAL_set_axis(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, Vector3f*)> s_GetAnchor("ZelvoEngine.Joint::INTERNAL_get_anchor(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, Vector3f*)> s_SetAnchor("ZelvoEngine.Joint::INTERNAL_set_anchor(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, Vector3f*)> s_GetConnectedAnchor("ZelvoEngine.Joint::INTERNAL_get_connectedAnchor(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, Vector3f*)> s_SetConnectedAnchor("ZelvoEngine.Joint::INTERNAL_set_connectedAnchor(ZelvoEngine.Vector3&)");
const InternalCall<bool(Self)> s_GetAutoConfigureConnectedAnchor("ZelvoEngine.Joint::get_autoConfigureConnectedAnchor()");
const InternalCall<void(Self, bool)> s_SetAutoConfigureConnectedAnchor("ZelvoEngine.Joint::set_autoConfigureConnectedAnchor(System.Boolean)");
const InternalCall<float(Self)> s_GetBreakForce("ZelvoEngine.Joint::get_breakForce()");
const InternalCall<void(Self, float)> s_SetBreakForce("ZelvoEngine.Joint::set_breakForce(System.Single)");
const InternalCall<float(Self)> s_GetBreakTorque("ZelvoEngine.Joint::get_breakTorque()");
const InternalCall<void(Self, float)> s_SetBreakTorque("ZelvoEngine.Joint::set_breakTorque(System.Single)");
const InternalCall<bool(Self)> s_GetEnableCollision("ZelvoEngine.Joint::get_enableCollision()");
const InternalCall<void(Self, bool)> s_SetEnableCollision("ZelvoEngine.Joint::set_enableCollision(System.Boolean)");
}  // namespace joint_calls

MANAGED_REGISTER(ZelvoEngine::Joint, ZelvoEngine::kEngineImage, "ZelvoEngine", "Joint")
{
    // HingeJoint, ConfigurableJoint, FixedJoint and CharacterJoint derive from Joint and register
    // none of these again.
    MANAGED_METHOD(get_connectedBody);
    MANAGED_METHOD(set_connectedBody);
    MANAGED_METHOD(get_axis);
    MANAGED_METHOD(set_axis);
    MANAGED_METHOD(get_anchor);
    MANAGED_METHOD(set_anchor);
    MANAGED_METHOD(get_connectedAnchor);
    MANAGED_METHOD(set_connectedAnchor);
    MANAGED_METHOD(get_autoConfigureConnectedAnchor);
    MANAGED_METHOD(set_autoConfigureConnectedAnchor);
    MANAGED_METHOD(get_breakForce);
    MANAGED_METHOD(set_breakForce);
    MANAGED_METHOD(get_breakTorque);
    MANAGED_METHOD(set_breakTorque);
    MANAGED_METHOD(get_enableCollision);
    MANAGED_METHOD(set_enableCollision);
}

namespace ZelvoEngine
{
managed::Ref<Rigidbody> Joint::get_connectedBody()
{
    // The call yields a plain object, which Cast turns into the declared type.
    return managed::Cast<Rigidbody>(joint_calls::s_GetConnectedBody(this));
}
// A null reference goes on as a null pointer. The parameter holds its reference until the call
// returns, while the engine works with the raw pointer.
void Joint::set_connectedBody(managed::Ref<Rigidbody> value) { joint_calls::s_SetConnectedBody(this, value.Get()); }
Vector3 Joint::get_axis()
{
    Vector3f value;
    // This call fills value, so FromEngine has to follow it.
    joint_calls::s_GetAxis(this, &value);
    return FromEngine(value);
}
void Joint::set_axis(Vector3 value)
{
    // The call needs the address of an engine vector, which the script argument cannot give
    // directly.
    Vector3f engineValue = ToEngine(value);
    joint_calls::s_SetAxis(this, &engineValue);
}
Vector3 Joint::get_anchor()
{
    Vector3f value;
    joint_calls::s_GetAnchor(this, &value);
    return FromEngine(value);
}
void Joint::set_anchor(Vector3 value)
{
    Vector3f engineValue = ToEngine(value);
    joint_calls::s_SetAnchor(this, &engineValue);
}
Vector3 Joint::get_connectedAnchor()
{
    Vector3f value;
    joint_calls::s_GetConnectedAnchor(this, &value);
    return FromEngine(value);
}
void Joint::set_connectedAnchor(Vector3 value)
{
    // The anchor is sent whatever the auto-configure flag says; the two settings meet in the
    // engine, not here.
    Vector3f engineValue = ToEngine(value);
    joint_calls::s_SetConnectedAnchor(this, &engineValue);
}
bool Joint::get_autoConfigureConnectedAnchor() { return joint_calls::s_GetAutoConfigureConnectedAnchor(this); }
void Joint::set_autoConfigureConnectedAnchor(bool value) { joint_calls::s_SetAutoConfigureConnectedAnchor(this, value); }
float Joint::get_breakForce() { return joint_calls::s_GetBreakForce(this); }
// Force and torque have separate calls. Infinity is passed on like any other number.
void Joint::set_breakForce(float value) { joint_calls::s_SetBreakForce(this, value); }
float Joint::get_breakTorque() { return joint_calls::s_GetBreakTorque(this); }
void Joint::set_breakTorque(float value) { joint_calls::s_SetBreakTorque(this, value); }
bool Joint::get_enableCollision() { return joint_calls::s_GetEnableCollision(this); }
void Joint::set_enableCollision(bool value) { joint_calls::s_SetEnableCollision(this, value); }
}  // namespace ZelvoEngine
