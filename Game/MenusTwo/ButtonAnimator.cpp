/*
 * Plays the clip directly on the referenced animation, while the off state goes out through the
 * typed event hub, so its receivers need no reference to this button and can tell buttons apart by
 * id.
 */
#include "Game/MenusTwo/ButtonAnimator.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"

MANAGED_REGISTER(Game::ButtonAnimator, Game::kGameImage, "", "ButtonAnimator")
{
    MANAGED_FIELD(animation);
    MANAGED_FIELD(clipName);
    MANAGED_FIELD(id);
    MANAGED_METHOD(PlayClip);
    MANAGED_METHOD(NotifyOff);
}

namespace Game
{
void ButtonAnimator::PlayClip()
{
    if (!animation)
        return;
    if (clipName)
        animation->Play(clipName);
    else
        animation->Play();
}

void ButtonAnimator::NotifyOff() { TypedEventHub<ButtonAnimatorNotice>::Send(ButtonAnimatorNotice(id, false)); }
}  // namespace Game
