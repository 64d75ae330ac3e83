/*
 * Forwards the joint's spring, damper and distance range to the engine as single floats. Each
 * method hands its own object to the handle of the matching internal call and keeps no copy of the
 * value. No range is checked and no order between the minimum and maximum distance is enforced on
 * this side.
 */
#include "ScriptApi/Physics/SpringJoint.h"

#include "Runtime/Mono/InternalCalls.h"

namespace springjoint_calls
{
using Self = managed::Object*;
// The spring strength has a setter but no getter here, unlike the damper and the two distances.
// The C++ function type and the managed signature in the text describe the same call, so they have
// to change together.
const InternalCall<void(Self, float)> s_SetSpring("ZelvoEngine.SpringJoint::set_spring(System.Single)");
const InternalCall<float(Self)> s_GetDamper("ZelvoEngine.SpringJoint::get_damper()");
const InternalCall<void(Self, float)> s_SetDamper("ZelvoEngine.SpringJoint::set_damper(System.Single)");
const InternalCall<float(Self)> s_GetMinDistance("ZelvoEngine.SpringJoint::get_minDistance()");
const InternalCall<void(Self, float)> s_SetMinDistance("ZelvoEngine.SpringJoint::set_minDistance(System.Single)");
const InternalCall<float(Self)> s_GetMaxDistance("ZelvoEngine.SpringJoint::get_maxDistance()");
const InternalCall<void(Self, float)> s_SetMaxDistance("ZelvoEngine.SpringJoint::set_maxDistance(System.Single)");
}  // namespace springjoint_calls

// Lists the methods by name; one added to the class needs a line here as well as its handle above.
MANAGED_REGISTER(ZelvoEngine::SpringJoint, ZelvoEngine::kEngineImage, "ZelvoEngine", "SpringJoint")
{
    MANAGED_METHOD(set_spring);
    MANAGED_METHOD(get_damper);
    MANAGED_METHOD(set_damper);
    MANAGED_METHOD(get_minDistance);
    MANAGED_METHOD(set_minDistance);
    MANAGED_METHOD(get_maxDistance);
    MANAGED_METHOD(set_maxDistance);
}

namespace ZelvoEngine
{
void SpringJoint::set_spring(float value) { springjoint_calls::s_SetSpring(this, value); }
float SpringJoint::get_damper() { return springjoint_calls::s_GetDamper(this); }
void SpringJoint::set_damper(float value) { springjoint_calls::s_SetDamper(this, value); }
float SpringJoint::get_minDistance() { return springjoint_calls::s_GetMinDistance(this); }
void SpringJoint::set_minDistance(float value) { springjoint_calls::s_SetMinDistance(this, value); }
float SpringJoint::get_maxDistance() { return springjoint_calls::s_GetMaxDistance(this); }
void SpringJoint::set_maxDistance(float value) { springjoint_calls::s_SetMaxDistance(this, value); }
}  // namespace ZelvoEngine
