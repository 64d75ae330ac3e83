#pragma once
// TransformSlideAtFrame: from the frame whose count is `frame`, moves its object in a straight
// line to `target` over `frames` frames (the navigation demo's obstacle slides in this way).
#include <cstdint>

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class TransformSlideAtFrame final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TransformSlideAtFrame, ZelvoEngine::MonoBehaviour)
public:
    int32_t frame = 0;
    int32_t frames = 1;
    ZelvoEngine::Vector3 target;

    void Update();

private:
    ZelvoEngine::Vector3 start;
};
}  // namespace Game
