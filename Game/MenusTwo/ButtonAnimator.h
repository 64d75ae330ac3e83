#pragma once
// ButtonAnimator: the animation of a menu button: plays its clip on demand and announces the
// button's on or off state (ButtonAnimatorNotice with its id) to whoever draws it.
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ButtonAnimator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ButtonAnimator, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Animation> animation;
    managed::Ref<managed::String> clipName;
    int32_t id = 0;

    // Nothing without an animation; the animation's default clip without a clip name.
    void PlayClip();
    void NotifyOff();
};
}  // namespace Game
