#pragma once
// DestroyWhenSilent: a one-shot sound object that removes itself once its sound has ended.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class DestroyWhenSilent : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DestroyWhenSilent, ZelvoEngine::MonoBehaviour)
public:
    void Update();
};
}  // namespace Game
