#pragma once
// EmptyBehaviour: a behaviour that does nothing, kept for the scenes that carry it.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class EmptyBehaviour : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EmptyBehaviour, ZelvoEngine::MonoBehaviour)
public:
    void Start() {}
    void Update() {}
};
}  // namespace Game
