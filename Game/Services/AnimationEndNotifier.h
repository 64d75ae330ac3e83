#pragma once
// AnimationEndNotifier: adds an event at the end of its object's clip (the named one, else the
// default) that deactivates the target.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AnimationEndNotifier : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AnimationEndNotifier, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kEventMethod = "OnAnimationEnd";

    managed::Ref<ZelvoEngine::GameObject> Target;
    managed::Ref<managed::String> ClipName;

    void Awake();
    void OnAnimationEnd();
};
}  // namespace Game
