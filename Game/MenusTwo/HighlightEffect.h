#pragma once
// HighlightEffect: the effect under a menu button that calls attention to it; Play shows its visual
// and runs its animation when the effect is enabled.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class HighlightEffect : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HighlightEffect, ZelvoEngine::MonoBehaviour)
public:
    bool EffectEnabled = true;
    managed::Ref<ZelvoEngine::GameObject> Visual;

    void Play();
};
}  // namespace Game
