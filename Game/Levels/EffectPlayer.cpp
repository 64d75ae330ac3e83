/*
 * Sets off three independent effects once, when the object starts; a part that is absent is
 * skipped without stopping the others.
 */
#include "Game/Levels/EffectPlayer.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/ParticleSystem.h"

MANAGED_REGISTER(Game::EffectPlayer, Game::kGameImage, "", "EffectPlayer")
{
    MANAGED_FIELD(clipName);
    MANAGED_FIELD(sound);
    MANAGED_METHOD(Start);
}

namespace Game
{
void EffectPlayer::Start()
{
    managed::Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>();
    if (animation && clipName && clipName->get_Length() > 0)
        animation->Play(clipName);
    if (managed::Ref<ZelvoEngine::ParticleSystem> effect = GetComponent<ZelvoEngine::ParticleSystem>())
        effect->Play(true);
    // The sound goes through the shared player; without one it is skipped, while the clip and the
    // particles still run.
    if (sound)
        if (managed::Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            player->PlayOneShot(sound);
}
}  // namespace Game
