/*
 * Moves the volume of an audio source between silence and the level it had at Awake, using one
 * coroutine for each direction. FadeOut and FadeIn write the shared mode before starting their
 * routine, and a routine running the other way sees that at its next step and ends. Awake has to
 * come first, since it supplies the source, the ceiling and the rate.
 */
#include "Game/Utility/VolumeFader.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::VolumeFader, Game::kGameImage, "", "VolumeFader")
{
    MANAGED_FIELD(fadeTime);
    MANAGED_FIELD(maxVolume).Private();
    MANAGED_FIELD(fadeRate).Private();
    MANAGED_FIELD(source).Private();
    MANAGED_FIELD(mode).Private();
    MANAGED_METHOD(FadeOut);
    MANAGED_METHOD(FadeIn);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FadeOutRoutine);
    MANAGED_METHOD(FadeInRoutine);
}

namespace Game
{
namespace
{
managed::Ref<managed::Object> OneStep() { return managed::New<ZelvoEngine::WaitForEndOfFrame>(); }
}  // namespace

float VolumeFader::FadeOut()
{
    mode = kFadingOut;
    StartCoroutine(FadeOutRoutine());
    // This is the time for the full range; a fade that starts partway ends sooner.
    return fadeTime;
}

float VolumeFader::FadeIn()
{
    mode = kFadingIn;
    StartCoroutine(FadeInRoutine());
    return fadeTime;
}

void VolumeFader::Awake()
{
    source = GetComponent<ZelvoEngine::AudioSource>();
    if (!source)
        ZelvoEngine::Debug::Break();
    maxVolume = source->get_volume();
    // Volume per second, worked out once: a maxVolume of 0.8 over 2 s gives 0.4, so a 0.02 s frame
    // moves the level by 0.008.
    fadeRate = maxVolume / fadeTime;
    source->set_volume(0.0f);
}

managed::IEnumerator VolumeFader::FadeOutRoutine()
{
    while (mode == kFadingIn)
        co_yield OneStep();
    mode = kFadingOut;
    float level = source->get_volume();
    while (level > 0.0f)
    {
        if (mode == kFadingIn)
        {
            // Clearing mode here does not stop the new fade, because the routines test only for
            // the opposite direction and not for their own.
            mode = kIdle;
            co_return;
        }
        level = std::clamp(level - fadeRate * ZelvoEngine::Time::get_deltaTime(), 0.0f, maxVolume);
        source->set_volume(level);
        co_yield OneStep();
    }
    mode = kIdle;
}

managed::IEnumerator VolumeFader::FadeInRoutine()
{
    while (mode == kFadingOut)
        co_yield OneStep();
    mode = kFadingIn;
    float level = source->get_volume();
    while (true)
    {
        if (level >= maxVolume || mode == kFadingOut)
        {
            mode = kIdle;
            co_return;
        }
        level = std::clamp(level + fadeRate * ZelvoEngine::Time::get_deltaTime(), 0.0f, maxVolume);
        source->set_volume(level);
        co_yield OneStep();
    }
}
}  // namespace Game
