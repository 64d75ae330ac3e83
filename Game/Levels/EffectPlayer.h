#pragma once
// EffectPlayer: at start, plays its object's animation clip, its particle effect and its sound.
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class EffectPlayer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EffectPlayer, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::String> clipName;
    managed::Ref<ZelvoEngine::AudioSource> sound;

    void Start();
};
}  // namespace Game
