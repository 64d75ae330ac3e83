/*
 * Counts a timer down by the frame time and, once it runs out, draws a new random interval and
 * plays the blink animation on the same object's sprite animator.
 */
#include "Game/MenusTwo/RandomBlink.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SpriteAnimator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::RandomBlink, Game::kGameImage, "", "RandomBlink")
{
    MANAGED_FIELD(MinInterval);
    MANAGED_FIELD(MaxInterval);
    MANAGED_FIELD(Timer);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
void RandomBlink::Start() { Timer = ZelvoEngine::Random::Range(MinInterval, MaxInterval); }

void RandomBlink::Update()
{
    Timer -= ZelvoEngine::Time::get_deltaTime();
    if (Timer > 0)
        return;
    // The fresh draw replaces any overshoot below zero, and the timer restarts even when there is
    // no animator.
    Timer = ZelvoEngine::Random::Range(MinInterval, MaxInterval);
    if (managed::Ref<SpriteAnimator> animator = get_gameObject()->GetComponent<SpriteAnimator>())
        animator->Play(managed::String::FromUtf8(kBlinkAnimation));
}
}  // namespace Game
