#pragma once
// HingeSnapshot: a prop's hinge settings, recorded at start so that a hinge the run tore off can be
// made again exactly as the level had it.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/JointValues.h"

namespace ZelvoEngine
{
class HingeJoint;
class Rigidbody;
}  // namespace ZelvoEngine

namespace Game
{
class HingeSnapshot final : public managed::Object
{
    MANAGED_CLASS(HingeSnapshot, managed::Object)
public:
    managed::Ref<ZelvoEngine::Rigidbody> connectedBody;
    ZelvoEngine::Vector3 anchor;
    ZelvoEngine::Vector3 axis;
    ZelvoEngine::Vector3 connectedAnchor;
    bool autoConfigureConnectedAnchor = false;
    bool useMotor = false;
    ZelvoEngine::JointMotor motor;
    bool useSpring = false;
    ZelvoEngine::JointSpring spring;
    bool useLimits = false;
    ZelvoEngine::JointLimits limits;
    float breakForce = 0;
    float breakTorque = 0;

    void Record(const managed::Ref<ZelvoEngine::HingeJoint>& hinge);
    // In an order that keeps the anchors: the auto-configure flag goes first.
    void ApplyTo(const managed::Ref<ZelvoEngine::HingeJoint>& hinge) const;
};
}  // namespace Game
