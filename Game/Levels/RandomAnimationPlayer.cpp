/*
 * Runs an endless coroutine, begun in Start, that waits a random time and then plays the named
 * clip. Start passes both delays through their checks before the coroutine begins, so the first
 * wait already uses the results.
 */
#include "Game/Levels/RandomAnimationPlayer.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::RandomAnimationPlayer, Game::kGameImage, "", "RandomAnimationPlayer")
{
    MANAGED_FIELD(clipName);
    MANAGED_FIELD(minDelay);
    MANAGED_FIELD(maxDelay);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(PlayNowAndThen).Private();
}

namespace Game
{
void RandomAnimationPlayer::Start()
{
    minDelay = CheckSetting(minDelay, 0.0f, kLongestDelay, 2.0f, "minDelay", this);
    maxDelay = CheckSetting(maxDelay, 0.0f, kLongestDelay, 5.0f, "maxDelay", this);
    StartCoroutine(PlayNowAndThen());
}

managed::IEnumerator RandomAnimationPlayer::PlayNowAndThen()
{
    for (;;)
    {
        // With delays 2 and 5, a random value of 0.5 waits 3.5 seconds.
        const float wait = minDelay + ZelvoEngine::Random::get_value() * (maxDelay - minDelay);
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(wait);
        // Looked up anew each round; without a component or clip name the round is skipped and the
        // loop goes on.
        managed::Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>();
        if (animation && clipName && clipName->get_Length() > 0 && !animation->IsPlaying(clipName))
            animation->Play(clipName);
    }
}
}  // namespace Game
