#pragma once
// SelfDeactivator: Deactivate (a message or an animation event) deactivates its own object.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SelfDeactivator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SelfDeactivator, ZelvoEngine::MonoBehaviour)
public:
    void Deactivate();
};
}  // namespace Game
