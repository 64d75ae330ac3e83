/*
 * Passes the hinge's motor, limits and spring and their on/off flags to the engine and reads them
 * back, keeping no copy on the script side. The three records travel by address through a
 * converted local, the flags and the angle by value. A record and its flag use separate calls, so
 * setting one sends nothing about the other.
 */
#include "ScriptApi/Physics/HingeJoint.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Physics/JointLimits.h"
#include "ScriptApi/Math/ValueMath.h"

namespace hingejoint_calls
{
using Self = managed::Object*;
// JointMotor, JointLimits and JointSpring exist twice: for the engine in the global namespace, and
// for scripts in ZelvoEngine.
const InternalCall<void(Self, ::JointMotor*)> s_GetMotor(
    "ZelvoEngine.HingeJoint::INTERNAL_get_motor(ZelvoEngine.JointMotor&)");
const InternalCall<void(Self, ::JointMotor*)> s_SetMotor(
    "ZelvoEngine.HingeJoint::INTERNAL_set_motor(ZelvoEngine.JointMotor&)");
const InternalCall<void(Self, ::JointLimits*)> s_GetLimits(
    "ZelvoEngine.HingeJoint::INTERNAL_get_limits(ZelvoEngine.JointLimits&)");
const InternalCall<void(Self, ::JointLimits*)> s_SetLimits(
    "ZelvoEngine.HingeJoint::INTERNAL_set_limits(ZelvoEngine.JointLimits&)");
const InternalCall<void(Self, ::JointSpring*)> s_GetSpring(
    "ZelvoEngine.HingeJoint::INTERNAL_get_spring(ZelvoEngine.JointSpring&)");
const InternalCall<void(Self, ::JointSpring*)> s_SetSpring(
    "ZelvoEngine.HingeJoint::INTERNAL_set_spring(ZelvoEngine.JointSpring&)");
const InternalCall<bool(Self)> s_GetUseMotor("ZelvoEngine.HingeJoint::get_useMotor()");
const InternalCall<void(Self, bool)> s_SetUseMotor("ZelvoEngine.HingeJoint::set_useMotor(System.Boolean)");
const InternalCall<bool(Self)> s_GetUseLimits("ZelvoEngine.HingeJoint::get_useLimits()");
const InternalCall<void(Self, bool)> s_SetUseLimits("ZelvoEngine.HingeJoint::set_useLimits(System.Boolean)");
const InternalCall<bool(Self)> s_GetUseSpring("ZelvoEngine.HingeJoint::get_useSpring()");
const InternalCall<void(Self, bool)> s_SetUseSpring("ZelvoEngine.HingeJoint::set_useSpring(System.Boolean)");
const InternalCall<float(Self)> s_GetAngle("ZelvoEngine.HingeJoint::get_angle()");
}  // namespace hingejoint_calls

MANAGED_REGISTER(ZelvoEngine::HingeJoint, ZelvoEngine::kEngineImage, "ZelvoEngine", "HingeJoint")
{
    MANAGED_METHOD(get_motor);
    MANAGED_METHOD(set_motor);
    MANAGED_METHOD(get_limits);
    MANAGED_METHOD(set_limits);
    MANAGED_METHOD(get_spring);
    MANAGED_METHOD(set_spring);
    MANAGED_METHOD(get_useMotor);
    MANAGED_METHOD(set_useMotor);
    MANAGED_METHOD(get_useLimits);
    MANAGED_METHOD(set_useLimits);
    MANAGED_METHOD(get_useSpring);
    MANAGED_METHOD(set_useSpring);
    MANAGED_METHOD(get_angle);
}

namespace ZelvoEngine
{
JointMotor HingeJoint::get_motor()
{
    ::JointMotor value;
    // value is only a buffer until the engine has filled it, so this call must precede the
    // conversion.
    hingejoint_calls::s_GetMotor(this, &value);
    return detail::Reinterpret<JointMotor>(value);
}
void HingeJoint::set_motor(JointMotor value)
{
    // The record is replaced whole, so start from get_motor to keep its other values. Whether the
    // motor is used goes separately, through set_useMotor.
    auto engineValue = detail::Reinterpret<::JointMotor>(value);
    hingejoint_calls::s_SetMotor(this, &engineValue);
}
JointLimits HingeJoint::get_limits()
{
    ::JointLimits value;
    hingejoint_calls::s_GetLimits(this, &value);
    return detail::Reinterpret<JointLimits>(value);
}
void HingeJoint::set_limits(JointLimits value)
{
    // Nothing is clamped on this side: a limit of 400 degrees leaves as 400 and the engine brings
    // it to 360, so get_limits can return other values than were set.
    auto engineValue = detail::Reinterpret<::JointLimits>(value);
    hingejoint_calls::s_SetLimits(this, &engineValue);
}
JointSpring HingeJoint::get_spring()
{
    ::JointSpring value;
    hingejoint_calls::s_GetSpring(this, &value);
    return detail::Reinterpret<JointSpring>(value);
}
void HingeJoint::set_spring(JointSpring value)
{
    // engineValue is a local copy, so nothing written through the pointer reaches the caller's
    // spring.
    auto engineValue = detail::Reinterpret<::JointSpring>(value);
    hingejoint_calls::s_SetSpring(this, &engineValue);
}
bool HingeJoint::get_useMotor() { return hingejoint_calls::s_GetUseMotor(this); }
void HingeJoint::set_useMotor(bool value) { hingejoint_calls::s_SetUseMotor(this, value); }
bool HingeJoint::get_useLimits() { return hingejoint_calls::s_GetUseLimits(this); }
void HingeJoint::set_useLimits(bool value) { hingejoint_calls::s_SetUseLimits(this, value); }
bool HingeJoint::get_useSpring() { return hingejoint_calls::s_GetUseSpring(this); }
void HingeJoint::set_useSpring(bool value) { hingejoint_calls::s_SetUseSpring(this, value); }
// Asks the engine on each call and caches nothing, so two reads may differ as the joint turns.
float HingeJoint::get_angle() { return hingejoint_calls::s_GetAngle(this); }
}  // namespace ZelvoEngine
