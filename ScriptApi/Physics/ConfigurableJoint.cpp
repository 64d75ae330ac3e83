/*
 * Forwards each property of the configurable joint to the engine through an internal call and
 * keeps no joint state of its own. A setter converts its argument where the engine's type differs
 * and passes it on; a getter lets the engine fill a local and converts that back. Enums cross as
 * 32-bit integers, limits, drives and the target position by address, the distance and the
 * world-space flag by value. Values are sent as given, with no range check.
 */
#include "ScriptApi/Physics/ConfigurableJoint.h"

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Physics/JointLimits.h"
#include "ScriptApi/Math/EngineValues.h"

namespace configurablejoint_calls
{
using Self = managed::Object*;
// The text names the managed method with its parameter types, while the template argument gives
// the C++ side. An enum appears in the text by its script name but is sent as int32_t, so the two
// differ on purpose and have to be changed together.
const InternalCall<void(Self, int32_t)> s_SetXMotion(
    "ZelvoEngine.ConfigurableJoint::set_xMotion(ZelvoEngine.ConfigurableJointMotion)");
const InternalCall<void(Self, int32_t)> s_SetYMotion(
    "ZelvoEngine.ConfigurableJoint::set_yMotion(ZelvoEngine.ConfigurableJointMotion)");
const InternalCall<void(Self, int32_t)> s_SetZMotion(
    "ZelvoEngine.ConfigurableJoint::set_zMotion(ZelvoEngine.ConfigurableJointMotion)");
const InternalCall<void(Self, int32_t)> s_SetAngularXMotion(
    "ZelvoEngine.ConfigurableJoint::set_angularXMotion(ZelvoEngine.ConfigurableJointMotion)");
const InternalCall<void(Self, int32_t)> s_SetAngularYMotion(
    "ZelvoEngine.ConfigurableJoint::set_angularYMotion(ZelvoEngine.ConfigurableJointMotion)");
const InternalCall<void(Self, int32_t)> s_SetAngularZMotion(
    "ZelvoEngine.ConfigurableJoint::set_angularZMotion(ZelvoEngine.ConfigurableJointMotion)");
// Records are passed by address in both directions, which the trailing & in the text states. The
// leading :: marks the engine's record, as ZelvoEngine has a script struct of the same name.
const InternalCall<void(Self, ::SoftJointLimit*)> s_GetLinearLimit(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_get_linearLimit(ZelvoEngine.SoftJointLimit&)");
const InternalCall<void(Self, ::SoftJointLimit*)> s_SetLinearLimit(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_set_linearLimit(ZelvoEngine.SoftJointLimit&)");
const InternalCall<void(Self, ::SoftJointLimit*)> s_GetAngularZLimit(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_get_angularZLimit(ZelvoEngine.SoftJointLimit&)");
const InternalCall<void(Self, ::SoftJointLimit*)> s_SetAngularZLimit(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_set_angularZLimit(ZelvoEngine.SoftJointLimit&)");
const InternalCall<void(Self, ::JointDrive*)> s_GetXDrive(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_get_xDrive(ZelvoEngine.JointDrive&)");
const InternalCall<void(Self, ::JointDrive*)> s_SetXDrive(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_set_xDrive(ZelvoEngine.JointDrive&)");
const InternalCall<void(Self, ::JointDrive*)> s_GetYDrive(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_get_yDrive(ZelvoEngine.JointDrive&)");
const InternalCall<void(Self, ::JointDrive*)> s_SetYDrive(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_set_yDrive(ZelvoEngine.JointDrive&)");
const InternalCall<void(Self, Vector3f*)> s_SetTargetPosition(
    "ZelvoEngine.ConfigurableJoint::INTERNAL_set_targetPosition(ZelvoEngine.Vector3&)");
const InternalCall<void(Self, int32_t)> s_SetProjectionMode(
    "ZelvoEngine.ConfigurableJoint::set_projectionMode(ZelvoEngine.JointProjectionMode)");
const InternalCall<void(Self, float)> s_SetProjectionDistance(
    "ZelvoEngine.ConfigurableJoint::set_projectionDistance(System.Single)");
const InternalCall<void(Self, bool)> s_SetConfiguredInWorldSpace(
    "ZelvoEngine.ConfigurableJoint::set_configuredInWorldSpace(System.Boolean)");
}  // namespace configurablejoint_calls

MANAGED_REGISTER(ZelvoEngine::ConfigurableJoint, ZelvoEngine::kEngineImage, "ZelvoEngine", "ConfigurableJoint")
{
    // The motions, the target position, the projection values and the world-space flag have
    // setters only, so a script that needs such a value later must remember what it set.
    MANAGED_METHOD(set_xMotion);
    MANAGED_METHOD(set_yMotion);
    MANAGED_METHOD(set_zMotion);
    MANAGED_METHOD(set_angularXMotion);
    MANAGED_METHOD(set_angularYMotion);
    MANAGED_METHOD(set_angularZMotion);
    MANAGED_METHOD(get_linearLimit);
    MANAGED_METHOD(set_linearLimit);
    MANAGED_METHOD(get_angularZLimit);
    MANAGED_METHOD(set_angularZLimit);
    MANAGED_METHOD(set_targetPosition);
    MANAGED_METHOD(get_xDrive);
    MANAGED_METHOD(set_xDrive);
    MANAGED_METHOD(get_yDrive);
    MANAGED_METHOD(set_yDrive);
    MANAGED_METHOD(set_projectionMode);
    MANAGED_METHOD(set_projectionDistance);
    MANAGED_METHOD(set_configuredInWorldSpace);
}

namespace ZelvoEngine
{
// The cast sends the enumerator's number, so the numbering of ConfigurableJointMotion has to agree
// with the engine's. One call carries one axis: locking all linear movement takes set_xMotion,
// set_yMotion and set_zMotion.
void ConfigurableJoint::set_xMotion(ConfigurableJointMotion value)
{
    configurablejoint_calls::s_SetXMotion(this, static_cast<int32_t>(value));
}
void ConfigurableJoint::set_yMotion(ConfigurableJointMotion value)
{
    configurablejoint_calls::s_SetYMotion(this, static_cast<int32_t>(value));
}
void ConfigurableJoint::set_zMotion(ConfigurableJointMotion value)
{
    configurablejoint_calls::s_SetZMotion(this, static_cast<int32_t>(value));
}
void ConfigurableJoint::set_angularXMotion(ConfigurableJointMotion value)
{
    configurablejoint_calls::s_SetAngularXMotion(this, static_cast<int32_t>(value));
}
void ConfigurableJoint::set_angularYMotion(ConfigurableJointMotion value)
{
    configurablejoint_calls::s_SetAngularYMotion(this, static_cast<int32_t>(value));
}
void ConfigurableJoint::set_angularZMotion(ConfigurableJointMotion value)
{
    configurablejoint_calls::s_SetAngularZMotion(this, static_cast<int32_t>(value));
}
SoftJointLimit ConfigurableJoint::get_linearLimit()
{
    ::SoftJointLimit value;
    // The engine writes the limit through this pointer, so the conversion must come after the
    // call.
    configurablejoint_calls::s_GetLinearLimit(this, &value);
    return detail::Reinterpret<SoftJointLimit>(value);
}
void ConfigurableJoint::set_linearLimit(SoftJointLimit value)
{
    // The call takes a writable pointer, so it gets a converted local. Whatever the engine might
    // write there ends with this method and does not reach the caller.
    auto engineValue = detail::Reinterpret<::SoftJointLimit>(value);
    configurablejoint_calls::s_SetLinearLimit(this, &engineValue);
}
SoftJointLimit ConfigurableJoint::get_angularZLimit()
{
    ::SoftJointLimit value;
    // The linear and angular Z limits share one record type, and only the call chosen tells them
    // apart; a mix-up would still compile.
    configurablejoint_calls::s_GetAngularZLimit(this, &value);
    return detail::Reinterpret<SoftJointLimit>(value);
}
void ConfigurableJoint::set_angularZLimit(SoftJointLimit value)
{
    auto engineValue = detail::Reinterpret<::SoftJointLimit>(value);
    configurablejoint_calls::s_SetAngularZLimit(this, &engineValue);
}
JointDrive ConfigurableJoint::get_xDrive()
{
    ::JointDrive value;
    configurablejoint_calls::s_GetXDrive(this, &value);
    return detail::Reinterpret<JointDrive>(value);
}
void ConfigurableJoint::set_xDrive(JointDrive value)
{
    // The whole drive is sent at once. To change one value, start from get_xDrive, or the others
    // are replaced by those of a fresh record.
    auto engineValue = detail::Reinterpret<::JointDrive>(value);
    configurablejoint_calls::s_SetXDrive(this, &engineValue);
}
JointDrive ConfigurableJoint::get_yDrive()
{
    ::JointDrive value;
    configurablejoint_calls::s_GetYDrive(this, &value);
    return detail::Reinterpret<JointDrive>(value);
}
void ConfigurableJoint::set_yDrive(JointDrive value)
{
    auto engineValue = detail::Reinterpret<::JointDrive>(value);
    configurablejoint_calls::s_SetYDrive(this, &engineValue);
}
void ConfigurableJoint::set_targetPosition(Vector3 value)
{
    // The named local holds the vector in the engine's type and gives the call an address to take.
    Vector3f engineValue = ToEngine(value);
    configurablejoint_calls::s_SetTargetPosition(this, &engineValue);
}
void ConfigurableJoint::set_projectionMode(JointProjectionMode value)
{
    configurablejoint_calls::s_SetProjectionMode(this, static_cast<int32_t>(value));
}
// Mode and distance go in separate calls, and neither setter looks at the other. A negative
// distance is passed on unchanged.
void ConfigurableJoint::set_projectionDistance(float value) { configurablejoint_calls::s_SetProjectionDistance(this, value); }
void ConfigurableJoint::set_configuredInWorldSpace(bool value)
{
    configurablejoint_calls::s_SetConfiguredInWorldSpace(this, value);
}
}  // namespace ZelvoEngine
