#pragma once
// Script behaviours of the physics tests, written as game scripts are: they
// receive collision, trigger and joint-break messages, and drive a hinge motor
// from their fixed step.
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/ControllerColliderHit.h"
#include "ScriptApi/Physics/HingeJoint.h"
#include "ScriptApi/Core/Rigidbody.h"

namespace scriptphysicstest
{
managed::Image* OpenPhysicsTestScripts();

// A trigger message as a listener received it.
struct TriggerSeen
{
    std::string message;
    std::string receiver; // the listener's game object
    managed::Ref<ZelvoEngine::Collider> other;
};

struct PhysicsTestScripts
{
    // What the listeners received, in order.
    static std::vector<managed::Ref<ZelvoEngine::Collision>>& Collisions();
    static std::vector<TriggerSeen>& Triggers();
    static std::vector<float>& JointBreaks();
    static std::vector<managed::Ref<ZelvoEngine::ControllerColliderHit>>& ControllerHits();
    static void Reset();
};

class CollisionListener : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollisionListener, ZelvoEngine::MonoBehaviour)
public:
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerStay(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other);
    void OnJointBreak(float breakForce);

private:
    void Record(const char* message, managed::Ref<ZelvoEngine::Collider> other);
};

// Keeps the hits of its character controller.
class ControllerHitListener : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ControllerHitListener, ZelvoEngine::MonoBehaviour)
public:
    void OnControllerColliderHit(managed::Ref<ZelvoEngine::ControllerColliderHit> hit);
};

// Joins its body to m_Connected with m_Hinge on its first fixed step and drives
// the motor; keeps the hinge angle of every fixed step.
class HingeDriver : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HingeDriver, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::HingeJoint> m_Hinge;
    managed::Ref<ZelvoEngine::Rigidbody> m_Connected;
    float m_TargetVelocity = 0.0f;
    float m_Angle = 0.0f;
    bool m_Joined = false;

    void FixedUpdate();
};
}  // namespace scriptphysicstest
