#pragma once
// VolumeFader: placed on a sound prefab, it makes its source start silent, fade in when a loop starts
// and fade out when it stops. A fade steps once per rendered frame (at the end of the frame) by the
// frame's scaled delta; a fade asked for in the other direction takes over from a running one at its
// next step.
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class VolumeFader : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(VolumeFader, ZelvoEngine::MonoBehaviour)
public:
    enum Mode : int32_t
    {
        kIdle = 0,
        kFadingOut = 1,
        kFadingIn = 2,
    };

    float fadeTime = 1.0f;
    float maxVolume = 1.0f;
    float fadeRate = 1.0f;
    managed::Ref<ZelvoEngine::AudioSource> source;
    int32_t mode = kIdle;

    // Each returns the fade time.
    float FadeOut();
    float FadeIn();

    void Awake();

private:
    managed::IEnumerator FadeOutRoutine();
    managed::IEnumerator FadeInRoutine();
};
}  // namespace Game
