/*
 * Scales an authored loudness by how far the audio source's volume has moved from the value
 * captured in Awake: a loudness of 0.8 at half the captured volume reads 0.4.
 */
#include "Game/Utility/AudioLoudness.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/AudioSource.h"

MANAGED_REGISTER(Game::AudioLoudness, Game::kGameImage, "", "AudioLoudness")
{
    MANAGED_FIELD(loudness);
    MANAGED_FIELD(authoredVolume).Private();
    MANAGED_METHOD(GetLoudness);
    MANAGED_METHOD(Awake);
}

namespace Game
{
float AudioLoudness::GetLoudness()
{
    return loudness * GetComponent<ZelvoEngine::AudioSource>()->get_volume() / authoredVolume;
}

void AudioLoudness::Awake() { authoredVolume = GetComponent<ZelvoEngine::AudioSource>()->get_volume(); }
}  // namespace Game
