/*
 * Plays three child animations when the button is pressed down and calls the Pressed delegate when
 * the click follows. Awake looks the animations up once, and OnInputEvent then works from the
 * stored fields.
 */
#include "Game/Services/AnimatedPressButton.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::AnimatedPressButton, Game::kGameImage, "", "AnimatedPressButton")
{
    MANAGED_FIELD(Pressed);
    MANAGED_FIELD(AnimationA);
    MANAGED_FIELD(AnimationB);
    MANAGED_FIELD(AnimationC);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnInputEvent).Virtual();
}

namespace Game
{
using managed::Ref;

namespace
{
// The child itself must exist, since the result of Find is used unchecked; a child without an
// Animation gives a null that PlayUnlessPlaying skips.
Ref<ZelvoEngine::Animation> ChildAnimation(const Ref<ZelvoEngine::Transform>& transform, const char* name)
{
    return transform->Find(managed::String::FromUtf8(name))->GetComponent<ZelvoEngine::Animation>();
}

void PlayUnlessPlaying(const Ref<ZelvoEngine::Animation>& animation)
{
    // A second press during the animation lets it run on and does not restart it.
    if (animation && !animation->get_isPlaying())
        animation->Play();
}
}  // namespace

void AnimatedPressButton::Awake()
{
    Ref<ZelvoEngine::Transform> transform = get_transform();
    AnimationA = ChildAnimation(transform, kChildNameA);
    AnimationB = ChildAnimation(transform, kChildNameB);
    AnimationC = ChildAnimation(transform, kChildNameC);
}

void AnimatedPressButton::OnInputEvent(InputEvent event)
{
    if (event.type == InputEvent::kClick)
    {
        // Pressed fires on the click event, not on the press, and may be left unset.
        if (Pressed)
            Pressed->Invoke();
    }
    else if (event.type == InputEvent::kPress)
    {
        PlayUnlessPlaying(AnimationA);
        PlayUnlessPlaying(AnimationB);
        PlayUnlessPlaying(AnimationC);
    }
}
}  // namespace Game
