#pragma once
// AnimatorTriggerAtFrame: sets a trigger of the Animator on its object in the frame whose count
// is `frame` (the animator demo's wave starts this way).
#include <cstdint>

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AnimatorTriggerAtFrame final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AnimatorTriggerAtFrame, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::String> triggerName;
    int32_t frame = 0;

    void Update();
};
}  // namespace Game
