/*
 * Compares the engine's frame count with a registered field on each update and sets the trigger on
 * a match.
 */
#include "Game/Utility/AnimatorTriggerAtFrame.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::AnimatorTriggerAtFrame, Game::kGameImage, "", "AnimatorTriggerAtFrame")
{
    builder.Sealed();
    MANAGED_FIELD(triggerName);
    MANAGED_FIELD(frame);
    MANAGED_METHOD(Update);
}

namespace Game
{
void AnimatorTriggerAtFrame::Update()
{
    // Tested for equality, so an object not updating in that frame misses the trigger.
    if (ZelvoEngine::Time::get_frameCount() != frame)
        return;
    if (managed::Ref<ZelvoEngine::Animator> animator = get_gameObject()->GetComponent<ZelvoEngine::Animator>())
        animator->SetTrigger(triggerName);
}
}  // namespace Game
