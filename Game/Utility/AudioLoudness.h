#pragma once
// AudioLoudness: placed on a sound object, it reports how loud its source plays: the authored
// loudness scaled by the source's current volume over its authored one.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AudioLoudness : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AudioLoudness, ZelvoEngine::MonoBehaviour)
public:
    float loudness = 0.0f;
    float authoredVolume = 0.0f;

    // An authored volume of 0 gives infinity or not-a-number, without an error.
    float GetLoudness();
    void Awake();
};
}  // namespace Game
