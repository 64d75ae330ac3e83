#pragma once
// RandomAnimationPlayer: plays its object's animation clip again and again, each time after a
// random wait between the two delays (game time), unless the clip is still playing.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class RandomAnimationPlayer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RandomAnimationPlayer, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kLongestDelay = 3600.0f;

    managed::Ref<managed::String> clipName;
    float minDelay = 2.0f;
    float maxDelay = 5.0f;

    void Start();

private:
    managed::IEnumerator PlayNowAndThen();
};
}  // namespace Game
