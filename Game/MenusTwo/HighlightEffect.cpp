/*
 * Switches on the visual, then plays the animation of this object, not the visual's; either may be
 * absent, and nothing here stops them again.
 */
#include "Game/MenusTwo/HighlightEffect.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Animation.h"

MANAGED_REGISTER(Game::HighlightEffect, Game::kGameImage, "", "HighlightEffect")
{
    MANAGED_FIELD(EffectEnabled);
    MANAGED_FIELD(Visual);
    MANAGED_METHOD(Play);
}

namespace Game
{
void HighlightEffect::Play()
{
    if (!EffectEnabled)
        return;
    if (Visual)
        Visual->SetActive(true);
    if (managed::Ref<ZelvoEngine::Animation> animation = get_animation())
        animation->Play();
}
}  // namespace Game
