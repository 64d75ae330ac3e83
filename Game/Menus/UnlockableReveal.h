#pragma once
// UnlockableReveal: the marker on a level button whose look follows a state stored under its key:
// 0 shown (the button's widget off), 1 hidden, 2 reveal now. A reveal shows the marker, plays its
// animation, sound and then its particles, and stores 1, so that it happens once; a level that
// already has progress skips it.
#include "Game/MenusTwo/EpisodeLevels.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/ParticleSystem.h"

namespace Game
{
class UnlockableReveal : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(UnlockableReveal, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kDefaultKey = "reveal";
    static constexpr int32_t kShown = 0;
    static constexpr int32_t kHidden = 1;
    static constexpr int32_t kRevealNow = 2;

    managed::Ref<managed::String> key = managed::String::FromUtf8(kDefaultKey);
    managed::Ref<ZelvoEngine::AudioSource> revealSound;
    managed::Ref<ZelvoEngine::ParticleSystem> revealParticles;
    bool started = false;
    managed::Ref<EpisodeLevels> episodeLevels;
    bool wasPlaying = false;

    void Start();
    void OnEnable();
    void OnDisable();
    // Refreshes once the marker has started.
    void PlayRevealIfArmed();

private:
    void Refresh();
    void Reveal();
    void SetParentWidgetOff(bool off);
    managed::IEnumerator PlayParticlesAfter(float delay);
};
}  // namespace Game
