#pragma once
// ZelvoEngine.Collider: the base of the collider shapes. Every member is an
// internal call into the engine's collider.
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Bounds.h"

namespace ZelvoEngine
{
class PhysicMaterial;
class Rigidbody;

class Collider : public Component
{
    MANAGED_CLASS(Collider, Component)
public:
    bool get_enabled();
    void set_enabled(bool value);
    // Null when the collider is on no body.
    managed::Ref<Rigidbody> get_attachedRigidbody();
    bool get_isTrigger();
    void set_isTrigger(bool value);
    managed::Ref<PhysicMaterial> get_sharedMaterial();
    void set_sharedMaterial(managed::Ref<PhysicMaterial> value);
    // World space.
    Bounds get_bounds();
};
}  // namespace ZelvoEngine
