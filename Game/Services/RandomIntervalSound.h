#pragma once
// RandomIntervalSound: plays its sound again and again, each time after a random wait between the
// shortest and the longest interval, at this object's position or as a plain one-shot, while Repeat
// is set. Clearing Repeat lets a running wait end in one more play. The sound player's clones of
// the object, which carry this behaviour too, do not start a loop of their own.
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SoundPlayer;

class RandomIntervalSound final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RandomIntervalSound, ZelvoEngine::MonoBehaviour)
public:
    float MinInterval = 1.0f;
    float MaxInterval = 2.0f;
    bool AtPosition = false;
    managed::Ref<ZelvoEngine::AudioSource> Sound;
    managed::Ref<SoundPlayer> Player;
    bool Repeat = true;

    void Start();
    void StopRepeating() { Repeat = false; }
    managed::IEnumerator PlayLoop();
};
}  // namespace Game
