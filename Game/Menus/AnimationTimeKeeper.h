#pragma once
// AnimationTimeKeeper: an animation that resumes where it was when its object was disabled. An
// animation that had stopped is left for something else to play.
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AnimationTimeKeeper : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AnimationTimeKeeper, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Animation> animation;
    float savedTime = 0;

    void OnEnable();
    void OnDisable();
};
}  // namespace Game
