/*
 * Carries an animation's playing position across a disable and enable of its object. OnDisable
 * stores the current clip's time and OnEnable puts it back and plays; savedTime links the two,
 * with 0 meaning there is nothing to resume.
 */
#include "Game/Menus/AnimationTimeKeeper.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationState.h"

MANAGED_REGISTER(Game::AnimationTimeKeeper, Game::kGameImage, "", "AnimationTimeKeeper")
{
    MANAGED_FIELD(animation);
    MANAGED_FIELD(savedTime);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
}

namespace Game
{
using managed::Ref;

namespace
{
// The state of the component's current clip.
Ref<ZelvoEngine::AnimationState> CurrentState(const Ref<ZelvoEngine::Animation>& animation)
{
    // States are looked up by clip name, so a component with no current clip has no state to read
    // or set.
    Ref<ZelvoEngine::AnimationClip> clip = animation->get_clip();
    return clip ? animation->get_Item(clip->get_name()) : nullptr;
}
}  // namespace

void AnimationTimeKeeper::OnEnable()
{
    animation = get_animation();
    if (savedTime <= 0 || !animation)
        return;
    // If playback was at 1.2 seconds on disable, savedTime is 1.2 and the clip goes on from there.
    if (Ref<ZelvoEngine::AnimationState> state = CurrentState(animation))
        state->set_time(savedTime);
    animation->Play();
}

void AnimationTimeKeeper::OnDisable()
{
    // Cleared first, so an animation that is not playing leaves 0 and the next OnEnable does not
    // restart it.
    savedTime = 0;
    if (!animation || !animation->get_isPlaying())
        return;
    if (Ref<ZelvoEngine::AnimationState> state = CurrentState(animation))
        savedTime = state->get_time();
}
}  // namespace Game
