#pragma once
// ZelvoEngine.Joint: the base of the joints, connecting the body on its game
// object to another body or to the world. Every member is an internal call
// into the engine joint.
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Rigidbody;

class Joint : public Component
{
    MANAGED_CLASS(Joint, Component)
public:
    // Null: connected to the world.
    managed::Ref<Rigidbody> get_connectedBody();
    void set_connectedBody(managed::Ref<Rigidbody> value);
    Vector3 get_axis();
    void set_axis(Vector3 value);
    Vector3 get_anchor();
    void set_anchor(Vector3 value);
    Vector3 get_connectedAnchor();
    void set_connectedAnchor(Vector3 value);
    bool get_autoConfigureConnectedAnchor();
    void set_autoConfigureConnectedAnchor(bool value);
    float get_breakForce();
    void set_breakForce(float value);
    float get_breakTorque();
    void set_breakTorque(float value);
    bool get_enableCollision();
    void set_enableCollision(bool value);
};
}  // namespace ZelvoEngine
