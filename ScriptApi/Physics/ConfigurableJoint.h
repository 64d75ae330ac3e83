#pragma once
// ZelvoEngine.ConfigurableJoint: a joint whose six axes are each locked,
// limited or free, with soft limits and drives. The records are copies:
// change one and assign it back.
#include "ScriptApi/Physics/Joint.h"
#include "ScriptApi/Physics/JointValues.h"
#include "ScriptApi/Core/PhysicsEnums.h"

namespace ZelvoEngine
{
class ConfigurableJoint : public Joint
{
    MANAGED_CLASS(ConfigurableJoint, Joint)
public:
    void set_xMotion(ConfigurableJointMotion value);
    void set_yMotion(ConfigurableJointMotion value);
    void set_zMotion(ConfigurableJointMotion value);
    void set_angularXMotion(ConfigurableJointMotion value);
    void set_angularYMotion(ConfigurableJointMotion value);
    void set_angularZMotion(ConfigurableJointMotion value);
    SoftJointLimit get_linearLimit();
    void set_linearLimit(SoftJointLimit value);
    SoftJointLimit get_angularZLimit();
    void set_angularZLimit(SoftJointLimit value);
    void set_targetPosition(Vector3 value);
    JointDrive get_xDrive();
    void set_xDrive(JointDrive value);
    JointDrive get_yDrive();
    void set_yDrive(JointDrive value);
    void set_projectionMode(JointProjectionMode value);
    void set_projectionDistance(float value);
    void set_configuredInWorldSpace(bool value);
};
}  // namespace ZelvoEngine
