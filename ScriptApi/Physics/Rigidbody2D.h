#pragma once
// ZelvoEngine.Rigidbody2D: the proxy of a 2D rigid body. Script code reaches
// it through a collider's attached body and through 2D collisions.
#include "ScriptApi/Core/Component.h"

namespace ZelvoEngine
{
class Rigidbody2D : public Component
{
    MANAGED_CLASS(Rigidbody2D, Component)
};
}  // namespace ZelvoEngine
