#pragma once
// DestroyAfterDelay: removes its game object once the delay (game time) has passed after Start.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class DestroyAfterDelay : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DestroyAfterDelay, ZelvoEngine::MonoBehaviour)
public:
    managed::IEnumerator Start();

    float delay = 1.0f;
};
}  // namespace Game
