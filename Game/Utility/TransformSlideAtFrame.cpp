/*
 * Moves the object in a straight line to target over a window of frames counted by the engine's
 * frame counter, and leaves it alone outside that window.
 */
#include "Game/Utility/TransformSlideAtFrame.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::TransformSlideAtFrame, Game::kGameImage, "", "TransformSlideAtFrame")
{
    builder.Sealed();
    MANAGED_FIELD(frame);
    MANAGED_FIELD(frames);
    MANAGED_FIELD(target);
    MANAGED_FIELD(start).Private();
    MANAGED_METHOD(Update);
}

namespace Game
{
void TransformSlideAtFrame::Update()
{
    const int32_t now = ZelvoEngine::Time::get_frameCount();
    // A count of zero or less becomes one step, which jumps straight to the target and avoids
    // dividing by zero.
    const int32_t steps = std::max(frames, 1);
    if (now < frame || now >= frame + steps)
        return;
    managed::Ref<ZelvoEngine::Transform> transform = get_transform();
    if (now == frame)
        start = transform->get_position();
    // The added 1 makes the last frame land on the target: 4 steps give 0.25, 0.5, 0.75 and 1.
    const float t = float(now - frame + 1) / float(steps);
    transform->set_position(ZelvoEngine::Vector3::Lerp(start, target, t));
}
}  // namespace Game
