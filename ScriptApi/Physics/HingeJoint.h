#pragma once
// ZelvoEngine.HingeJoint: a joint turning about one axis, with an optional
// motor, spring and limits. The records are copies: change one and assign it
// back. Limits outside -360..360 degrees are clamped by the engine.
#include "ScriptApi/Physics/Joint.h"
#include "ScriptApi/Physics/JointValues.h"

namespace ZelvoEngine
{
class HingeJoint : public Joint
{
    MANAGED_CLASS(HingeJoint, Joint)
public:
    JointMotor get_motor();
    void set_motor(JointMotor value);
    JointLimits get_limits();
    void set_limits(JointLimits value);
    JointSpring get_spring();
    void set_spring(JointSpring value);
    bool get_useMotor();
    void set_useMotor(bool value);
    bool get_useLimits();
    void set_useLimits(bool value);
    bool get_useSpring();
    void set_useSpring(bool value);
    // Degrees; 0 while the joint is not simulated.
    float get_angle();
};
}  // namespace ZelvoEngine
