#pragma once
// ZelvoEngine.Collider2D: the proxy of a 2D collider (and of every collider
// shape, which have no script class of their own).
#include "ScriptApi/Core/Component.h"

namespace ZelvoEngine
{
class Rigidbody2D;

class Collider2D : public Component
{
    MANAGED_CLASS(Collider2D, Component)
public:
    // The body that carries the collider, or null (no body, or no fixtures).
    // A destroyed collider throws NullReferenceException.
    managed::Ref<Rigidbody2D> get_attachedRigidbody();
};
}  // namespace ZelvoEngine
