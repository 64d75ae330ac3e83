/*
 * Defines script behaviours that are registered with the managed runtime, and static lists that
 * hold what the listener behaviours receive. A handler of a listener appends its argument to one
 * of the lists; tests step the world, read the lists, and Reset empties them. HingeDriver stands
 * apart: it touches no list, acts on a hinge in its fixed step and leaves its result in its own
 * fields for the test to read.
 */
#include "ScriptApi/Physics/Tests/PhysicsTestScripts.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Physics/Tests/ScriptPhysicsTest.h"

MANAGED_REGISTER(scriptphysicstest::CollisionListener, scriptphysicstest::kTestScriptAssembly, "", "CollisionListener")
{
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerStay);
    MANAGED_METHOD(OnTriggerExit);
    MANAGED_METHOD(OnJointBreak);
}

MANAGED_REGISTER(scriptphysicstest::ControllerHitListener, scriptphysicstest::kTestScriptAssembly, "",
                 "ControllerHitListener")
{
    MANAGED_METHOD(OnControllerColliderHit);
}

MANAGED_REGISTER(scriptphysicstest::HingeDriver, scriptphysicstest::kTestScriptAssembly, "", "HingeDriver")
{
    MANAGED_FIELD(m_Hinge);
    MANAGED_FIELD(m_Connected);
    MANAGED_FIELD(m_TargetVelocity);
    MANAGED_FIELD(m_Angle);
    MANAGED_FIELD(m_Joined);
    MANAGED_METHOD(FixedUpdate);
}

namespace scriptphysicstest
{
// Serves as the loader for kTestScriptAssembly. The StaticClass results are discarded: the calls
// are made for their effect, before the image is fetched.
managed::Image* OpenPhysicsTestScripts()
{
    (void)CollisionListener::StaticClass();
    (void)HingeDriver::StaticClass();
    (void)ControllerHitListener::StaticClass();
    return managed::Image::Get(kTestScriptAssembly);
}

std::vector<managed::Ref<ZelvoEngine::Collision>>& PhysicsTestScripts::Collisions()
{
    // Created on the first call and then kept for the life of the process, so entries outlast the
    // test that caused them until Reset runs.
    static std::vector<managed::Ref<ZelvoEngine::Collision>> s_Collisions;
    return s_Collisions;
}

std::vector<TriggerSeen>& PhysicsTestScripts::Triggers()
{
    static std::vector<TriggerSeen> s_Triggers;
    return s_Triggers;
}

std::vector<float>& PhysicsTestScripts::JointBreaks()
{
    static std::vector<float> s_Breaks;
    return s_Breaks;
}

// The fixture calls this before and after a test. A leftover collision would end a loop that steps
// until the list is no longer empty before its first step.
void PhysicsTestScripts::Reset()
{
    Collisions().clear();
    Triggers().clear();
    JointBreaks().clear();
    ControllerHits().clear();
}

std::vector<managed::Ref<ZelvoEngine::ControllerColliderHit>>& PhysicsTestScripts::ControllerHits()
{
    static std::vector<managed::Ref<ZelvoEngine::ControllerColliderHit>> s_Hits;
    return s_Hits;
}

void ControllerHitListener::OnControllerColliderHit(managed::Ref<ZelvoEngine::ControllerColliderHit> hit)
{
    PhysicsTestScripts::ControllerHits().push_back(hit);
}

void CollisionListener::OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision)
{
    PhysicsTestScripts::Collisions().push_back(collision);
}

void CollisionListener::OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other) { Record("OnTriggerEnter", other); }

void CollisionListener::OnTriggerStay(managed::Ref<ZelvoEngine::Collider> other) { Record("OnTriggerStay", other); }

void CollisionListener::OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other) { Record("OnTriggerExit", other); }

void CollisionListener::Record(const char* message, managed::Ref<ZelvoEngine::Collider> other)
{
    auto* native = static_cast<::MonoBehaviour*>(ScriptingWrapperToCachedPtr(this));
    // The name is copied when the message arrives, so the entry stays readable after the object is
    // destroyed. Without a native behaviour the entry is still stored, with an empty receiver.
    const std::string receiver = native != nullptr ? native->GetGameObject().GetName() : "";
    PhysicsTestScripts::Triggers().push_back({message, receiver, other});
}

void CollisionListener::OnJointBreak(float breakForce) { PhysicsTestScripts::JointBreaks().push_back(breakForce); }

void HingeDriver::FixedUpdate()
{
    // Joining waits for the first fixed step because the test can fill in m_Hinge and the other
    // fields only after the behaviour has been created.
    if (!m_Joined)
    {
        m_Hinge->set_connectedBody(m_Connected);
        // The motor is a local value, so the changes reach the joint only through set_motor.
        ZelvoEngine::JointMotor motor = m_Hinge->get_motor();
        motor.targetVelocity = m_TargetVelocity;
        motor.force = 1000.0f;
        m_Hinge->set_motor(motor);
        m_Hinge->set_useMotor(true);
        m_Joined = true;
    }
    // Read before this step's simulation runs, so the angle is the one left by the previous step.
    m_Angle = m_Hinge->get_angle();
}
}  // namespace scriptphysicstest
