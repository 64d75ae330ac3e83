#pragma once
// ZelvoEngine.Rigidbody: a body driven by the physics simulation. Every member
// is an internal call into the engine body; the overloads without a force mode
// use ForceMode.Force.
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Core/PhysicsEnums.h"

namespace ZelvoEngine
{
class Rigidbody : public Component
{
    MANAGED_CLASS(Rigidbody, Component)
public:
    Vector3 get_velocity();
    void set_velocity(Vector3 value);
    float get_drag();
    void set_drag(float value);
    void set_angularDrag(float value);
    float get_mass();
    void set_mass(float value);
    void set_useGravity(bool value);
    bool get_isKinematic();
    void set_isKinematic(bool value);
    RigidbodyConstraints get_constraints();
    void set_constraints(RigidbodyConstraints value);
    void set_collisionDetectionMode(CollisionDetectionMode value);
    void set_detectCollisions(bool value);
    Vector3 get_position();
    void set_position(Vector3 value);
    void set_interpolation(RigidbodyInterpolation value);
    int32_t get_solverIterationCount();
    void set_solverIterationCount(int32_t value);

    // A kinematic body ignores forces and torques.
    void AddForce(Vector3 force, ForceMode mode);
    void AddForce(Vector3 force);
    void AddTorque(Vector3 torque, ForceMode mode);
    void AddTorque(Vector3 torque);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode);
    void AddForceAtPosition(Vector3 force, Vector3 position);
    // The body's velocity at a point in world space.
    Vector3 GetPointVelocity(Vector3 worldPoint);
    void Sleep();
    void WakeUp();
};
}  // namespace ZelvoEngine
